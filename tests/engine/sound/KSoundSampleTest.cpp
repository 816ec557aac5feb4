// Effects: the volume and pan tables as heard, voices in turn, restarts, looping, WAV and Ogg
// loading with damaged files, resampling, and a machine without a sound device.
#include "engine/KSound.h"

#include "SoundTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

namespace
{
// This is the sample value used for steady-level tests.
constexpr int kLevel = 20000;
constexpr int kFullVolumeDb = -12; // volume 100 plays as table entry 99

std::vector<int16_t> Constant(size_t frames, int16_t value)
{
    return std::vector<int16_t>(frames, value);
}

// Sample i holds the value i, so a voice's output level tells how many frames it has played.
std::vector<int16_t> Ramp(size_t frames)
{
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = int16_t(i);
    return out;
}

class KSoundSampleTest : public PulledSoundTest
{
protected:
    // Writes the WAV into m_folder and returns its full path. The defaults give mono, 44100 Hz,
    // 16-bit files.
    std::string WriteWav(const std::string& name, const std::vector<int16_t>& samples, int channels = 1,
                         int rate = 44100, int bits = 16)
    {
        m_folder.Write(name, MakeWav(channels, rate, samples, bits));
        return m_folder / name;
    }
};

// Sets SDL's audio driver for one test and puts back what was there, however the test ends.
class AudioDriverForTest
{
public:
    // Whether the variable was set is kept apart from its value, so an unset variable is unset
    // again rather than set empty.
    explicit AudioDriverForTest(const char* driver)
    {
        const char* before = std::getenv("SDL_AUDIODRIVER");
        m_had = before != nullptr;
        m_saved = before ? before : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverForTest()
    {
        if (m_had)
            setenv("SDL_AUDIODRIVER", m_saved.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // Copying is deleted so the variable is restored only once.
    AudioDriverForTest(const AudioDriverForTest&) = delete;
    AudioDriverForTest& operator=(const AudioDriverForTest&) = delete;

private:
    bool m_had = false;
    std::string m_saved;
};
} // namespace

TEST_F(KSoundSampleTest, VolumeIsHeardAsTheTableSays)
{
    const std::string path = WriteWav("level.wav", Constant(4000, kLevel));
    struct Case
    {
        int volume;
        int hundredthsDb;
    } cases[] = {{100, -12}, {99, -12}, {75, -345}, {50, -831}, {150, -12}, {0, -10000}, {-5, -10000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.volume);
        KSound sound;
        ASSERT_TRUE(sound.LoadSample(path.c_str(), 100, 0, 1));
        sound.SetVolume(c.volume);
        // Play sets the stored (clamped) volume again.
        sound.Play();
        // Frame 500 lies well inside the 4000-frame sample, so the level is steady there. A
        // tolerance of 1 allows for rounding.
        const Mix mix = Pull(1000);
        EXPECT_NEAR(mix.Left(500), Attenuated(kLevel, c.hundredthsDb), 1);
        EXPECT_NEAR(mix.Right(500), Attenuated(kLevel, c.hundredthsDb), 1);
    }
}

TEST_F(KSoundSampleTest, PanAttenuatesTheOtherSideAsTheTableSays)
{
    const std::string path = WriteWav("level.wav", Constant(4000, kLevel));
    struct Case
    {
        int pan;
        int leftDb;
        int rightDb;
    } cases[] = {
        {0, 0, 0},         {-10, 0, -228},   {10, -228, 0},     {-1, 0, -21},
        {-100, 0, -10000}, {100, -10000, 0}, {-150, -10000, 0}, // outside the range: full right
        {250, -10000, 0},  {-99, 0, 0},      {99, 0, 0},        // beyond what the device takes: unchanged
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pan);
        KSound sound;
        ASSERT_TRUE(sound.LoadSample(path.c_str(), 100, 0, 1));
        sound.SetPan(c.pan);
        sound.Play();
        const Mix mix = Pull(1000);
        // The pan loss is applied on top of the -12 of full volume, hence the nested Attenuated.
        EXPECT_NEAR(mix.Left(500), Attenuated(Attenuated(kLevel, kFullVolumeDb), c.leftDb), 1);
        EXPECT_NEAR(mix.Right(500), Attenuated(Attenuated(kLevel, kFullVolumeDb), c.rightDb), 1);
    }
}

TEST_F(KSoundSampleTest, ThreeVoicesAreTakenInTurnAndTheOldestRestarts)
{
    const std::string path = WriteWav("ramp.wav", Ramp(10000));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 100, 0, 3));
    // Before any play the current voice is 0. Each Play moves on first, so the first play uses
    // voice 1.
    EXPECT_EQ(sound.GetCurrentVoice(), 0);
    std::vector<int> used;
    for (int play = 0; play < 4; ++play)
    {
        sound.Play();
        used.push_back(sound.GetCurrentVoice());
        Pull(100);
    }
    EXPECT_EQ(used, (std::vector<int>{1, 2, 0, 1}));
    // The fourth play took the voice of the first: the voices started at frames 100, 200, 300 sound.
    const Mix mix = Pull(50);
    // At frame 449 the three voices are at 349, 249 and 149, summing to 747.
    const int sum = (449 - 100) + (449 - 200) + (449 - 300);
    EXPECT_NEAR(mix.Left(49), Attenuated(sum, kFullVolumeDb), 1);
}

