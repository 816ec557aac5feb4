// The mixer behind every sound: PCM buffers resampled to the output rate, each with its gain, pan,
// loop flag and play-position notifications, mixed into 16-bit stereo for SDL or for PullAudio.
#include "engine/platform/PlatformAudio.h"

#include <SDL.h>

#include <atomic>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

// Sixteen-bit samples are read by copying two bytes straight into an int16_t, which yields the
// stored little-endian value only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "buffers hold little-endian PCM");

namespace platform
{
namespace
{
// This is only the period asked of SDL; the sample count the device actually reports is what
// SetFormat records.
constexpr uint32_t kPeriodFrames = 512; // 11.6 ms at 44.1 kHz
// A notification fired inside one slice can be answered before the next slice mixes, so a writer
// hears of it at most 256 output frames late.
constexpr uint32_t kPullSlice = 256;    // a pull mix stops this often to let writers answer
// How long a pull mix waits for writers before it stops waiting for every voice.
constexpr uint32_t kAnswerTimeoutMs = 2000;
// CreateBuffer accepts source rates only from kMinRate to kMaxRate.
constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
// The largest buffer CreateBuffer accepts, in bytes.
constexpr uint32_t kMaxBytes = 0x0FFFFFFF;

// Hundredths of a decibel to a gain; the bottom of the range is silence.
float DecibelGain(int32_t hundredthsDb)
{
    // At kVolumeMin and below the gain is exactly zero rather than the tiny value the power would
    // give.
    if (hundredthsDb <= kVolumeMin)
        return 0.0f;
    // The gain is 10^(dB/20) with dB = hundredths / 100, hence the divisor 2000: -600 (6 dB down)
    // gives 10^-0.3, about 0.501.
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}
} // namespace

// One buffer's state as the mixer sees it; once added to the mixer every field is read and written
// only under the mixer's mutex, through Mixer::With or the mix itself.
struct MixerVoice
{
    PcmFormat format;
    // bytes / blockAlign, so any trailing partial frame is never played.
    uint32_t frames = 0;
    // The raw PCM: 8-bit samples are unsigned around 0x80, 16-bit samples are signed.
    std::vector<uint8_t> data;
    // Whether SetNotificationPositions may be used on this voice at all.
    bool notifications = false;
    uint64_t position = 0; // source frame in 32.32 fixed point
    // Example: a 22050 Hz buffer on a 44100 Hz output has step 0x80000000, half a source frame per
    // output frame.
    uint64_t step = 0;     // source frames per output frame, 32.32
    bool playing = false;
    bool looping = false;
    // Attenuation in hundredths of a decibel, kept within kVolumeMin..kVolumeMax by SetVolume.
    int32_t volume = 0;
    int32_t pan = 0;
    // Cached by UpdateGains, so the mix does no pow call per sample.
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    // Positions are frame numbers (byte offset / blockAlign); MixVoice sets each event when play
    // passes its frame.
    std::vector<std::pair<uint64_t, AudioEvent*>> notes; // frame, event
    // Set only by a pull mix that fired a notification; the next pull slice waits until Unlock,
    // Stop, SetCurrentPosition or SetNotificationPositions clears it through Mixer::Answered.
    bool awaitingWriter = false;

    // Pan attenuates only the side away from it: pan 300 keeps the right at the volume gain and
    // multiplies the left by DecibelGain(-300), about 0.708; pan 10000 silences the left entirely.
    void UpdateGains()
    {
        const float gain = DecibelGain(volume);
        gainLeft = gain * (pan > 0 ? DecibelGain(-pan) : 1.0f);
        gainRight = gain * (pan < 0 ? DecibelGain(pan) : 1.0f);
    }

    // One channel's sample at frame i as a float in 16-bit units.
    float Sample(uint64_t i, int channel) const
    {
        // Frame i starts i * blockAlign bytes in; channel 0 is the left sample, channel 1 the
        // right.
        const uint8_t* p = data.data() + i * format.blockAlign;
        // 8-bit PCM is unsigned with 0x80 as silence; subtracting 128 and scaling by 256 puts it
        // on the 16-bit scale, so 0xFF becomes 32512.
        if (format.bitsPerSample == 8)
            return float((int(p[channel]) - 128) * 256);
        int16_t s;
        // memcpy avoids an unaligned int16_t read from the byte buffer.
        std::memcpy(&s, p + channel * 2, 2);
        return float(s);
    }
};

// Owns every voice of one output; a single mutex guards the voice list and all voice state, and
// m_answered wakes a pull mix that is waiting for writers.
class Mixer
{
public:
    // Open passes rate 0 for an SDL device and sets the real rate with SetFormat once the device
    // reports it.
    Mixer(uint32_t rate, uint32_t periodFrames, bool pull)
        : m_rate(rate), m_period(periodFrames), m_pull(pull)
    {
    }

