// The sound table and the music as heard through the mixer without a device: the restart rule,
// the volume x setting / 100 arithmetic, the music fade, and the checks on bad indexes.
#include "GameFixture.h"

#include "engine/platform/PlatformAudio.h"
#include "support/SoundFixtures.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The ramp's sample at frame i is i itself, so a pulled sample divided by its frame index gives
// the gain the mixer applied.
constexpr int kRampFrames = 20000;

std::vector<int16_t> Pull(uint32_t frames)
{
    // Output is interleaved stereo, two samples per frame, so the left channel of frame n is at
    // index 2 * n.
    std::vector<int16_t> samples(size_t(frames) * 2);
    EXPECT_TRUE(platform::PullAudio(samples.data(), frames));
    return samples;
}

class GGameSoundTest : public GameFixture
{
protected:
    void SetUp() override
    {
        // Output is switched to pull mode before the fixture builds the game, and sound at 44100
        // Hz matches the files written below.
        platform::SetAudioOutput(platform::AudioOutput::Pull, 44100);
        GameFixture::SetUp();
        std::vector<int16_t> ramp(kRampFrames);
        for (int i = 0; i < kRampFrames; ++i)
            ramp[size_t(i)] = int16_t(i);
        // ouch.wav is slot 9 and wood03.ogg is slot 3 of the sound table, which the tests below
        // play by number.
        WriteData("sfx/ouch.wav", MakeWav(1, 44100, ramp));
        WriteData("sfx/wood03.ogg", EncodeOgg(1, 44100, Sine(1, 44100, 300, 0.2, 15000)));
        WriteData("title.ogg", EncodeOgg(2, 44100, Sine(2, 44100, 441, 0.5, 12000)));
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        // Device output is put back so that later tests do not inherit the pull mixer.
        platform::SetAudioOutput(platform::AudioOutput::Device);
    }

    // The same file through a sound of its own at a given volume, with nothing else playing.
    std::vector<int16_t> Reference(const std::string& path, int32_t volume, uint32_t frames, bool stream)
    {
        KSound sound;
        if (stream)
        {
            EXPECT_TRUE(sound.LoadStream(path.c_str()));
            sound.SetVolume(volume);
            sound.PlayStream(1);
        }
        else
        {
            EXPECT_TRUE(sound.LoadSample(path.c_str(), 100, 0, 1));
            sound.SetVolume(volume);
            sound.Play();
        }
        return Pull(frames);
    }
};
} // namespace

TEST(SoundTable, EverySlotKeepsItsNumberAndFile)
{
    // Slot by slot, as the named slots fill it; rockfall and click fill two slots each.
    const std::vector<std::string> expected = {
        "rockfall.ogg",    "roll.ogg",        "climb1.ogg",   "wood03.ogg",    "jump.wav",     "dinodie1.ogg",
        "dinodie2.ogg",    "appearfruit.ogg", "fruit1.ogg",   "ouch.wav",      "drop1.ogg",    "drop2.ogg",
        "drop3.ogg",       "click.ogg",       "rockdrop.ogg", "rockfall.ogg",  "waterjet.ogg", "flue.ogg",
        "menuappears.ogg", "death.ogg",       "click.ogg",    "rockbreak.ogg", "oeuf.wav",     "rusty.ogg",
    };
    // A slot that moves would make every PlaySound number in the game point at another file.
    EXPECT_EQ(std::vector<std::string>(kSoundFiles.begin(), kSoundFiles.end()), expected);
}

