// KSound: effects decoded whole into their voices, music streamed through a 32768-byte ring by a
// refill thread, and the shared device with its volume and pan tables.
#include "engine/KSound.h"

#include "engine/KFile.h"
#include "engine/KMessages.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kImagePadding = 1024;
constexpr uint32_t kDecodeChunk = 16384;
constexpr uint32_t kWaitMs = 50;

std::unique_ptr<platform::AudioDevice> g_device;
int g_liveCount = 0;
// Hundredths of a decibel: volume 0 to 100, and pan -100 to 100 at index pan + 100.
int32_t g_volumeTable[101];
int32_t g_panTable[201];

void BuildTables()
{
    g_volumeTable[0] = platform::kVolumeMin;
    for (int e = 1; e <= 100; ++e)
    {
        const double db = (-100.0 * std::log(e / 100.0)) / std::log(0.92);
        g_volumeTable[e] = std::max(int32_t(std::trunc(db)), platform::kVolumeMin);
    }
    g_panTable[0] = platform::kPanLeft;
    for (int p = -99; p <= -1; ++p)
        g_panTable[p + 100] =
            int32_t(std::trunc((-100.0 * std::log((100 + p) / 100.0)) / std::log(0.954999)));
    g_panTable[100] = 0;
    for (int p = 1; p <= 99; ++p)
        g_panTable[p + 100] = -g_panTable[100 - p];
    g_panTable[200] = platform::kPanRight;
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

platform::PcmFormat StreamFormat(const vorbis_info& info)
{
    platform::PcmFormat format;
    format.formatTag = 1;
    format.channels = uint16_t(info.channels);
    format.samplesPerSec = uint32_t(info.rate);
    format.avgBytesPerSec = uint32_t(info.rate) * uint32_t(info.channels) * 2;
    format.blockAlign = uint16_t(info.channels * 2);
    format.bitsPerSample = 16;
    return format;
}

// The length of an Ogg file's sound start: whole pages whose checksums hold, of the first
// logical stream, numbered without a gap. The decoding libraries corrupt their own memory on
// some files past that (chained streams, pages out of order), so a file plays up to its first
// such fault, as a damaged stream does.
uint32_t CleanOggLength(const uint8_t* image, uint32_t length)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    uint32_t clean = 0;
    char* buffer = length <= uint32_t(INT32_MAX) ? ogg_sync_buffer(&sync, long(length)) : nullptr;
    if (buffer)
    {
        std::memcpy(buffer, image, length);
        ogg_sync_wrote(&sync, long(length));
        ogg_page page;
        bool first = true;
        int serial = 0;
        long next = 0;
        // A negative step is bytes that are no page: the fault ends the clean start too.
        for (long step; (step = ogg_sync_pageseek(&sync, &page)) > 0; clean += uint32_t(step), ++next)
        {
            if (first)
            {
                serial = ogg_page_serialno(&page);
                next = ogg_page_pageno(&page);
                first = false;
            }
            if (ogg_page_serialno(&page) != serial || ogg_page_pageno(&page) != next)
                break;
        }
    }
    ogg_sync_clear(&sync);
    return clean;
}
} // namespace

KSound::KSound() : m_decoder(std::make_unique<OggVorbis_File>())
{
    if (g_liveCount == 0)
        BuildTables();
    // No device: every buffer creation fails, so the game goes on without sound. A device that
    // was not ready for an earlier sound is tried again by every new one until it opens.
    if (!g_device)
        g_device = platform::AudioDevice::Open();
    ++g_liveCount;
}

KSound::~KSound()
{
    StopRefillThread();
    ReleaseVoices();
    CloseDecoder();
    m_fileImage.clear();
    if (--g_liveCount == 0)
        g_device.reset();
}

void KSound::ReleaseVoices()
{
    for (auto& voice : m_voices)
    {
        if (voice)
            voice->Stop();
        voice.reset();
    }
}

void KSound::CloseDecoder()
{
    if (m_decoderOpen)
        ov_clear(m_decoder.get());
    m_decoderOpen = false;
}

bool KSound::CreateVoice(int index, uint32_t bytes, const platform::PcmFormat& format, bool notifications)
{
    if (m_voices[index])
        m_voices[index]->Stop();
    m_voices[index].reset();
    if (!g_device)
        return false;
    // A new buffer is silent and at position 0.
    m_voices[index] = g_device->CreateBuffer(bytes, format, notifications);
    return m_voices[index] != nullptr;
}

