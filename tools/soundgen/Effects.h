// The game's sound effects, one function per file; each returns a mono sound at 44.1 kHz, not yet
// levelled (the generator matches loudness and limits peaks).
#pragma once

#include "Dsp.h"

namespace soundgen
{
// The hero (SfxHero.cpp)
Mono Footstep(Rng& rng);   // wood03.ogg
Mono LadderGrab(Rng& rng); // climb1.ogg
Mono JumpEffort(Rng& rng); // jump.wav
Mono Ouch(Rng& rng);       // ouch.wav
Mono HeroDeath(Rng& rng);  // death.ogg
Mono EatFruit(Rng& rng);   // fruit1.ogg

// Stone and machinery (SfxStone.cpp)
Mono WheelLands(Rng& rng);   // rockfall.ogg
Mono WheelRolls(Rng& rng);   // roll.ogg
Mono RockBreaks(Rng& rng);   // rockbreak.ogg
Mono RockWhistles(Rng& rng); // rockdrop.ogg
Mono SwitchClick(Rng& rng);  // click.ogg
Mono RustyWinch(Rng& rng);   // rusty.ogg

// Creatures and hazards (SfxCreatures.cpp)
Mono SmallDinoSquashed(Rng& rng);   // dinodie1.ogg
Mono BigDinoSquashed(Rng& rng);     // dinodie2.ogg
Mono DinoCharge(Rng& rng);          // dino.ogg
Mono FlySwarm(Rng& rng);            // flue.ogg
Mono PlantSpit(Rng& rng);           // oeuf.wav
Mono AcidDrip(Rng& rng, int which); // drop1.ogg .. drop3.ogg, which = 0..2

// Magic, water and the menu (SfxWorld.cpp)
Mono FruitAppears(Rng& rng); // appearfruit.ogg
Mono GeyserBurst(Rng& rng);  // waterjet.ogg
Mono MenuSweep(Rng& rng);    // menuappears.ogg
} // namespace soundgen