TEST_F(GGameSoundTest, PlayingSoundIsLeftAloneUnlessRestarted)
{
    m_game->LoadSounds();
    // Slot 9 is the ramp, so at volume 100 its left sample at frame i should be about gain * i.
    m_game->PlaySound(9, true, 100);
    const std::vector<int16_t> first = Pull(1000);
    // Not restarted: it plays on from frame 1000 at its first volume.
    m_game->PlaySound(9, false, 10);
    const std::vector<int16_t> second = Pull(1000);
    m_game->PlaySound(9, true, 100);
    const std::vector<int16_t> restarted = Pull(1000);
    m_game->StopSound(9);
    const std::vector<int16_t> stopped = Pull(100);

    const double gain = double(first[2 * 999]) / 999;
    EXPECT_GT(gain, 0.9);
    // The second call, at volume 10 and without restart, changes nothing: the ramp goes on at
    // frame 1000 at the first gain.
    EXPECT_NEAR(second[0], gain * 1000, 2);
    EXPECT_NEAR(second[2 * 999], gain * 1999, 2);
    // The restart puts the ramp back to frame 0, so frame 10 reads about gain * 10.
    EXPECT_NEAR(restarted[2 * 10], gain * 10, 2);
    for (int16_t sample : stopped)
        EXPECT_EQ(sample, 0);
}

TEST_F(GGameSoundTest, EffectVolumeIsScaledByTheSoundSetting)
{
    // 75 x 50 / 100 = 37, truncated.
    m_settings.soundVolume = 50;
    m_game->LoadSounds();
    m_game->PlaySound(3, true, 75);
    const std::vector<int16_t> played = Pull(10000);
    const std::string path = m_folder / "data/sfx/wood03.ogg";
    EXPECT_EQ(played, Reference(path, 37, 10000, false));
    // 75 x 50 / 100 = 37.5; matching 37 and not 38 shows the value is truncated, not rounded.
    EXPECT_NE(played, Reference(path, 38, 10000, false));
}

TEST_F(GGameSoundTest, MusicFollowsTheSettingAndItsFade)
{
    m_settings.musicVolume = 70;
    const std::string path = m_folder / "data/title.ogg";
    // 35 is the setting of 70 halved by a fade of 50; 70 is the setting at full fade.
    const std::vector<int16_t> at35 = Reference(path, 35, 30000, true);
    const std::vector<int16_t> at70 = Reference(path, 70, 30000, true);
    // The two references must differ, or the equalities below could not tell fade 50 from fade
    // 100.
    ASSERT_NE(at35, at70);

    m_game->PlayMusic("title.ogg");
    EXPECT_EQ(m_game->GetMusicFade(), 100);
    m_game->SetMusicFade(50);
    EXPECT_EQ(m_game->GetMusicFade(), 50);
    EXPECT_EQ(Pull(30000), at35);

    // A new music starts at the full setting again.
    m_game->PlayMusic("title.ogg");
    EXPECT_EQ(m_game->GetMusicFade(), 100);
    EXPECT_EQ(Pull(30000), at70);
}

// Slots 0 (rockfall.ogg) and 23 (rusty.ogg) and nothing.ogg have no files in the data folder, yet
// playing, stopping and fading them raises no assertion and gives silence.
TEST_F(GGameSoundTest, MissingFilesLeaveSilentSounds)
{
    m_game->LoadSounds();
    m_game->PlaySound(0, true, 100);
    m_game->PlaySound(23, false, 100);
    m_game->StopSound(23);
    m_game->PlayMusic("nothing.ogg");
    m_game->SetMusicFade(20);
    for (int16_t sample : Pull(2000))
        EXPECT_EQ(sample, 0);
}

using GGameSoundDeathTest = GGameSoundTest;

TEST_F(GGameSoundDeathTest, BadIndexesAndUnloadedSoundsAreAssertions)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Before LoadSounds the table is empty, so even a valid index fails, by a check other than the
    // one for a bad index.
    EXPECT_EXIT(m_game->PlaySound(3, true, 100), ::testing::ExitedWithCode(1),
                "Module:\tGGame.cpp\r\nLine:\t304\r\n");
    m_game->LoadSounds();
    // The table holds 24 slots, so 24 is one past its end and -1 is below its start, and both hit
    // the same index check.
    EXPECT_EXIT(m_game->PlaySound(24, true, 100), ::testing::ExitedWithCode(1),
                "Module:\tGGame.cpp\r\nLine:\t303\r\n");
    EXPECT_EXIT(m_game->PlaySound(-1, true, 100), ::testing::ExitedWithCode(1),
                "Module:\tGGame.cpp\r\nLine:\t303\r\n");
}