bool KSound::FillVoices(const uint8_t* pcm, uint32_t length)
{
    for (int i = 0; i < m_voiceCount; ++i)
    {
        if (!CreateVoice(i, length, m_format, false))
            return false;
        uint8_t* bytes = m_voices[i]->Lock(0, length);
        if (!bytes)
            return false;
        std::memcpy(bytes, pcm, length);
        m_voices[i]->Unlock(bytes);
    }
    return true;
}

bool KSound::ReadFileImage(const char* path)
{
    m_fileImage.clear();
    m_fileLength = 0;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && uint64_t(length) <= UINT32_MAX - kImagePadding &&
         std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        // The zero bytes past the end keep the chunk scan's last reads inside the image.
        m_fileImage.assign(size_t(length) + kImagePadding, 0);
        ok = std::fread(m_fileImage.data(), 1, size_t(length), file) == size_t(length);
        m_fileLength = uint32_t(length);
    }
    std::fclose(file);
    if (!ok)
    {
        m_fileImage.clear();
        m_fileLength = 0;
    }
    return ok;
}

bool KSound::LoadSample(const char* fileName, int32_t volume, uint8_t loop, int16_t voiceCount)
{
    m_stream = false;
    m_currentVoice = 0;
    StopRefillThread();
    ReleaseVoices();
    CloseDecoder();
    m_fileImage.clear();
    m_fileLength = 0;

    m_loop = loop == 1 ? 1 : 0;
    m_volume = volume;
    m_voiceCount = std::clamp<int16_t>(voiceCount, 1, kMaxVoices);
    m_ready = true;

    const std::string path = GetDiskPath(fileName);
    // kept: any ".ogg" in the name, even in a folder's, means Ogg Vorbis.
    const bool ok = std::strstr(fileName, ".ogg") ? LoadOggSample(path.c_str()) : LoadWav(path.c_str());
    if (!ok)
    {
        ReleaseVoices();
        m_fileImage.clear();
        m_fileLength = 0;
        return false;
    }
    SetPan(0);
    return true;
}

bool KSound::LoadWav(const char* path)
{
    if (!ReadFileImage(path) || m_fileLength == 0)
        return false;
    const uint8_t* image = m_fileImage.data();
    const uint8_t* format = nullptr;
    const uint8_t* pcm = nullptr;
    uint32_t length = 0;
    // kept: a plain byte scan for the two tags, not a walk over the chunks.
    for (uint32_t i = 0; i + 6 <= m_fileLength; ++i)
    {
        if (!format && std::memcmp(image + i, "fmt ", 4) == 0)
            format = image + i + 8;
        if (std::memcmp(image + i, "data", 4) == 0)
        {
            if (!format)
                return false;
            pcm = image + i + 8;
            length = Read32(image + i + 4);
            break;
        }
    }
    if (!pcm || length == 0)
        return false;
    const uint32_t offset = uint32_t(pcm - image);
    const uint32_t present = m_fileLength > offset ? m_fileLength - offset : 0;
    length = std::min(length, present);
    if (length == 0)
        return false;
    m_format.formatTag = Read16(format);
    m_format.channels = Read16(format + 2);
    m_format.samplesPerSec = Read32(format + 4);
    m_format.avgBytesPerSec = Read32(format + 8);
    m_format.blockAlign = Read16(format + 12);
    m_format.bitsPerSample = Read16(format + 14);
    return FillVoices(pcm, length);
}

bool KSound::LoadOggSample(const char* path)
{
    if (!ReadFileImage(path))
        return false;
    m_fileLength = CleanOggLength(m_fileImage.data(), m_fileLength);
    m_readPosition = 0;
    OggVorbis_File decoder{};
    const ov_callbacks callbacks{ReadImage, SeekImage, CloseImage, TellImage};
    if (ov_open_callbacks(this, &decoder, nullptr, 0, callbacks) != 0)
        return false;
    const vorbis_info* info = ov_info(&decoder, -1);
    if (info)
        m_format = StreamFormat(*info);
    std::vector<uint8_t> pcm;
    std::vector<char> chunk(kDecodeChunk);
    int bitstream = 0;
    // A damaged stream plays up to its first fault.
    for (long got;
         info && (got = ov_read(&decoder, chunk.data(), int(chunk.size()), 0, 2, 1, &bitstream)) > 0;)
    {
        if (pcm.size() + size_t(got) > UINT32_MAX)
            break;
        pcm.insert(pcm.end(), chunk.data(), chunk.data() + got);
    }
    ov_clear(&decoder);
    // The decoded sound is all a sample keeps.
    m_fileImage.clear();
    m_fileLength = 0;
    if (!info || pcm.empty())
        return false;
    return FillVoices(pcm.data(), uint32_t(pcm.size()));
}