TEST_F(KSoundSampleTest, VoiceCountIsKeptBetweenOneAndNine)
{
    const std::string path = WriteWav("ramp.wav", Ramp(100));
    struct Case
    {
        int16_t asked;
        int voices;
    } cases[] = {{0, 1}, {-4, 1}, {1, 1}, {9, 9}, {12, 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        KSound sound;
        ASSERT_TRUE(sound.LoadSample(path.c_str(), 100, 0, c.asked));
        int highest = 0;
        for (int play = 0; play < 20; ++play)
        {
            sound.Play();
            highest = std::max(highest, sound.GetCurrentVoice());
        }
        EXPECT_EQ(highest, c.voices - 1);
    }
}

TEST_F(KSoundSampleTest, PlayRestartsAVoiceFromTheStart)
{
    const std::string path = WriteWav("ramp.wav", Ramp(10000));
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(path.c_str(), 100, 0, 1));
    sound.Play();
    // At frame 299 the ramp has reached 299.
    EXPECT_NEAR(Pull(300).Left(299), Attenuated(299, kFullVolumeDb), 1);
    sound.Play();
    const Mix mix = Pull(10);
    // A second Play on the single voice starts it again from sample 0 rather than carrying on from
    // 300.
    EXPECT_EQ(mix.Left(0), 0);
    EXPECT_NEAR(mix.Left(9), Attenuated(9, kFullVolumeDb), 1);
}

TEST_F(KSoundSampleTest, OnlyLoopOneLoopsAndStopSilencesEveryVoice)
{
    const std::string path = WriteWav("level.wav", Constant(1000, kLevel));
    struct Case
    {
        uint8_t loop;
        bool loops;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.loop));
        KSound sound;
        // Each case uses two voices and a 1000-frame sample. Of the loop values 0, 1 and 2, only 1
        // loops.
        ASSERT_TRUE(sound.LoadSample(path.c_str(), 100, c.loop, 2));
        EXPECT_FALSE(sound.IsPlaying());
        sound.Play();
        Pull(500);
        sound.Play();
        EXPECT_TRUE(sound.IsPlaying());
        // Without a loop, the first voice has 500 frames left and the second started 500 frames
        // ago, so sound ends after frame 1000 of this pull. With a loop, all 3000 frames sound.
        const Mix mix = Pull(3000);
        EXPECT_EQ(sound.IsPlaying(), c.loops);
        EXPECT_EQ(mix.Sounding(), c.loops ? 3000u : 1000u);
        // Stop must silence both voices, and the next pull must be quiet.
        sound.Stop();
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(Pull(100).Sounding(), 0u);
    }
}