    uint32_t Rate() const { return m_rate; }
    uint32_t PeriodFrames() const { return m_period; }
    // Only before the output starts.
    void SetFormat(uint32_t rate, uint32_t periodFrames)
    {
        // Buffers already created keep the step computed from the rate at their creation.
        m_rate = rate;
        m_period = periodFrames;
    }

    void Add(std::unique_ptr<MixerVoice> voice)
    {
        std::lock_guard lock(m_mutex);
        // The mixer owns the voice from here on; AudioBuffer keeps only a raw pointer.
        m_voices.push_back(std::move(voice));
    }

    void Remove(MixerVoice* voice)
    {
        std::lock_guard lock(m_mutex);
        // Removing under the lock means no mix can touch a voice whose buffer is gone; the wake
        // lets a waiting pull mix re-check without that voice.
        std::erase_if(m_voices, [voice](const std::unique_ptr<MixerVoice>& v) { return v.get() == voice; });
        m_answered.notify_all();
    }

    // Runs f on the voice under the mixer's lock.
    template <typename F> auto With(MixerVoice* voice, F f)
    {
        // f's return value passes back through With, so getters read under the same lock the mix
        // uses.
        std::lock_guard lock(m_mutex);
        return f(*voice);
    }

    // A writer answered the voice's notification.
    void Answered(MixerVoice& voice)
    {
        // Called from inside With, so the mutex is already held; waiters are woken only when this
        // voice was actually being waited on.
        if (voice.awaitingWriter)
        {
            voice.awaitingWriter = false;
            m_answered.notify_all();
        }
    }

    // The device's callback: never waits.
    void MixPeriod(int16_t* out, uint32_t frames)
    {
        // Runs on SDL's audio thread and waits only for the mutex, never for writers.
        std::lock_guard lock(m_mutex);
        MixLocked(out, frames);
    }

    // Pull output: mixes in slices and lets every notified writer answer before going on.
    void Pull(int16_t* out, uint32_t frames)
    {
        // Example: 1000 frames mix as slices of 256, 256, 256 and 232.
        std::unique_lock lock(m_mutex);
        while (frames > 0)
        {
            // Waiting before each slice lets notifications from the slice before be answered; the
            // wait after the loop covers the last slice, so a return means writers have caught up.
            WaitForWriters(lock);
            const uint32_t n = std::min(frames, kPullSlice);
            MixLocked(out, n);
            // Output is interleaved stereo, two int16_t per frame.
            out += n * 2;
            frames -= n;
        }
        WaitForWriters(lock);
    }

private:
    // wait_for releases the mutex while it waits, which is what lets Unlock and the other
    // answering calls get in.
    void WaitForWriters(std::unique_lock<std::mutex>& lock)
    {
        auto anyAwaiting = [this]
        {
            return std::any_of(m_voices.begin(), m_voices.end(),
                               [](const std::unique_ptr<MixerVoice>& v) { return v->awaitingWriter; });
        };
        // wait_for returns false only when writers are still awaited after kAnswerTimeoutMs.
        if (!m_answered.wait_for(lock, std::chrono::milliseconds(kAnswerTimeoutMs),
                                 [&] { return !anyAwaiting(); }))
        {
            // A writer that never answers does not hold the output forever.
            for (auto& v : m_voices)
                v->awaitingWriter = false;
        }
    }

    void MixLocked(int16_t* out, uint32_t frames)
    {
        // Voices add up in float without clipping; assign resizes to two floats per frame and
        // zeroes them.
        m_accum.assign(size_t(frames) * 2, 0.0f);
        for (auto& v : m_voices)
        {
            // Only pull output marks voices as awaited, so the device callback never waits.
            if (v->playing && MixVoice(*v, m_accum.data(), frames) && m_pull)
                v->awaitingWriter = true;
        }
        for (size_t i = 0; i < m_accum.size(); ++i)
            out[i] = int16_t(std::clamp(std::lrint(m_accum[i]), -32768L, 32767L));
    }

