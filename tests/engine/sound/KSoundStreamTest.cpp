// Music streams: the ring refilled half by half, looping with its silence for a minute of mixed
// time, a stream that runs out and stops, files that are not Ogg, and stopping the refill thread
// over and over while the output is being mixed on another thread.
#include "engine/KSound.h"

#include "SoundTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <random>
#include <thread>

namespace
{
constexpr size_t kHalfFrames = KSound::kHalfBytes / 4; // 16-bit stereo at the output rate
constexpr double kToneSeconds = 0.75;

class KSoundStreamTest : public PulledSoundTest
{
protected:
    void SetUp() override
    {
        PulledSoundTest::SetUp();
        m_tone = Sine(2, 44100, 441.0, kToneSeconds, 12000.0);
        m_folder.Write("music.ogg", EncodeOgg(2, 44100, m_tone));
        m_music = m_folder / "music.ogg";
    }

    // The whole file decoded, as the sample loader does, mixed at full volume.
    Mix DecodedWhole()
    {
        KSound sample;
        EXPECT_TRUE(sample.LoadSample(m_music.c_str(), 100, 0, 1));
        sample.Play();
        return Pull(uint32_t(m_tone.size() / 2 + kHalfFrames));
    }

    std::vector<int16_t> m_tone;
    std::string m_music;
};

// Lengths of the runs of silent frames, from the first sounding frame on.
std::vector<size_t> SilentRuns(const Mix& mix, size_t from)
{
    std::vector<size_t> runs;
    size_t run = 0;
    for (size_t f = from; f < mix.Frames(); ++f)
    {
        if (mix.Silent(f))
        {
            ++run;
            continue;
        }
        if (run > 0)
            runs.push_back(run);
        run = 0;
    }
    return runs;
}
} // namespace

TEST_F(KSoundStreamTest, StreamPlaysTheWholeDecodeAfterTwoSilentHalves)
{
    const Mix whole = DecodedWhole();
    KSound music;
    ASSERT_TRUE(music.LoadStream(m_music.c_str()));
    EXPECT_FALSE(music.IsPlaying());
    music.SetVolume(100);
    music.PlayStream(1);
    EXPECT_TRUE(music.IsPlaying());
    // The ring starts silent; the first refilled half is heard once the ring has come round.
    const Mix mix = Pull(uint32_t(2 * kHalfFrames + 7 * kHalfFrames));
    for (size_t f = 0; f < 2 * kHalfFrames; ++f)
        ASSERT_TRUE(mix.Silent(f)) << f;
    for (size_t f = 0; f < 7 * kHalfFrames; ++f)
    {
        ASSERT_EQ(mix.Left(2 * kHalfFrames + f), whole.Left(f)) << f;
        ASSERT_EQ(mix.Right(2 * kHalfFrames + f), whole.Right(f)) << f;
    }
}

TEST_F(KSoundStreamTest, PlayStreamRestartsFromTheTopOnASilentRing)
{
    const Mix whole = DecodedWhole();
    KSound music;
    ASSERT_TRUE(music.LoadStream(m_music.c_str()));
    music.SetVolume(100);
    music.PlayStream(1);
    EXPECT_GT(Pull(uint32_t(5 * kHalfFrames)).Sounding(), 2 * kHalfFrames);
    music.PlayStream(1);
    // Nothing of the last run is left in the ring.
    const Mix mix = Pull(uint32_t(3 * kHalfFrames));
    for (size_t f = 0; f < 2 * kHalfFrames; ++f)
        ASSERT_TRUE(mix.Silent(f)) << f;
    for (size_t f = 0; f < kHalfFrames; ++f)
        ASSERT_EQ(mix.Left(2 * kHalfFrames + f), whole.Left(f)) << f;
}

