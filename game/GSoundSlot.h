// The slots of the game's sound table and the file each one plays: the only names for them, used
// by the level, the mini-games and the controller's screens whenever they play or stop an effect.
// GGame loads the table once (LoadSounds).
#pragma once

#include "game/GAssets.h"

#include <array>
#include <cstdint>

enum GSoundSlot : int32_t
{
    kSoundRockFall = 0, // the wheel lands; the jungle hunt's rocks bounce
    kSoundRoll = 1,
    kSoundClimb = 2,
    kSoundStep = 3,
    kSoundJump = 4,
    kSoundDinoDie = 5, // + dinosaur type
    kSoundFruitAppears = 7,
    kSoundFruit = 8,
    kSoundOuch = 9,
    kSoundDrop = 10, // 10 to 12
    kSoundSwitch = 13,
    kSoundRockDrop = 14, // a pterodactyl lets its rock go
    kSoundSecondRockFall = 15,
    kSoundWaterJet = 16,
    kSoundFlies = 17,
    kSoundMenuAppears = 18, // a menu element comes in or a page changes
    kSoundDeath = 19,
    kSoundClick = 20, // a button is pressed
    kSoundRockBreak = 21,
    kSoundPlantShot = 22,
    kSoundElevator = 23,
    kSoundCount = 24,
};

// Under data\sfx\. Each slot is its own sound, so the files that fill two slots (rockfall and
// click) can sound over themselves.
inline constexpr std::array<const char*, kSoundCount> kSoundFiles = []
{
    std::array<const char*, kSoundCount> files{};
    files[kSoundRockFall] = EffectFile("rockfall.ogg");
    files[kSoundRoll] = EffectFile("roll.ogg");
    files[kSoundClimb] = EffectFile("climb1.ogg");
    files[kSoundStep] = EffectFile("wood03.ogg");
    files[kSoundJump] = EffectFile("jump.wav");
    files[kSoundDinoDie] = EffectFile("dinodie1.ogg");
    files[kSoundDinoDie + 1] = EffectFile("dinodie2.ogg");
    files[kSoundFruitAppears] = EffectFile("appearfruit.ogg");
    files[kSoundFruit] = EffectFile("fruit1.ogg");
    files[kSoundOuch] = EffectFile("ouch.wav");
    files[kSoundDrop] = EffectFile("drop1.ogg");
    files[kSoundDrop + 1] = EffectFile("drop2.ogg");
    files[kSoundDrop + 2] = EffectFile("drop3.ogg");
    files[kSoundSwitch] = EffectFile("click.ogg");
    files[kSoundRockDrop] = EffectFile("rockdrop.ogg");
    files[kSoundSecondRockFall] = EffectFile("rockfall.ogg");
    files[kSoundWaterJet] = EffectFile("waterjet.ogg");
    files[kSoundFlies] = EffectFile("flue.ogg");
    files[kSoundMenuAppears] = EffectFile("menuappears.ogg");
    files[kSoundDeath] = EffectFile("death.ogg");
    files[kSoundClick] = EffectFile("click.ogg");
    files[kSoundRockBreak] = EffectFile("rockbreak.ogg");
    files[kSoundPlantShot] = EffectFile("oeuf.wav");
    files[kSoundElevator] = EffectFile("rusty.ogg");
    return files;
}();
consteval bool EverySlotHasAFile()
{
    for (const char* file : kSoundFiles)
        if (file == nullptr)
            return false;
    return true;
}
static_assert(EverySlotHasAFile(), "every slot plays a file");
