// The list of files: names as the game asks for them, and what makes each one.
#include "Catalog.h"

#include "Effects.h"
#include "Music.h"
#include "game/GAssets.h"

#include <algorithm>

namespace soundgen
{
namespace
{
SoundSpec Effect(const char* name, std::function<Mono(Rng&)> make, double seconds, double trimDb = 0.0)
{
    SoundSpec s;
    s.name = name;
    s.effect = std::move(make);
    s.seconds = seconds;
    s.trimDb = trimDb;
    return s;
}

// An effect that repeats back to back: mastered around its seam like a looping piece.
SoundSpec Looping(SoundSpec s)
{
    s.loops = true;
    return s;
}

// A piece with the tone its mix needs: bass shelf, melody bell and treble shelf, in dB.
SoundSpec Piece(const char* name, std::function<Song()> make, double seconds, double bassDb = 0.0,
                double presenceDb = 0.0, double trebleDb = 0.0)
{
    SoundSpec s;
    s.name = name;
    s.music = std::move(make);
    s.seconds = seconds;
    s.bassDb = bassDb;
    s.presenceDb = presenceDb;
    s.trebleDb = trebleDb;
    return s;
}

// Losing the wheel or the hero and the fruit's rewards sit a little above the other effects; the
// fruit's chimes need more, their sparse partials sounding softer than a noisy crash of equal level.
constexpr double kLossCueDb = 3.5;
constexpr double kRewardCueDb = 5.0;
// The drips fall far from the hero and must still be heard over the music.
constexpr double kDripDb = 3.0;
} // namespace

const std::vector<SoundSpec>& Catalog()
{
    static const std::vector<SoundSpec> catalog = {
        Effect("rockfall.ogg", WheelLands, 0.9),
        Effect("roll.ogg", WheelRolls, 0.5),
        Effect("climb1.ogg", LadderGrab, 0.3),
        Effect("wood03.ogg", Footstep, 0.13),
        Effect("jump.wav", JumpEffort, 0.32),
        Effect("dinodie1.ogg", SmallDinoSquashed, 0.6),
        Effect("dinodie2.ogg", BigDinoSquashed, 1.15),
        Effect("appearfruit.ogg", FruitAppears, 1.4, kRewardCueDb),
        Effect("fruit1.ogg", EatFruit, 0.75, kRewardCueDb),
        Effect("ouch.wav", Ouch, 0.4),
        Effect(
            "drop1.ogg", [](Rng& r) { return AcidDrip(r, 0); }, 0.7, kDripDb),
        Effect(
            "drop2.ogg", [](Rng& r) { return AcidDrip(r, 1); }, 0.7, kDripDb),
        Effect(
            "drop3.ogg", [](Rng& r) { return AcidDrip(r, 2); }, 0.7, kDripDb),
        Effect("click.ogg", SwitchClick, 0.09),
        Effect("rockdrop.ogg", RockWhistles, 2.2),
        Effect("waterjet.ogg", GeyserBurst, 1.9),
        Effect("flue.ogg", FlySwarm, 2.4),
        Effect("menuappears.ogg", MenuSweep, 0.65, 2.0),
        Effect("death.ogg", HeroDeath, 2.6, kLossCueDb),
        Effect("rockbreak.ogg", RockBreaks, 1.3, kLossCueDb),
        Effect("oeuf.wav", PlantSpit, 0.22),
        Looping(Effect("rusty.ogg", RustyWinch, 1.6)),
        Effect("dino.ogg", DinoCharge, 2.4),
        Piece("title.ogg", TitleMusic, 86.0, -2.0, 1.0),
        Piece("music1.ogg", JungleMusic, 125.0, -2.0, 1.0, 6.0),
        Piece("music2.ogg", CavesMusic, 101.0),
        Piece("music3.ogg", VolcanoMusic, 104.0, -6.0, 5.0, 2.0),
        Piece("gameover.ogg", GameOverMusic, 22.0, 0.0, 0.0, 2.0),
    };
    return catalog;
}

std::string CheckCatalogAgainstList()
{
    std::string errors;
    for (const SoundSpec& spec : Catalog())
        if (!IsListedFile(spec.IsMusic() ? kAssetMusic : kAssetEffect, spec.name))
            errors += "makes " + spec.RelativePath() + ", which game/GAssets.h does not list\n";
    for (const GAsset& asset : kAssets)
    {
        if (asset.kind == kAssetPicture)
            continue;
        const bool made =
            std::any_of(Catalog().begin(), Catalog().end(),
                        [&](const SoundSpec& spec)
                        { return spec.name == asset.name && spec.IsMusic() == (asset.kind == kAssetMusic); });
        if (!made)
            errors +=
                std::string("game/GAssets.h lists ") + asset.name + ", which the catalogue does not make\n";
    }
    return errors;
}
} // namespace soundgen
