// The instruments the pieces share, tuned once here so the worlds sound like one game.
#pragma once

#include "Drums.h"
#include "Voices.h"

namespace soundgen::band
{
Instrument Marimba();
Instrument Kalimba();
Instrument Bell();
Instrument MusicBox();
Instrument ElectricPiano();
Instrument WarmPad(double attack = 0.4, double cutoff = 1100.0);
Instrument Strings();
Instrument Ocarina();
Instrument Flute();
Instrument RubberBass();
Instrument WoodBass();
Instrument UprightBass();
Instrument DriveBass();
Instrument BrassStab();
Instrument SawLead();
Instrument NylonGuitar();

Instrument SoftKick();
Instrument PunchKick();
Instrument BrushSnare();
Instrument TightSnare();
Instrument ClosedHat();
Instrument OpenHat();
Instrument Crash();
Instrument Conga();
Instrument Bongo();
Instrument LogDrum();
Instrument Claves();
Instrument Taiko();
Instrument Tom();
Instrument Timpani();
} // namespace soundgen::band