TEST_F(KSoundSampleTest, DamagedWavFilesFailOrPlayWhatIsThere)
{
    std::string pcm;
    for (int i = 0; i < 2000; ++i)
        pcm += std::string("\x20\x4E", 2); // 20000
    const std::string fmt = WavFormatChunk(1, 1, 44100, 2, 16);
    // The RIFF size field is 0, yet the whole file still loads, so that field is not relied on.
    const std::string riff = std::string("RIFF\0\0\0\0WAVE", 12);
    // A fixed seed keeps the noise the same on every run.
    std::mt19937 random(5);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = char(random());
    struct Case
    {
        const char* what;
        std::string bytes;
        size_t frames; // 0: the load fails
    } cases[] = {
        {"whole", riff + fmt + WavChunk("data", pcm, 4000), 2000},
        {"other chunks first", riff + WavChunk("LIST", "abcd", 4) + fmt + WavChunk("data", pcm, 4000), 2000},
        {"data length beyond the file", riff + fmt + WavChunk("data", pcm, 0x7FFFFFF0), 2000},
        {"data before fmt", riff + WavChunk("data", pcm, 4000) + fmt, 0},
        {"no data", riff + fmt, 0},
        {"data length 0", riff + fmt + WavChunk("data", pcm, 0), 0},
        {"data tag at the very end", riff + fmt + std::string("data\x10\0", 6), 0},
        {"zero channels", riff + WavFormatChunk(1, 0, 44100, 2, 16) + WavChunk("data", pcm, 4000), 0},
        {"zero rate", riff + WavFormatChunk(1, 1, 0, 2, 16) + WavChunk("data", pcm, 4000), 0},
        {"odd block alignment", riff + WavFormatChunk(1, 1, 44100, 3, 16) + WavChunk("data", pcm, 4000), 0},
        {"not PCM", riff + WavFormatChunk(2, 1, 44100, 2, 16) + WavChunk("data", pcm, 4000), 0},
        {"empty", "", 0},
        {"random bytes", noise, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_folder.Write("bad.wav", c.bytes);
        KSound sound;
        // The load must succeed exactly when frames are expected. After a failed load, Play must
        // stay silent, with 0 frames sounding.
        ASSERT_EQ(sound.LoadSample((m_folder / "bad.wav").c_str(), 100, 0, 1), c.frames > 0);
        sound.Play();
        EXPECT_EQ(Pull(5000).Sounding(), c.frames);
    }
    KSound missing;
    EXPECT_FALSE(missing.LoadSample((m_folder / "missing.wav").c_str(), 100, 0, 1));
}

TEST_F(KSoundSampleTest, EightBitAndStereoWavPlay)
{
    // Stereo: left loud, right quiet; 8-bit keeps the high byte.
    std::vector<int16_t> stereo;
    for (int i = 0; i < 1000; ++i)
    {
        // Samples alternate left and right, so this is 1000 stereo frames.
        stereo.push_back(kLevel);
        stereo.push_back(-kLevel / 4);
    }
    const std::string stereoPath = WriteWav("stereo.wav", stereo, 2);
    const std::string bytePath = WriteWav("byte.wav", Constant(1000, 0x4000), 1, 44100, 8);
    KSound sound;
    ASSERT_TRUE(sound.LoadSample(stereoPath.c_str(), 100, 0, 1));
    sound.Play();
    Mix mix = Pull(2000);
    EXPECT_NEAR(mix.Left(10), Attenuated(kLevel, kFullVolumeDb), 1);
    EXPECT_NEAR(mix.Right(10), Attenuated(-kLevel / 4, kFullVolumeDb), 1);
    EXPECT_EQ(mix.Sounding(), 1000u);
    // A second load on the same KSound replaces the stereo sample.
    ASSERT_TRUE(sound.LoadSample(bytePath.c_str(), 100, 0, 1));
    sound.Play();
    mix = Pull(2000);
    // The 8-bit file keeps only the high byte 0x40, and playback must restore it as 0x4000.
    EXPECT_NEAR(mix.Left(10), Attenuated(0x4000, kFullVolumeDb), 1);
    EXPECT_EQ(mix.Sounding(), 1000u);
}

TEST_F(KSoundSampleTest, OggSamplesDecodeWholeAndOnlyOggNamesAreDecodedAsOgg)
{
    const std::vector<int16_t> tone = Sine(1, 44100, 441.0, 0.5, 12000.0);
    const std::string ogg = EncodeOgg(1, 44100, tone);
    m_folder.Write("sfx/tone.ogg", ogg);
    m_folder.Write("x.ogg/tone.wav", MakeWav(1, 44100, tone));
    m_folder.Write("sfx/tone.wav", MakeWav(1, 44100, tone));
    KSound sound;
    // The game's names use '\'.
    ASSERT_TRUE(sound.LoadSample((m_folder.Path() + "\\sfx\\tone.ogg").c_str(), 100, 0, 1));
    sound.Play();
    const Mix mix = Pull(30000);
    // The tone is 0.5 s, 22050 frames, and the number of sounding frames must match it within 200.
    EXPECT_NEAR(double(mix.Sounding()), double(tone.size()), 200.0);
    double energy = 0;
    // Only the first 20000 frames, which lie inside the tone, are measured. A sine of amplitude
    // 12000 has an RMS of 12000 / sqrt(2), about 8485.
    for (size_t f = 0; f < 20000; ++f)
        energy += double(mix.Left(f)) * mix.Left(f);
    EXPECT_NEAR(std::sqrt(energy / 20000), 12000.0 / std::sqrt(2.0), 400.0);

    // ".ogg" anywhere in the name means Ogg, so a WAV in a folder named x.ogg does not load.
    EXPECT_FALSE(sound.LoadSample((m_folder / "x.ogg/tone.wav").c_str(), 100, 0, 1));
    EXPECT_TRUE(sound.LoadSample((m_folder / "sfx/tone.wav").c_str(), 100, 0, 1));
    // A WAV named .ogg is not Ogg either.
    m_folder.Write("wav.ogg", MakeWav(1, 44100, tone));
    EXPECT_FALSE(sound.LoadSample((m_folder / "wav.ogg").c_str(), 100, 0, 1));
}

TEST_F(KSoundSampleTest, DamagedOggSamplesFailOrPlayWhatIsValid)
{
    const std::vector<int16_t> tone = Sine(2, 44100, 441.0, 1.0, 12000.0);
    const std::string ogg = EncodeOgg(2, 44100, tone);
    std::string corrupt = ogg;
    std::mt19937 random(7);
    // 300 bytes from the middle of the file are overwritten with seeded random bytes.
    for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 300; ++i)
        corrupt[i] = char(random());
    const std::string cases[] = {ogg.substr(0, ogg.size() / 2), ogg.substr(0, 60), corrupt, "OggS", ""};
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        m_folder.Write("bad.ogg", bytes);
        KSound sound;
        // A damaged file may load or fail. If it loads, it must play no more than tone.size() / 2
        // frames.
        if (sound.LoadSample((m_folder / "bad.ogg").c_str(), 100, 0, 1))
        {
            sound.Play();
            EXPECT_LE(Pull(50000).Sounding(), tone.size() / 2);
        }
    }
}