    // Linear interpolation between frame index and index + 1 by the 32-bit fraction; the caller
    // sizes run so index + 1 stays inside the buffer on every step, and a mono voice copies left
    // into right.
    template <int Channels> static void MixRun(MixerVoice& v, float* acc, uint64_t run)
    {
        uint64_t position = v.position;
        for (uint64_t k = 0; k < run; ++k)
        {
            const uint64_t index = position >> 32;
            // The low 32 bits divided by 2^32: 0x80000000 gives 0.5.
            const float frac = float(uint32_t(position)) * (1.0f / 4294967296.0f);
            const float l0 = v.Sample(index, 0);
            const float l = l0 + (v.Sample(index + 1, 0) - l0) * frac;
            float r = l;
            if constexpr (Channels == 2)
            {
                const float r0 = v.Sample(index, 1);
                r = r0 + (v.Sample(index + 1, 1) - r0) * frac;
            }
            acc[k * 2] += l * v.gainLeft;
            acc[k * 2 + 1] += r * v.gainRight;
            position += v.step;
        }
        // Position is stepped in a local and stored back once.
        v.position = position;
    }

    // Mixes a playing voice into acc; true when it passed a notification position.
    static bool MixVoice(MixerVoice& v, float* acc, uint32_t frames)
    {
        const uint64_t count = v.frames;
        // The frame this mix starts from; notifications are measured forward from it.
        const uint64_t start = v.position >> 32;
        // Counts loop restarts during this mix, so reached can run past the buffer's end.
        uint64_t wraps = 0;
        uint32_t j = 0;
        const bool stereo = v.format.channels == 2;
        while (j < frames)
        {
            uint64_t index = v.position >> 32;
            // Past the end, a one-shot voice stops and rewinds; a looping voice moves back by
            // count frames, keeping the fraction: count 1000 at frame 1002.5 becomes 2.5.
            if (index >= count)
            {
                if (!v.looping)
                {
                    v.playing = false;
                    v.position = 0;
                    break;
                }
                v.position -= count << 32;
                ++wraps;
                continue;
            }
            const float frac0 = float(uint32_t(v.position)) * (1.0f / 4294967296.0f);
            // The last frame has no next frame, so it is mixed one output frame at a time toward
            // frame 0 or silence.
            if (index + 1 >= count)
            {
                // The last frame leads into the first when looping, into silence otherwise.
                const float tail = v.looping ? 1.0f : 0.0f;
                const float l0 = v.Sample(index, 0);
                const float r0 = stereo ? v.Sample(index, 1) : l0;
                const float l1 = v.Sample(0, 0) * tail;
                const float r1 = (stereo ? v.Sample(0, 1) : v.Sample(0, 0)) * tail;
                acc[j * 2] += (l0 + (l1 - l0) * frac0) * v.gainLeft;
                acc[j * 2 + 1] += (r0 + (r1 - r0) * frac0) * v.gainRight;
                v.position += v.step;
                ++j;
                continue;
            }
            // Every frame of this run has a next frame to interpolate with.
            const uint64_t last = (count - 1) << 32;
            // The number of steps before position reaches last, rounded up; at least 1, because
            // position is below last here. Example: count 100, position 97.0, step 1.0 gives run 2
            // (frames 97 and 98), and frame 99 then takes the last-frame branch.
            const uint64_t run = std::min<uint64_t>(frames - j, (last - v.position + v.step - 1) / v.step);
            if (stereo)
                MixRun<2>(v, acc + j * 2, run);
            else
                MixRun<1>(v, acc + j * 2, run);
            j += uint32_t(run);
        }
        // Come round or finished on the last frame: say so now, not at the next mix.
        if (v.playing && v.position >> 32 >= count)
        {
            if (v.looping)
            {
                v.position -= count << 32;
                ++wraps;
            }
            else
            {
                v.playing = false;
                v.position = 0;
            }
        }
        // A voice without positions never fires, so a pull mix never waits for its writer.
        if (v.notes.empty())
            return false;
        // The furthest frame played, counted across wraps, with a stopped voice counted as having
        // reached its last frame: count 1000, one wrap, now at frame 200 gives 1200.
        const uint64_t reached = wraps * count + (v.playing ? v.position >> 32 : count - 1);
        bool fired = false;
        for (auto& [frame, event] : v.notes)
        {
            // The first occurrence of the frame after start, moved on by whole buffer lengths:
            // count 1000, start 700, frame 300 gives 1300. A frame equal to start also gets count
            // added, so it fires only after a full loop.
            const uint64_t next = frame > start ? frame : frame + ((start - frame) / count + 1) * count;
            if (next <= reached)
            {
                // Set runs under the mixer's mutex; the event takes its own mutex inside.
                event->Set();
                fired = true;
            }
        }
        return fired;
    }

