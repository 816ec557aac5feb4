// The audio output: our own mixer of PCM buffers on SDL2 audio, or without any device for tests
// and offline runs that pull the mixed samples themselves. KSound is its only user.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform
{
// A PCM format in the field order of a WAV "fmt " chunk.
struct PcmFormat
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// An auto-reset signal: Set wakes one Wait, or the next one.
class AudioEvent
{
public:
    void Set();
    // True when the signal came within the time-out (and clears it).
    bool Wait(uint32_t timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

// Attenuation in hundredths of a decibel: 0 is full volume, -10000 silence.
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;
// Pan in hundredths of a decibel taken off the other side: -10000 left only, 10000 right only.
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;

enum AudioStatus : uint32_t
{
    kAudioPlaying = 1,
    kAudioLooping = 4,
};

struct AudioNotification
{
    uint32_t offset;   // byte offset in the buffer
    AudioEvent* event; // set when the play position reaches the offset
};

class Mixer;
struct MixerVoice;

// One PCM buffer that the mixer plays once or looping, with its own gain and pan, resampled
// from its rate to the output's. Every call may come from any thread.
class AudioBuffer
{
public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    uint32_t Size() const { return m_size; }
    // Gives bytes at offset to write into; Unlock puts them in the buffer. The mixer never
    // reads a locked region half-written. Null when the region is outside the buffer.
    uint8_t* Lock(uint32_t offset, uint32_t bytes);
    bool Unlock(uint8_t* locked);

    bool Play(bool looping);
    bool Stop();
    bool SetCurrentPosition(uint32_t offset);
    uint32_t GetCurrentPosition() const;
    // False (and no change) outside kVolumeMin..kVolumeMax.
    bool SetVolume(int32_t hundredthsDb);
    // False (and no change) outside kPanLeft..kPanRight.
    bool SetPan(int32_t hundredthsDb);
    int32_t GetVolume() const;
    int32_t GetPan() const;
    uint32_t GetStatus() const;
    // Replaces the buffer's notification positions (none clears them). False for a buffer made
    // without notifications or an offset outside it. The events must outlive the positions.
    bool SetNotificationPositions(const std::vector<AudioNotification>& positions);

private:
    friend class AudioDevice;
    AudioBuffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<MixerVoice> voice, uint32_t size);

    struct PendingLock
    {
        uint32_t offset;
        std::vector<uint8_t> bytes;
    };

    std::shared_ptr<Mixer> m_mixer;
    MixerVoice* m_voice; // owned by the mixer's list while the buffer lives
    uint32_t m_size;
    std::mutex m_lockMutex;
    std::vector<PendingLock> m_locks;
};

enum class AudioOutput
{
    Device, // SDL's audio device, chosen by SDL_AUDIODRIVER
    Pull,   // no device: PullAudio drains the mix
};

// Chooses what the next AudioDevice::Open makes. Pull mixes at pullRate frames a second.
void SetAudioOutput(AudioOutput output, uint32_t pullRate = 44100);

class AudioDevice
{
public:
    // Opens the output chosen by SetAudioOutput: 16-bit stereo, 512 frames a period. Null when
    // there is no device to open.
    static std::unique_ptr<AudioDevice> Open();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Null for an unplayable format (PCM of 8 or 16 bits, 1 or 2 channels, 100 to 200000 Hz)
    // or a size below one frame. The buffer starts silent, stopped, at full volume and centred.
    std::unique_ptr<AudioBuffer> CreateBuffer(uint32_t bytes, const PcmFormat& format, bool notifications);
    uint32_t GetRate() const;
    uint32_t GetPeriodFrames() const;

private:
    AudioDevice() = default;
    std::shared_ptr<Mixer> m_mixer;
    uint32_t m_sdlDevice = 0;
};

// Mixes frames of interleaved 16-bit stereo into out from the open Pull device. While a buffer's
// notification has not been answered by its writer (Unlock, Stop, a new position), the mix waits
// for it, so a refill thread never falls behind. False when no Pull device is open.
bool PullAudio(int16_t* out, uint32_t frames);

// Holds every voice where it is (a paused game): the device stops asking for periods, and a
// Pull device gives silence without moving on. Resuming goes on from the same samples.
void PauseAudioOutput(bool paused);

// Best effort for the calling thread; a refusal is ignored.
void RaiseCurrentThreadPriority();
} // namespace platform
