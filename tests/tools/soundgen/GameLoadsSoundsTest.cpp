// Every generated file loads through KSound as the game loads it: effects as one-voice samples
// from "data\sfx\", music as looping streams from "data\", from the build folder where the game
// runs. The mix is pulled without a sound card.
#include "engine/KSound.h"
#include "engine/platform/PlatformAudio.h"
#include "game/GAssets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The game's list of data files: its effects and its music.
std::vector<const char*> Listed(GAssetKind kind)
{
    std::vector<const char*> names;
    for (const GAsset& asset : kAssets)
        if (asset.kind == kind)
            names.push_back(asset.name);
    return names;
}

struct Pulled
{
    size_t frames = 0;
    size_t sounding = 0;
    int peak = 0;
};

Pulled PullSeconds(double seconds, KSound* until = nullptr)
{
    Pulled p;
    std::vector<int16_t> block(2 * 4096);
    size_t limit = size_t(seconds * 44100);
    while (p.frames < limit && (!until || until->IsPlaying()))
    {
        EXPECT_TRUE(platform::PullAudio(block.data(), 4096));
        for (size_t f = 0; f < 4096; ++f)
        {
            int l = std::abs(int(block[2 * f])), r = std::abs(int(block[2 * f + 1]));
            p.sounding += (l | r) != 0;
            p.peak = std::max({p.peak, l, r});
        }
        p.frames += 4096;
    }
    return p;
}

class GameLoadsSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetAudioOutput(platform::AudioOutput::Pull, 44100);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(BuildFolder());
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        platform::SetAudioOutput(platform::AudioOutput::Device);
    }

    std::filesystem::path m_previous;
};

TEST_F(GameLoadsSounds, EveryEffectLoadsAsASampleAndPlaysToItsEnd)
{
    for (const char* name : Listed(kAssetEffect))
    {
        SCOPED_TRACE(name);
        KSound sound;
        ASSERT_TRUE(sound.LoadSample((std::string("data\\sfx\\") + name).c_str(), 100, 0, 1));
        sound.SetVolume(100);
        sound.Play();
        ASSERT_TRUE(sound.IsPlaying());
        Pulled p = PullSeconds(5.0, &sound);
        EXPECT_FALSE(sound.IsPlaying()) << "still playing after five seconds";
        EXPECT_GT(p.sounding, p.frames / 4);
        EXPECT_GT(p.peak, 32768 / 10) << "plays far too quietly";
    }
}

TEST_F(GameLoadsSounds, EveryPieceOfMusicStreamsAtTheMusicVolume)
{
    for (const char* name : Listed(kAssetMusic))
    {
        SCOPED_TRACE(name);
        KSound music;
        ASSERT_TRUE(music.LoadStream((std::string("data\\") + name).c_str()));
        music.SetVolume(70);
        music.PlayStream(1);
        Pulled p = PullSeconds(3.0);
        EXPECT_TRUE(music.IsPlaying());
        // Past the ring's silent start, the music is heard throughout.
        EXPECT_GT(p.sounding, p.frames * 9 / 10);
        EXPECT_GT(p.peak, 32768 / 20);
    }
}
} // namespace