    uint32_t m_rate;
    uint32_t m_period;
    bool m_pull;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::vector<std::unique_ptr<MixerVoice>> m_voices;
    std::vector<float> m_accum;
};

void AudioEvent::Set()
{
    // A Set with no waiter stays latched for the next Wait, and several Sets before a Wait count
    // as one.
    std::lock_guard lock(m_mutex);
    m_set = true;
    m_changed.notify_one();
}

bool AudioEvent::Wait(uint32_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wakeups; on time-out the flag is still false and nothing is
    // cleared.
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; }))
        return false;
    // Clearing on a successful wait is what makes the event auto-reset.
    m_set = false;
    return true;
}

AudioBuffer::AudioBuffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<MixerVoice> voice, uint32_t size)
    : m_mixer(std::move(mixer)), m_voice(voice.get()), m_size(size)
{
    // The pointer was taken before the move, so it still names the voice now held in the mixer's
    // list.
    m_mixer->Add(std::move(voice));
}

AudioBuffer::~AudioBuffer()
{
    m_mixer->Remove(m_voice);
}

uint8_t* AudioBuffer::Lock(uint32_t offset, uint32_t bytes)
{
    // Summing in 64 bits keeps a huge offset from wrapping: 0xFFFFFFF0 + 0x20 would otherwise wrap
    // to 0x10 and pass.
    if (bytes == 0 || uint64_t(offset) + bytes > m_size)
        return nullptr;
    // The caller writes into a separate copy, seeded with the current bytes, so the mixer keeps
    // playing the old bytes until Unlock puts the whole region in at once under the mixer's lock.
    PendingLock pending{offset, std::vector<uint8_t>(bytes)};
    m_mixer->With(m_voice,
                  [&](MixerVoice& v)
                  {
                      std::memcpy(pending.bytes.data(), v.data.data() + offset, bytes);
                      return 0;
                  });
    // m_lockMutex guards only the pending list; the voice's bytes stay under the mixer's mutex.
    std::lock_guard lock(m_lockMutex);
    m_locks.push_back(std::move(pending));
    // Reallocating m_locks moves the inner vectors, which keep their data pointers, so earlier
    // Lock results stay valid until their Unlock.
    return m_locks.back().bytes.data();
}

bool AudioBuffer::Unlock(uint8_t* locked)
{
    std::lock_guard lock(m_lockMutex);
    // Matched by the pointer Lock returned; an unknown or already unlocked pointer gives false and
    // changes nothing.
    auto it = std::find_if(m_locks.begin(), m_locks.end(),
                           [locked](const PendingLock& p) { return p.bytes.data() == locked; });
    if (it == m_locks.end())
        return false;
    m_mixer->With(m_voice,
                  [&](MixerVoice& v)
                  {
                      std::memcpy(v.data.data() + it->offset, it->bytes.data(), it->bytes.size());
                      // Committing the written bytes counts as the writer's answer to a pending
                      // notification.
                      m_mixer->Answered(v);
                      return 0;
                  });
    m_locks.erase(it);
    return true;
}

bool AudioBuffer::Play(bool looping)
{
    return m_mixer->With(m_voice,
                         [&](MixerVoice& v)
                         {
                             // Play does not rewind: a voice that ran to its end was reset to
                             // frame 0 by the mix, while one halted by Stop resumes where it was.
                             v.playing = true;
                             v.looping = looping;
                             return true;
                         });
}

bool AudioBuffer::Stop()
{
    return m_mixer->With(m_voice,
                         [&](MixerVoice& v)
                         {
                             // Stop keeps the position; it also counts as an answer, so a pull mix
                             // stops waiting for this voice.
                             v.playing = false;
                             m_mixer->Answered(v);
                             return true;
                         });
}

bool AudioBuffer::SetCurrentPosition(uint32_t offset)
{
    if (offset >= m_size)
        return false;
    return m_mixer->With(m_voice,
                         [&](MixerVoice& v)
                         {
                             // The byte offset rounds down to a whole frame and the fraction is
                             // dropped: blockAlign 4 and offset 10 give frame 2.
                             v.position = uint64_t(offset / v.format.blockAlign) << 32;
                             m_mixer->Answered(v);
                             return true;
                         });
}