TEST_F(KSoundSampleTest, SamplesAreResampledToTheOutputRate)
{
    struct Case
    {
        uint32_t sampleRate;
        uint32_t outputRate;
    } cases[] = {{22050, 44100}, {44100, 48000}, {48000, 44100}, {11025, 22050}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.sampleRate) + " to " + std::to_string(c.outputRate));
        // The sample and output rates are set per case, such as 44100 resampled to 48000.
        platform::SetAudioOutput(platform::AudioOutput::Pull, c.outputRate);
        m_folder.Write("tone.wav",
                       MakeWav(1, int(c.sampleRate), Sine(1, int(c.sampleRate), 500.0, 0.2, 10000.0)));
        KSound sound;
        ASSERT_TRUE(sound.LoadSample((m_folder / "tone.wav").c_str(), 100, 0, 1));
        sound.Play();
        // Half a second of output is pulled, which is more than the 0.2 s tone.
        const Mix mix = Pull(c.outputRate / 2);
        // 0.2 s at the output rate, and still 500 Hz: 200 rising zero crossings.
        EXPECT_NEAR(double(mix.Sounding()), 0.2 * c.outputRate, 0.01 * c.outputRate);
        int crossings = 0;
        for (size_t f = 1; f < mix.Frames(); ++f)
            crossings += (mix.Left(f - 1) < 0 && mix.Left(f) >= 0) ? 1 : 0;
        // A 500 Hz tone lasting 0.2 s has 100 cycles, each with one rising crossing from negative
        // to non-negative.
        EXPECT_NEAR(crossings, 100, 1);
    }
}

