// What the sound tests share: the device-less output they pull the mix from, and checks on it.
#pragma once

#include "engine/platform/PlatformAudio.h"
#include "support/SoundFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// Interleaved stereo frames pulled from the mixer.
struct Mix
{
    std::vector<int16_t> samples;

    size_t Frames() const { return samples.size() / 2; }
    int16_t Left(size_t frame) const { return samples[frame * 2]; }
    int16_t Right(size_t frame) const { return samples[frame * 2 + 1]; }
    bool Silent(size_t frame) const { return Left(frame) == 0 && Right(frame) == 0; }
    // Frames that are not silent.
    size_t Sounding() const
    {
        size_t n = 0;
        for (size_t f = 0; f < Frames(); ++f)
            n += Silent(f) ? 0 : 1;
        return n;
    }
};

inline Mix Pull(uint32_t frames)
{
    Mix mix;
    mix.samples.resize(size_t(frames) * 2);
    EXPECT_TRUE(platform::PullAudio(mix.samples.data(), frames));
    return mix;
}

// A sample of value after a gain in hundredths of a decibel, as the mixer rounds it.
inline int Attenuated(double value, int hundredthsDb)
{
    return hundredthsDb <= -10000 ? 0 : int(std::lround(value * std::pow(10.0, hundredthsDb / 2000.0)));
}

// Every test here mixes without a sound card at 44.1 kHz unless it says otherwise.
class PulledSoundTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::SetAudioOutput(platform::AudioOutput::Pull, 44100); }
    void TearDown() override { platform::SetAudioOutput(platform::AudioOutput::Device); }

    TempFolder m_folder;
};
