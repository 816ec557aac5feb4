// Instrument presets.
#include "Band.h"

namespace soundgen::band
{
Instrument Marimba()
{
    // The five FM presets use the same fields. Kalimba differs from Marimba by a higher ratio, a
    // lower index and a longer ringDecay, and Bell alone adds indexSustain with detune.
    FmParams p;
    p.ratio = 4.0;
    p.index = 1.4;
    p.indexDecay = 0.03;
    p.indexSustain = 0.0;
    // Each amp envelope is written as Adsr{attack, decay, sustain, release}. Here the 0.0 decay
    // and 1.0 sustain hold full level until the release, and ringDecay shapes the fade.
    p.amp = Adsr{0.001, 0.0, 1.0, 0.15};
    p.ringDecay = 0.28;
    return Fm(p);
}

Instrument Kalimba()
{
    FmParams p;
    p.ratio = 5.2;
    p.index = 1.0;
    p.indexDecay = 0.02;
    p.indexSustain = 0.0;
    p.amp = Adsr{0.001, 0.0, 1.0, 0.2};
    p.ringDecay = 0.5;
    return Fm(p);
}

Instrument Bell()
{
    FmParams p;
    p.ratio = 3.5;
    p.index = 2.0;
    p.indexDecay = 0.2;
    p.indexSustain = 0.1;
    p.amp = Adsr{0.001, 0.0, 1.0, 0.6};
    p.ringDecay = 1.1;
    // Bell and ElectricPiano are the only FM presets that set detuneCents; the others keep
    // FmParams' default.
    p.detuneCents = 3.0;
    return Fm(p);
}

Instrument MusicBox()
{
    FmParams p;
    p.ratio = 7.0;
    p.index = 0.8;
    p.indexDecay = 0.05;
    p.indexSustain = 0.0;
    p.amp = Adsr{0.001, 0.0, 1.0, 0.4};
    p.ringDecay = 0.7;
    return Fm(p);
}

Instrument ElectricPiano()
{
    FmParams p;
    p.ratio = 1.0;
    p.index = 1.3;
    p.indexDecay = 0.25;
    p.indexSustain = 0.15;
    p.amp = Adsr{0.002, 0.0, 1.0, 0.25};
    p.ringDecay = 1.4;
    p.detuneCents = 4.0;
    return Fm(p);
}

// The defaults, a 0.4 s attack and a 1100 Hz cutoff, are declared in Band.h.
Instrument WarmPad(double attack, double cutoff)
{
    SubParams p;
    p.saw = 1.0;
    p.unison = 3;
    p.detuneCents = 11.0;
    p.cutoff = cutoff;
    p.envAmount = 0.6;
    p.keyTrack = 0.3;
    p.resonance = 0.8;
    // The filter envelope's attack is 1.5 times the amp's, so with the default 0.4 s it opens over
    // 0.6 s and the brightness trails the swell.
    p.filterEnv = Adsr{attack * 1.5, 0.8, 0.4, 0.8};
    p.amp = Adsr{attack, 0.5, 0.85, 0.9};
    return Subtractive(p);
}

Instrument Strings()
{
    SubParams p;
    p.saw = 1.0;
    p.unison = 4;
    p.detuneCents = 7.0;
    p.cutoff = 1800.0;
    p.envAmount = 0.4;
    p.keyTrack = 0.5;
    p.resonance = 0.7;
    p.filterEnv = Adsr{0.3, 0.5, 0.6, 0.6};
    p.amp = Adsr{0.25, 0.3, 0.9, 0.6};
    // Vibrato at 5.2 Hz and ±8 cents waits 0.4 s after the note begins.
    p.vibratoHz = 5.2;
    p.vibratoCents = 8.0;
    p.vibratoDelay = 0.4;
    return Subtractive(p);
}

Instrument Ocarina()
{
    WindParams p;
    p.breath = 0.05;
    p.vibratoHz = 5.0;
    p.vibratoCents = 14.0;
    p.octaveMix = 0.05;
    p.amp = Adsr{0.05, 0.1, 0.85, 0.15};
    return Wind(p);
}

Instrument Flute()
{
    WindParams p;
    p.breath = 0.1;
    p.vibratoHz = 5.4;
    p.vibratoCents = 20.0;
    p.octaveMix = 0.18;
    p.amp = Adsr{0.03, 0.1, 0.8, 0.1};
    return Wind(p);
}

Instrument RubberBass()
{
    SubParams p;
    p.saw = 0.6;
    // The square is set to zero explicitly, so only saw and sub sound.
    p.square = 0.0;
    p.sub = 0.7;
    p.cutoff = 260.0;
    p.envAmount = 2.2;
    p.keyTrack = 0.4;
    p.resonance = 1.6;
    p.filterEnv = Adsr{0.003, 0.15, 0.1, 0.1};
    p.amp = Adsr{0.004, 0.25, 0.7, 0.06};
    return Subtractive(p);
}

Instrument WoodBass()
{
    FmParams p;
    p.ratio = 1.0;
    p.index = 1.8;
    p.indexDecay = 0.06;
    p.indexSustain = 0.1;
    p.amp = Adsr{0.002, 0.0, 1.0, 0.08};
    p.ringDecay = 0.45;
    return Fm(p);
}

Instrument UprightBass()
{
    PluckParams p;
    p.decaySeconds = 1.2;
    p.brightness = 0.15;
    p.release = 0.1;
    p.bodyHz = 110.0;
    return Pluck(p);
}

Instrument DriveBass()
{
    SubParams p;
    p.saw = 1.0;
    p.unison = 2;
    p.detuneCents = 6.0;
    p.sub = 0.6;
    p.cutoff = 320.0;
    p.envAmount = 2.0;
    p.keyTrack = 0.3;
    p.resonance = 1.4;
    p.filterEnv = Adsr{0.002, 0.12, 0.2, 0.05};
    p.amp = Adsr{0.003, 0.1, 0.8, 0.04};
    // DriveBass and SawLead are the only presets that set drive.
    p.drive = 1.5;
    return Subtractive(p);
}

Instrument BrassStab()
{
    SubParams p;
    p.saw = 1.0;
    p.unison = 3;
    p.detuneCents = 9.0;
    p.cutoff = 700.0;
    p.envAmount = 2.2;
    p.keyTrack = 0.5;
    p.resonance = 0.9;
    p.filterEnv = Adsr{0.03, 0.25, 0.3, 0.15};
    p.amp = Adsr{0.015, 0.2, 0.75, 0.15};
    return Subtractive(p);
}

Instrument SawLead()
{
    SubParams p;
    p.saw = 0.7;
    p.square = 0.5;
    p.pulseWidth = 0.35;
    p.unison = 2;
    p.detuneCents = 5.0;
    p.cutoff = 1400.0;
    p.envAmount = 1.2;
    p.keyTrack = 0.6;
    p.resonance = 1.2;
    p.filterEnv = Adsr{0.01, 0.3, 0.4, 0.2};
    p.amp = Adsr{0.008, 0.2, 0.8, 0.12};
    p.vibratoHz = 5.5;
    p.vibratoCents = 15.0;
    p.vibratoDelay = 0.25;
    p.drive = 0.6;
    return Subtractive(p);
}

Instrument NylonGuitar()
{
    PluckParams p;
    p.decaySeconds = 2.2;
    p.brightness = 0.45;
    p.release = 0.12;
    p.bodyHz = 220.0;
    return Pluck(p);
}

Instrument SoftKick()
{
    // KickParams is filled by position, in its declared order. PunchKick differs from SoftKick
    // mainly in its higher first and last two values.
    return Kick(KickParams{120.0, 50.0, 0.035, 0.28, 0.15, 0.3});
}
Instrument PunchKick()
{
    return Kick(KickParams{170.0, 46.0, 0.03, 0.3, 0.4, 1.2});
}
Instrument BrushSnare()
{
    return Snare(SnareParams{200.0, 0.04, 0.16, 3500.0, 0.85});
}
Instrument TightSnare()
{
    return Snare(SnareParams{185.0, 0.07, 0.13, 6000.0, 0.65});
}
Instrument ClosedHat()
{
    // The hats and the crash pass (decay, highPassHz) and take the default baseHz; only Crash sets
    // it, to 280. A 0.035 s hat renders 0.035·5 + 0.01 = 0.185 s.
    return Metal(0.035, 7000.0);
}
Instrument OpenHat()
{
    return Metal(0.22, 6500.0);
}
Instrument Crash()
{
    return Metal(0.9, 4000.0, 280.0);
}
Instrument Conga()
{
    // Membrane takes (decay, bend, slap). Conga's pitch starts 25% above the note, Taiko's 50%
    // above, and Timpani's only 5%, with a 0.9 s decay giving a 4.52 s buffer.
    return Membrane(0.18, 0.25, 0.35);
}
Instrument Bongo()
{
    return Membrane(0.09, 0.2, 0.5);
}
Instrument LogDrum()
{
    // Wood takes (decay, ratio). LogDrum's modulator runs at 2.3 times the note, and its buffer is
    // 0.12·6 + 0.01 = 0.73 s.
    return Wood(0.12, 2.3);
}
Instrument Claves()
{
    return Wood(0.04, 3.1);
}
Instrument Taiko()
{
    return Membrane(0.45, 0.5, 0.5);
}
Instrument Tom()
{
    return Membrane(0.3, 0.35, 0.3);
}
Instrument Timpani()
{
    return Membrane(0.9, 0.05, 0.15);
}
} // namespace soundgen::band
