// The mixer under KSound: which formats make a buffer, where notifications fire, what a lock
// may cover, and the ranges of volume and pan.
#include "engine/platform/PlatformAudio.h"

#include "SoundTestSupport.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>

namespace
{
// Builds a plain PCM format whose byte rate and block alignment follow from channels and bits: 2
// channels of 16 bits give blockAlign 4, and at 44100 Hz avgBytesPerSec 176400. Tests then break
// one field to make a refused case.
platform::PcmFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    platform::PcmFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.avgBytesPerSec = rate * channels * bits / 8;
    f.blockAlign = uint16_t(channels * bits / 8);
    f.bitsPerSample = bits;
    return f;
}

class PlatformAudioTest : public PulledSoundTest
{
protected:
    void SetUp() override
    {
        PulledSoundTest::SetUp();
        // Opened after the base SetUp, so each test's device mixes into the pulled 44.1 kHz
        // output.
        m_device = platform::AudioDevice::Open();
        ASSERT_TRUE(m_device);
    }

    std::unique_ptr<platform::AudioDevice> m_device;
};
} // namespace

TEST_F(PlatformAudioTest, OnlyPlayablePcmMakesABuffer)
{
    platform::PcmFormat adpcm = Pcm(1, 22050, 16);
    adpcm.formatTag = 2;
    platform::PcmFormat oddAlign = Pcm(2, 22050, 16);
    oddAlign.blockAlign = 3;
    struct Case
    {
        const char* what;
        platform::PcmFormat format;
        uint32_t bytes;
        bool made;
    } cases[] = {
        {"16-bit stereo", Pcm(2, 44100, 16), 4096, true},
        {"8-bit mono", Pcm(1, 8000, 8), 1, true},
        {"lowest rate", Pcm(1, 100, 16), 2, true},
        {"highest rate", Pcm(2, 200000, 16), 4, true},
        {"not PCM", adpcm, 4096, false},
        {"no channels", Pcm(0, 44100, 16), 4096, false},
        {"six channels", Pcm(6, 44100, 16), 4096, false},
        {"24-bit", Pcm(2, 44100, 24), 4096, false},
        {"rate 0", Pcm(2, 0, 16), 4096, false},
        {"rate too high", Pcm(2, 400000, 16), 4096, false},
        {"odd block alignment", oddAlign, 4096, false},
        {"less than a frame", Pcm(2, 44100, 16), 3, false},
    };
    // A buffer needs at least one whole frame: 1 byte of 8-bit mono is enough, but 3 bytes of
    // 16-bit stereo fall short of its 4-byte frame.
    for (const Case& c : cases)
        EXPECT_EQ(m_device->CreateBuffer(c.bytes, c.format, false) != nullptr, c.made) << c.what;
}

TEST_F(PlatformAudioTest, NotificationsFireWhenThePlayPositionReachesThem)
{
    // 1000 frames at the output rate: offset 0 fires on coming round, 2000 bytes half way.
    auto buffer = m_device->CreateBuffer(4000, Pcm(2, 44100, 16), true);
    ASSERT_TRUE(buffer);
    platform::AudioEvent start, middle;
    // Positions are byte offsets, so with 4 bytes a frame the offset 2000 is reached at frame 500.
    ASSERT_TRUE(buffer->SetNotificationPositions({{0, &start}, {2000, &middle}}));
    // A writer that answers each signal by rewriting the other half, as the music's refill does.
    std::mutex seenMutex;
    std::string seen;
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            while (!done)
            {
                // Each event is waited on only briefly in turn, so the loop keeps seeing done and
                // the join below returns.
                for (auto [event, name, offset] :
                     {std::tuple{&start, 'A', 2000u}, std::tuple{&middle, 'B', 0u}})
                {
                    if (!event->Wait(5))
                        continue;
                    std::lock_guard lock(seenMutex);
                    seen += name;
                    buffer->Unlock(buffer->Lock(offset, 2000));
                }
            }
        });
    auto seenNow = [&]
    {
        std::lock_guard lock(seenMutex);
        return seen;
    };
    buffer->Play(true);
    // After 499 frames the play position is still short of byte 2000.
    Pull(499);
    EXPECT_EQ(seenNow(), "");
    // The 500th frame reaches byte 2000 and fires the middle event.
    Pull(1);
    EXPECT_EQ(seenNow(), "B");
    // Frame 1000 wraps to offset 0, which fires the start event and leaves the position at 0.
    Pull(500);
    EXPECT_EQ(seenNow(), "BA");
    EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
    // 2500 frames cross offsets 2000, 0, 2000, 0, 2000 in that order, adding BABAB.
    Pull(2500);
    EXPECT_EQ(seenNow(), "BABABAB");
    done = true;
    writer.join();

    auto plain = m_device->CreateBuffer(4000, Pcm(2, 44100, 16), false);
    // Only a buffer created with notifications may take positions, and offset 4000 equals the
    // size, so it lies outside.
    EXPECT_FALSE(plain->SetNotificationPositions({{0, &start}}));
    EXPECT_FALSE(buffer->SetNotificationPositions({{4000, &start}}));
}

TEST_F(PlatformAudioTest, LocksStayInsideTheBufferAndWritesAreHeardAfterUnlock)
{
    auto buffer = m_device->CreateBuffer(400, Pcm(1, 44100, 16), false);
    ASSERT_TRUE(buffer);
    // Refused ranges run past the end, start at the end, are empty, or end beyond 32 bits.
    EXPECT_EQ(buffer->Lock(0, 401), nullptr);
    EXPECT_EQ(buffer->Lock(400, 1), nullptr);
    EXPECT_EQ(buffer->Lock(0, 0), nullptr);
    EXPECT_EQ(buffer->Lock(0xFFFFFF00u, 0x200), nullptr);
    uint8_t* bytes = buffer->Lock(0, 400);
    ASSERT_TRUE(bytes);
    for (int i = 0; i < 400; i += 2)
    {
        bytes[i] = 0x10;
        bytes[i + 1] = 0x27; // 10000
    }
    buffer->Play(false);
    // Bytes written under a lock are not heard until Unlock, so these 10 frames stay silent.
    EXPECT_EQ(Pull(10).Sounding(), 0u);
    EXPECT_TRUE(buffer->Unlock(bytes));
    EXPECT_FALSE(buffer->Unlock(bytes));
    const Mix mix = Pull(400);
    EXPECT_EQ(mix.Left(0), 10000);
    // 400 bytes of 16-bit mono are 200 frames, and 10 already played silent, leaving 190 sounding.
    EXPECT_EQ(mix.Sounding(), 190u);
    // The buffer played without looping and has run out, so its status reads 0.
    EXPECT_EQ(buffer->GetStatus(), 0u);
}

TEST_F(PlatformAudioTest, VolumeAndPanOutsideTheirRangesAreRefused)
{
    auto buffer = m_device->CreateBuffer(400, Pcm(1, 44100, 16), false);
    ASSERT_TRUE(buffer);
    // Volume is taken from -10000 to 0 and pan up to ±10000; a refused value leaves the last
    // accepted one in place.
    EXPECT_TRUE(buffer->SetVolume(-600));
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_EQ(buffer->GetVolume(), -600);
    EXPECT_TRUE(buffer->SetPan(10000));
    EXPECT_FALSE(buffer->SetPan(10002));
    EXPECT_FALSE(buffer->SetPan(-10002));
    EXPECT_EQ(buffer->GetPan(), 10000);
}