uint32_t AudioBuffer::GetCurrentPosition() const
{
    // The result is the current frame's byte offset, always a multiple of blockAlign.
    return m_mixer->With(m_voice,
                         [](MixerVoice& v) { return uint32_t((v.position >> 32) * v.format.blockAlign); });
}

bool AudioBuffer::SetVolume(int32_t hundredthsDb)
{
    if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax)
        return false;
    return m_mixer->With(m_voice,
                         [&](MixerVoice& v)
                         {
                             v.volume = hundredthsDb;
                             v.UpdateGains();
                             return true;
                         });
}

bool AudioBuffer::SetPan(int32_t hundredthsDb)
{
    if (hundredthsDb < kPanLeft || hundredthsDb > kPanRight)
        return false;
    return m_mixer->With(m_voice,
                         [&](MixerVoice& v)
                         {
                             v.pan = hundredthsDb;
                             v.UpdateGains();
                             return true;
                         });
}

int32_t AudioBuffer::GetVolume() const
{
    return m_mixer->With(m_voice, [](MixerVoice& v) { return v.volume; });
}

int32_t AudioBuffer::GetPan() const
{
    return m_mixer->With(m_voice, [](MixerVoice& v) { return v.pan; });
}

uint32_t AudioBuffer::GetStatus() const
{
    return m_mixer->With(m_voice,
                         [](MixerVoice& v)
                         {
                             // A stopped voice reports 0 even when its loop flag is still set.
                             if (!v.playing)
                                 return 0u;
                             return uint32_t(kAudioPlaying) | (v.looping ? uint32_t(kAudioLooping) : 0u);
                         });
}

bool AudioBuffer::SetNotificationPositions(const std::vector<AudioNotification>& positions)
{
    return m_mixer->With(m_voice,
                         [&](MixerVoice& v)
                         {
                             // Buffers created without notifications refuse positions, leaving
                             // notes empty.
                             if (!v.notifications)
                                 return false;
                             std::vector<std::pair<uint64_t, AudioEvent*>> notes;
                             for (const AudioNotification& n : positions)
                             {
                                 // One bad entry rejects the whole list and leaves the old
                                 // positions in place.
                                 if (n.offset >= m_size || !n.event)
                                     return false;
                                 // Offsets within the same frame fall on the same frame number.
                                 notes.emplace_back(n.offset / v.format.blockAlign, n.event);
                             }
                             v.notes = std::move(notes);
                             // New positions also count as an answer, since the old ones no longer
                             // apply.
                             m_mixer->Answered(v);
                             return true;
                         });
}

namespace
{
// Read by the next Open; SetAudioOutput changes them.
AudioOutput g_output = AudioOutput::Device;
uint32_t g_pullRate = 44100;
// Guards g_pullMixer, since PullAudio can run on a different thread from Open and the destructor.
std::mutex g_pullMutex;
std::shared_ptr<Mixer> g_pullMixer;
// The open SDL device (0: none) and whether the game holds all sound still.
SDL_AudioDeviceID g_openDevice = 0;
// Atomic because PullAudio reads it from whichever thread pulls.
std::atomic<bool> g_outputPaused{false};

void SDLCALL FillPeriod(void* userdata, Uint8* stream, int length)
{
    // The stream is 16-bit stereo, 4 bytes a frame, so length / 4 is the frame count; the raw
    // mixer pointer stays valid because the device is closed before its mixer is released.
    static_cast<Mixer*>(userdata)->MixPeriod(reinterpret_cast<int16_t*>(stream), uint32_t(length) / 4);
}
} // namespace

void SetAudioOutput(AudioOutput output, uint32_t pullRate)
{
    g_output = output;
    // Out-of-range rates are pulled to the nearest bound: 4000 becomes 8000.
    g_pullRate = std::clamp(pullRate, 8000u, 192000u);
}