TEST(KSoundWithoutDevice, EverythingFailsQuietly)
{
    // With a driver name SDL cannot open, no device is available.
    const AudioDriverForTest driver("no-such-driver");
    platform::SetAudioOutput(platform::AudioOutput::Device);
    TempFolder folder;
    folder.Write("level.wav", MakeWav(1, 44100, Constant(1000, kLevel)));
    folder.Write("music.ogg", EncodeOgg(1, 44100, Sine(1, 44100, 441.0, 0.5, 10000.0)));
    {
        // Every call below must fail or do nothing without writing anything to stderr.
        testing::internal::CaptureStderr();
        KSound sound;
        EXPECT_FALSE(sound.LoadSample((folder / "level.wav").c_str(), 100, 0, 3));
        sound.SetVolume(50);
        sound.SetPan(-10);
        sound.Play();
        sound.Stop();
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_FALSE(sound.LoadStream((folder / "music.ogg").c_str()));
        sound.PlayStream(1);
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST(KSoundWithoutDevice, ADeviceReadyLaterIsOpenedByTheNextSoundWhileOthersLive)
{
    const AudioDriverForTest driver("no-such-driver");
    platform::SetAudioOutput(platform::AudioOutput::Device);
    TempFolder folder;
    folder.Write("level.wav", MakeWav(1, 44100, Constant(1000, kLevel)));
    const std::string wav = folder / "level.wav";
    {
        KSound early;
        EXPECT_FALSE(early.LoadSample(wav.c_str(), 100, 0, 1));
        // The output becomes ready while the first sound still lives.
        platform::SetAudioOutput(platform::AudioOutput::Pull, 44100);
        KSound later;
        ASSERT_TRUE(later.LoadSample(wav.c_str(), 100, 0, 1));
        later.Play();
        EXPECT_GT(Pull(500).Sounding(), 400u);
        // Early failed before, but reloading now succeeds through the device that later opened.
        EXPECT_TRUE(early.LoadSample(wav.c_str(), 100, 0, 1)) << "one device serves every sound";
    }
    // Device mode is set again only after both sounds have been destroyed at the end of the block.
    platform::SetAudioOutput(platform::AudioOutput::Device);
}

TEST(KSoundOnDiskDriver, PlayingASampleWritesSoundToTheFile)
{
    TempFolder folder;
    const std::string out = folder / "out.raw";
    const AudioDriverForTest driver("disk");
    // SDL's disk driver writes its output to the file this variable names.
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    platform::SetAudioOutput(platform::AudioOutput::Device);
    folder.Write("tone.wav", MakeWav(1, 22050, Sine(1, 22050, 440.0, 0.3, 12000.0)));
    // The output is read as 16-bit samples, and those above 1000 in size are counted.
    auto sounding = [&]
    {
        std::ifstream in(out, std::ios::binary);
        int16_t s = 0;
        size_t n = 0;
        while (in.read(reinterpret_cast<char*>(&s), 2))
            n += std::abs(s) > 1000 ? 1 : 0;
        return n;
    };
    size_t heard = 0;
    {
        KSound sound;
        ASSERT_TRUE(sound.LoadSample((folder / "tone.wav").c_str(), 100, 0, 1));
        sound.Play();
        // The driver writes in real time; the tone lasts 300 ms.
        for (int wait = 0; wait < 300 && heard < 1000; ++wait)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            heard = sounding();
        }
    }
    // The variable is unset after the sound is destroyed at the end of the block.
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_GE(heard, 1000u);
}