void KSound::Play()
{
    if (!m_voices[0])
        return;
    m_currentVoice = m_currentVoice + 1 >= m_voiceCount ? 0 : m_currentVoice + 1;
    platform::AudioBuffer* voice = m_voices[m_currentVoice].get();
    // A stream holds voice 0 only.
    if (!voice)
        return;
    voice->SetCurrentPosition(0);
    SetVolume(m_volume);
    voice->Play(m_loop != 0);
}

void KSound::Stop()
{
    for (auto& voice : m_voices)
        if (voice)
            voice->Stop();
}

bool KSound::IsPlaying()
{
    if (!m_ready || !m_voices[0])
        return false;
    for (int i = 0; i < m_voiceCount; ++i)
        if (m_voices[i] && (m_voices[i]->GetStatus() & (platform::kAudioPlaying | platform::kAudioLooping)))
            return true;
    return false;
}

void KSound::SetVolume(int32_t volume)
{
    m_volume = std::clamp(volume, 0, 100);
    const int32_t hundredthsDb = g_volumeTable[std::min(m_volume, 99)];
    for (int i = 0; i < m_voiceCount; ++i)
        if (m_voices[i])
            m_voices[i]->SetVolume(hundredthsDb);
}

void KSound::SetPan(int32_t pan)
{
    if (pan < -100 || pan > 100)
        pan = 100;
    // Pan -99 and 99 fall outside what the device takes and leave the pan as it was.
    const int32_t hundredthsDb = g_panTable[pan + 100];
    for (int i = 0; i < m_voiceCount; ++i)
        if (m_voices[i])
            m_voices[i]->SetPan(hundredthsDb);
}

size_t KSound::ReadImage(void* buffer, size_t size, size_t count, void* sound)
{
    KSound* self = static_cast<KSound*>(sound);
    if (size == 0)
        return 0;
    const size_t left = self->m_fileLength - self->m_readPosition;
    const size_t bytes = count > left / size ? left : size * count;
    std::memcpy(buffer, self->m_fileImage.data() + self->m_readPosition, bytes);
    self->m_readPosition += uint32_t(bytes);
    return bytes / size;
}

int KSound::SeekImage(void* sound, int64_t offset, int origin)
{
    KSound* self = static_cast<KSound*>(sound);
    int64_t position;
    if (origin == SEEK_SET)
        position = offset;
    else if (origin == SEEK_CUR)
        position = int64_t(self->m_readPosition) + offset;
    else if (origin == SEEK_END)
        position = int64_t(self->m_fileLength) + offset;
    else
        return -1;
    self->m_readPosition = uint32_t(std::clamp<int64_t>(position, 0, self->m_fileLength));
    return 0;
}

int KSound::CloseImage(void*)
{
    return 0;
}

long KSound::TellImage(void* sound)
{
    return long(static_cast<KSound*>(sound)->m_readPosition);
}

bool KSound::LoadStream(const char* fileName)
{
    m_stream = true;
    StopRefillThread();
    ReleaseVoices();
    CloseDecoder();
    m_fileImage.clear();
    m_fileLength = 0;

    if (!ReadFileImage(GetDiskPath(fileName).c_str()))
        return false;
    m_fileLength = CleanOggLength(m_fileImage.data(), m_fileLength);
    m_readPosition = 0;
    const ov_callbacks callbacks{ReadImage, SeekImage, CloseImage, TellImage};
    const bool opened = ov_open_callbacks(this, m_decoder.get(), nullptr, 0, callbacks) == 0;
    const vorbis_info* info = opened ? ov_info(m_decoder.get(), -1) : nullptr;
    if (!info)
    {
        if (opened)
            ov_clear(m_decoder.get());
        m_fileImage.clear();
        m_fileLength = 0;
        ShowMessage("error", "error could not detect ogg file");
        return false;
    }
    m_streamFormat = StreamFormat(*info);
    m_decoderOpen = true;
    m_readPosition = 0;
    if (!CreateVoice(0, kRingBytes, m_streamFormat, true))
    {
        CloseDecoder();
        m_fileImage.clear();
        m_fileLength = 0;
        return false;
    }
    ov_time_seek(m_decoder.get(), 0);
    m_ended = false;
    m_voices[0]->SetCurrentPosition(0);
    SetPan(0);
    return true;
}