TEST_F(KSoundStreamTest, LoopingStreamRestartsAfterItsSilenceForAMinute)
{
    const Mix whole = DecodedWhole();
    KSound music;
    ASSERT_TRUE(music.LoadStream(m_music.c_str()));
    music.SetVolume(100);
    music.PlayStream(1);
    const Mix mix = Pull(61 * 44100);
    EXPECT_TRUE(music.IsPlaying());

    size_t start = 0;
    while (start < mix.Frames() && mix.Silent(start))
        ++start;
    // The tone starts on a zero sample, so the music begins at the second ring turn or one frame on.
    EXPECT_LE(start, 2 * kHalfFrames + 1);
    size_t loops = 0;
    for (size_t run : SilentRuns(mix, start))
    {
        EXPECT_LE(run, kHalfFrames);
        loops += run > 64 ? 1 : 0;
    }
    // Each pass is the tone, then silence to the end of the half it ran out in.
    const size_t toneFrames = m_tone.size() / 2;
    const size_t pass = (toneFrames + kHalfFrames - 1) / kHalfFrames * kHalfFrames;
    EXPECT_GE(loops, (mix.Frames() - start) / pass - 1);
    EXPECT_GE(loops, 60 * 44100 / pass - 1);
    // Every pass restarts from the top of the music.
    for (size_t p = 1; p <= loops; ++p)
    {
        const size_t at = 2 * kHalfFrames + p * pass;
        if (at + 2000 > mix.Frames())
            break;
        for (size_t f = 0; f < 2000; ++f)
            ASSERT_EQ(mix.Left(at + f), whole.Left(f)) << "pass " << p << " frame " << f;
    }
}

TEST_F(KSoundStreamTest, StreamThatIsNotLoopedStopsWhenTheDecoderRunsOut)
{
    KSound music;
    ASSERT_TRUE(music.LoadStream(m_music.c_str()));
    music.PlayStream(0);
    const size_t toneFrames = m_tone.size() / 2;
    const Mix mix = Pull(uint32_t(toneFrames + 4 * kHalfFrames));
    EXPECT_FALSE(music.IsPlaying());
    // It stops as soon as the last piece is decoded: that piece and the half playing go unheard.
    EXPECT_LT(mix.Sounding(), toneFrames);
    EXPECT_GT(mix.Sounding(), toneFrames - 3 * kHalfFrames);
    EXPECT_EQ(Pull(uint32_t(4 * kHalfFrames)).Sounding(), 0u);
    // And it can be started again.
    music.PlayStream(0);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_GT(Pull(uint32_t(4 * kHalfFrames)).Sounding(), kHalfFrames);
}

