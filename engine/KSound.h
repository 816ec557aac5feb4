// Sound effects of one to nine voices and streamed Ogg Vorbis music with its refill thread, on
// the one audio device that all live KSound objects share.
#pragma once

#include "engine/platform/PlatformAudio.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

struct OggVorbis_File;

class KSound
{
public:
    static constexpr int kMaxVoices = 9;
    static constexpr uint32_t kRingBytes = 32768;
    static constexpr uint32_t kHalfBytes = kRingBytes / 2;

    KSound();
    virtual ~KSound();
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    // Decodes a whole WAV or Ogg Vorbis file (".ogg" anywhere in the name) into voiceCount
    // identical voices. loop is 1 to loop; the volume is kept as given.
    bool LoadSample(const char* fileName, int32_t volume, uint8_t loop, int16_t voiceCount);
    // Rewinds the next voice in turn and starts it.
    void Play();
    void Stop();
    bool IsPlaying();
    // 0 to 100.
    void SetVolume(int32_t volume);
    // -100 (left) to 100 (right); anything outside is taken as 100.
    void SetPan(int32_t pan);

    // Keeps the Ogg Vorbis file in memory for streaming through the ring.
    bool LoadStream(const char* fileName);
    // Starts or restarts the stream from its beginning.
    void PlayStream(uint8_t loop);

    // The voice the last Play used; 0 after a load.
    int32_t GetCurrentVoice() const { return m_currentVoice; }

private:
    void ReleaseVoices();
    void CloseDecoder();
    bool CreateVoice(int index, uint32_t bytes, const platform::PcmFormat& format, bool notifications);
    bool FillVoices(const uint8_t* pcm, uint32_t length);
    bool LoadWav(const char* path);
    bool LoadOggSample(const char* path);
    bool ReadFileImage(const char* path);
    void SilenceRing();

    // The decoder reads the file image through these, with the C library's stream rules.
    static size_t ReadImage(void* buffer, size_t size, size_t count, void* sound);
    static int SeekImage(void* sound, int64_t offset, int origin);
    static int CloseImage(void* sound);
    static long TellImage(void* sound);

    void StartRefillThread();
    void StopRefillThread();
    void RefillThread();
    void RefillHalf(int half);
    void StopAndRewindStream();

    int16_t m_voiceCount = 1;
    int32_t m_volume = 80;
    // Read by the refill thread while a stream plays.
    std::atomic<int32_t> m_loop{0};
    bool m_stream = false;
    int32_t m_currentVoice = 0;
    platform::PcmFormat m_format;
    platform::PcmFormat m_streamFormat;
    std::unique_ptr<OggVorbis_File> m_decoder;
    bool m_decoderOpen = false;
    std::unique_ptr<platform::AudioBuffer> m_voices[kMaxVoices];
    std::unique_ptr<platform::AudioEvent> m_eventA;
    std::unique_ptr<platform::AudioEvent> m_eventB;
    std::thread m_thread;
    // Shared with the refill thread.
    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_ended{false};
    std::vector<uint8_t> m_fileImage; // the file, then 1024 zero bytes
    uint32_t m_fileLength = 0;
    uint32_t m_readPosition = 0;
};