void KSound::PlayStream(uint8_t loop)
{
    StopRefillThread();
    if (!m_voices[0])
        return;
    if (m_decoderOpen)
        ov_time_seek(m_decoder.get(), 0);
    m_voices[0]->Stop();
    m_voices[0]->SetCurrentPosition(0);
    // A restart begins on silence too, not on what the ring held from the last run.
    if (m_decoderOpen)
        SilenceRing();
    StartRefillThread();
    m_voices[0]->Play(true);
    m_ended = false;
    m_loop = loop;
    SetVolume(m_volume);
    m_stopRequest = false;
}

void KSound::SilenceRing()
{
    platform::AudioBuffer* voice = m_voices[0].get();
    if (uint8_t* bytes = voice->Lock(0, voice->Size()))
    {
        std::memset(bytes, 0, voice->Size());
        voice->Unlock(bytes);
    }
}

void KSound::StartRefillThread()
{
    m_thread = std::thread(&KSound::RefillThread, this);
    while (!m_ready)
        std::this_thread::yield();
}

void KSound::StopRefillThread()
{
    m_ready = false;
    m_stopRequest = true;
    if (m_voices[0])
    {
        m_voices[0]->Stop();
        m_voices[0]->SetCurrentPosition(0);
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_voices[0])
        m_voices[0]->SetNotificationPositions({});
    m_eventA.reset();
    m_eventB.reset();
}

void KSound::RefillThread()
{
    platform::RaiseCurrentThreadPriority();
    platform::AudioBuffer* voice = m_voices[0].get();
    m_eventA = std::make_unique<platform::AudioEvent>();
    m_eventB = std::make_unique<platform::AudioEvent>();
    if (!voice || !voice->SetNotificationPositions({{0, m_eventA.get()}, {kHalfBytes, m_eventB.get()}}))
    {
        m_ready = true;
        return;
    }
    m_stopRequest = false;
    m_ready = true;
    for (;;)
    {
        // Reaching offset 0 means the second half has just played, and 16384 the first.
        if (m_eventA->Wait(kWaitMs))
        {
            RefillHalf(1);
            std::this_thread::yield();
        }
        if (m_eventB->Wait(kWaitMs))
        {
            RefillHalf(0);
            std::this_thread::yield();
        }
        if (!m_voices[0] || m_stopRequest)
            return;
        std::this_thread::yield();
    }
}

void KSound::RefillHalf(int half)
{
    platform::AudioBuffer* voice = m_voices[0].get();
    uint8_t* bytes = voice->Lock(uint32_t(half) * kHalfBytes, kHalfBytes);
    if (!bytes)
        return;
    std::memset(bytes, 0, kHalfBytes);
    bool failed = false;
    if (!m_ended)
    {
        uint32_t filled = 0;
        int bitstream = 0;
        while (!m_stopRequest)
        {
            const long got = ov_read(m_decoder.get(), reinterpret_cast<char*>(bytes) + filled,
                                     int(kHalfBytes - filled), 0, 2, 1, &bitstream);
            if (got > 0)
            {
                filled += uint32_t(got);
                if (filled >= kHalfBytes)
                    break;
                continue;
            }
            failed = got < 0;
            if (m_loop)
            {
                // kept: the rest of this half stays silent; the next refill starts from the top.
                ov_time_seek(m_decoder.get(), 0);
            }
            else
            {
                // kept: a stream that runs out stops at once, the half now playing unheard.
                StopAndRewindStream();
                m_ended = true;
            }
            break;
        }
    }
    if (failed)
        std::memset(bytes, 0, kHalfBytes);
    voice->Unlock(bytes);
    if (m_ended)
        StopAndRewindStream();
}

void KSound::StopAndRewindStream()
{
    m_voices[0]->Stop();
    SilenceRing();
    ov_time_seek(m_decoder.get(), 0);
    m_voices[0]->SetCurrentPosition(0);
}