TEST_F(KSoundStreamTest, FileThatIsNotOggShowsTheMessageAndFails)
{
    std::mt19937 random(3);
    std::string noise(5000, '\0');
    for (char& c : noise)
        c = char(random());
    const std::string ogg = EncodeOgg(2, 44100, m_tone);
    const std::string cases[] = {MakeWav(2, 44100, m_tone), noise, "", "OggS", ogg.substr(0, 40)};
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        m_folder.Write("bad.ogg", bytes);
        KSound music;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(music.LoadStream((m_folder / "bad.ogg").c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: error could not detect ogg file\n");
        music.PlayStream(1);
        EXPECT_FALSE(music.IsPlaying());
    }
    KSound missing;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.LoadStream((m_folder / "missing.ogg").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(KSoundStreamTest, DamagedStreamFailsOrPlaysWithoutFault)
{
    const std::string ogg = EncodeOgg(2, 44100, m_tone);
    std::string corrupt = ogg;
    std::mt19937 random(11);
    for (size_t i = ogg.size() * 2 / 3; i < ogg.size() * 2 / 3 + 300; ++i)
        corrupt[i] = char(random());
    const std::string cases[] = {corrupt, ogg.substr(0, ogg.size() * 3 / 4), ogg.substr(0, ogg.size() / 4)};
    int loaded = 0;
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        m_folder.Write("damaged.ogg", bytes);
        for (uint8_t loop : {0, 1})
        {
            KSound music;
            testing::internal::CaptureStderr();
            const bool ok = music.LoadStream((m_folder / "damaged.ogg").c_str());
            testing::internal::GetCapturedStderr();
            if (!ok)
                continue;
            ++loaded;
            music.PlayStream(loop);
            const Mix mix = Pull(uint32_t(m_tone.size() / 2 + 4 * kHalfFrames));
            EXPECT_LE(mix.Sounding(), m_tone.size() / 2);
            // What decodes plays; a stream that is not looped still ends.
            EXPECT_EQ(music.IsPlaying(), loop == 1);
        }
    }
    EXPECT_GE(loaded, 2);
}

TEST_F(KSoundStreamTest, LoadingASampleStopsTheStream)
{
    m_folder.Write("click.wav", MakeWav(1, 44100, std::vector<int16_t>(100, 5000)));
    KSound sound;
    ASSERT_TRUE(sound.LoadStream(m_music.c_str()));
    sound.PlayStream(1);
    Pull(uint32_t(3 * kHalfFrames));
    ASSERT_TRUE(sound.LoadSample((m_folder / "click.wav").c_str(), 100, 0, 2));
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(Pull(uint32_t(2 * kHalfFrames)).Sounding(), 0u);
    sound.Play();
    EXPECT_EQ(Pull(1000).Sounding(), 100u);
}

TEST_F(KSoundStreamTest, StoppingWhileTheRefillThreadRunsNeverHangsOrRaces)
{
    m_folder.Write("click.wav", MakeWav(1, 44100, std::vector<int16_t>(100, 5000)));
    // The output is mixed on its own thread, as a sound card's callback would, ten times real time.
    std::atomic<bool> mixing{true};
    std::thread output(
        [&]
        {
            std::vector<int16_t> block(512 * 2);
            while (mixing)
            {
                platform::PullAudio(block.data(), 512);
                std::this_thread::sleep_for(std::chrono::microseconds(1100));
            }
        });
    std::mt19937 random(1);
    auto music = std::make_unique<KSound>();
    ASSERT_TRUE(music->LoadStream(m_music.c_str()));
    for (int round = 0; round < 100; ++round)
    {
        music->PlayStream(uint8_t(round % 2));
        music->SetVolume(int(random() % 101));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        switch (random() % 4)
        {
        case 0:
            music->Stop();
            EXPECT_FALSE(music->IsPlaying());
            break;
        case 1:
            music = std::make_unique<KSound>();
            ASSERT_TRUE(music->LoadStream(m_music.c_str()));
            break;
        case 2:
            ASSERT_TRUE(music->LoadSample((m_folder / "click.wav").c_str(), 100, 0, 1));
            ASSERT_TRUE(music->LoadStream(m_music.c_str()));
            break;
        default:
            music->IsPlaying();
            break;
        }
    }
    music.reset();
    mixing = false;
    output.join();
}

// A file the fuzzer made from our music: a second stream chained in and pages out of order,
// which the decoding libraries mishandle into a memory fault. It plays up to its first fault
// (here only its headers are clean: it is refused), as a sample and as a stream.
TEST_F(KSoundStreamTest, AChainedFileWithPagesOutOfOrderPlaysOnlyItsCleanStart)
{
    const char* source = std::getenv("GRAVOLITH_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string path = std::string(source) + "/tests/engine/sound/data/chained-out-of-order.ogg";
    {
        KSound sample;
        EXPECT_FALSE(sample.LoadSample(path.c_str(), 100, 0, 1));
    }
    for (uint8_t loop : {0, 1})
    {
        KSound music;
        testing::internal::CaptureStderr();
        if (music.LoadStream(path.c_str()))
        {
            music.PlayStream(loop);
            Pull(uint32_t(6 * kHalfFrames));
            music.Stop();
        }
        testing::internal::GetCapturedStderr();
    }
}