std::unique_ptr<AudioDevice> AudioDevice::Open()
{
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    if (g_output == AudioOutput::Pull)
    {
        // A pull mixer reports kPullSlice as its period.
        device->m_mixer = std::make_shared<Mixer>(g_pullRate, kPullSlice, true);
        std::lock_guard lock(g_pullMutex);
        // Only one pull mixer can be reached by PullAudio; opening another replaces it.
        g_pullMixer = device->m_mixer;
        return device;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    // The rate is unknown until SDL reports what it opened.
    device->m_mixer = std::make_shared<Mixer>(0, kPeriodFrames, false);
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kPeriodFrames;
    want.callback = FillPeriod;
    want.userdata = device->m_mixer.get();
    SDL_AudioSpec have{};
    // The mixer resamples every buffer itself, so the device may keep its own rate.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused: nothing mixes before the rate is known.
    device->m_mixer->SetFormat(uint32_t(have.freq), have.samples);
    device->m_sdlDevice = id;
    g_openDevice = id;
    // Applies a pause that PauseAudioOutput set before this device existed.
    SDL_PauseAudioDevice(id, g_outputPaused ? 1 : 0);
    return device;
}

AudioDevice::~AudioDevice()
{
    if (m_sdlDevice != 0)
    {
        // Cleared only when it still names this device.
        if (g_openDevice == m_sdlDevice)
            g_openDevice = 0;
        // Returns once the callback has finished for good.
        SDL_CloseAudioDevice(m_sdlDevice);
        // Each successful Open's SDL_InitSubSystem is matched by one SDL_QuitSubSystem here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    std::lock_guard lock(g_pullMutex);
    // Cleared only when it is still this device's mixer, so destroying an older Pull device leaves
    // a newer one reachable.
    if (g_pullMixer == m_mixer)
        g_pullMixer.reset();
}

std::unique_ptr<AudioBuffer> AudioDevice::CreateBuffer(uint32_t bytes, const PcmFormat& format,
                                                       bool notifications)
{
    // Only plain PCM whose blockAlign matches its channels and sample size is accepted, so
    // Sample's frame arithmetic holds.
    const bool pcm = format.formatTag == 1 && (format.channels == 1 || format.channels == 2) &&
                     (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                     format.blockAlign == format.channels * format.bitsPerSample / 8 &&
                     format.samplesPerSec >= kMinRate && format.samplesPerSec <= kMaxRate;
    // bytes >= blockAlign guarantees at least one frame, which MixVoice needs for its frame count
    // and index arithmetic.
    if (!pcm || bytes < format.blockAlign || bytes > kMaxBytes)
        return nullptr;
    auto voice = std::make_unique<MixerVoice>();
    voice->format = format;
    voice->frames = bytes / format.blockAlign;
    // Silence is 0x80 for unsigned 8-bit and 0 for 16-bit.
    voice->data.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
    voice->notifications = notifications;
    // Source frames per output frame in 32.32: 11025 Hz on a 44100 Hz output gives 0x40000000, a
    // quarter frame.
    voice->step = (uint64_t(format.samplesPerSec) << 32) / m_mixer->Rate();
    return std::unique_ptr<AudioBuffer>(new AudioBuffer(m_mixer, std::move(voice), bytes));
}

uint32_t AudioDevice::GetRate() const
{
    return m_mixer->Rate();
}

uint32_t AudioDevice::GetPeriodFrames() const
{
    return m_mixer->PeriodFrames();
}

bool PullAudio(int16_t* out, uint32_t frames)
{
    std::shared_ptr<Mixer> mixer;
    {
        std::lock_guard lock(g_pullMutex);
        // Holding a copy of the shared_ptr keeps the mixer alive through the pull even if its
        // device is destroyed meanwhile.
        mixer = g_pullMixer;
    }
    if (!mixer)
        return false;
    // While paused, the output is silence and no voice moves or waits for a writer.
    if (g_outputPaused)
    {
        std::fill(out, out + size_t(frames) * 2, int16_t(0));
        return true;
    }
    mixer->Pull(out, frames);
    return true;
}

void PauseAudioOutput(bool paused)
{
    g_outputPaused = paused;
    // A Pull device has no SDL device; only the flag applies to it.
    if (g_openDevice != 0)
        SDL_PauseAudioDevice(g_openDevice, paused ? 1 : 0);
}

void RaiseCurrentThreadPriority()
{
    // On Linux, getpriority and setpriority with PRIO_PROCESS and a thread id act on that one
    // thread.
    const pid_t thread = gettid();
    // getpriority can legitimately return -1, so errno alone tells a failure apart.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(thread));
    if (errno == 0)
        setpriority(PRIO_PROCESS, id_t(thread), nice - 1);
}
} // namespace platform
