// Vorbis encoding and decoding, WAV writing, and writing files without leaving half-written ones.
#include "Encode.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace soundgen
{
namespace
{
void AppendPage(Bytes& out, const ogg_page& page)
{
    // A page is written as its header immediately followed by its body, which is the byte layout
    // an Ogg reader expects.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Put16 and Put32 write least significant byte first, the little-endian order of WAV fields.
void Put16(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t((v >> (8 * i)) & 0xff));
}

void PutTag(Bytes& out, const char* tag)
{
    // Exactly four bytes are copied and no terminator, so tag must hold at least four characters.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

struct MemoryImage
{
    const Bytes* bytes;
    size_t pos;
};

size_t ReadMemory(void* ptr, size_t size, size_t count, void* source)
{
    auto* m = static_cast<MemoryImage*>(source);
    // The copy is capped at the bytes left after pos, and the count returned is in whole items of
    // size. At the end of the image it returns 0, which libvorbisfile reads as end of input. This
    // relies on pos never passing the image size, which SeekMemory's clamp keeps.
    size_t want = size * count;
    size_t n = std::min(want, m->bytes->size() - m->pos);
    std::memcpy(ptr, m->bytes->data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* m = static_cast<MemoryImage*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(m->pos)
                                            : ogg_int64_t(m->bytes->size());
    // Any seek target is clamped into [0, size] and reported as success, so a seek before the
    // start lands at 0 rather than failing.
    ogg_int64_t pos = std::clamp<ogg_int64_t>(base + offset, 0, ogg_int64_t(m->bytes->size()));
    m->pos = size_t(pos);
    return 0;
}

long TellMemory(void* source)
{
    return long(static_cast<MemoryImage*>(source)->pos);
}
} // namespace

// On a failed VBR setup an empty buffer is returned, so callers must treat empty output as
// failure. Every channel is read for channels[0]'s frame count.
Bytes EncodeVorbis(const std::vector<const Mono*>& channels, float quality, uint32_t serial)
{
    Bytes out;
    int count = int(channels.size());
    size_t frames = channels.empty() ? 0 : channels[0]->size();

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, count, kSampleRate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, int(serial));

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // The headers get pages of their own, so audio starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    constexpr size_t kChunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos)
    {
        // Frames go in chunks of at most 4096. For 10000 frames the chunks are 4096, 4096 and
        // 1808, then n = 0, which writes 0 to mark end of stream. The loop keeps draining until a
        // page flagged end-of-stream comes out.
        size_t n = std::min(kChunk, frames - done);
        if (n == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (int c = 0; c < count; ++c)
                std::memcpy(buffer[c], channels[size_t(c)]->data() + done, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        // Each round drains every ready block into packets and every full page into out, so pages
        // appear in stream order.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }
    // State is released in the reverse order of its setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Bytes EncodeWav16(const std::vector<const Mono*>& channels)
{
    uint16_t count = uint16_t(channels.size());
    size_t frames = channels.empty() ? 0 : channels[0]->size();
    // For one channel of 44100 frames this gives 88200 bytes. The RIFF size written next, 36 +
    // dataBytes, is the file length minus the 8 bytes of "RIFF" and the size field itself.
    uint32_t dataBytes = uint32_t(frames * count * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, count);
    Put32(out, kSampleRate);
    // The byte rate is rate × channels × 2, and the block align that follows is one frame of all
    // channels at 2 bytes each.
    Put32(out, uint32_t(kSampleRate) * count * 2);
    Put16(out, uint16_t(count * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (size_t i = 0; i < frames; ++i)
        for (const Mono* ch : channels)
        {
            // Samples are interleaved frame by frame. Clamping before scaling by 32767 maps full
            // scale to ±32767, so +1.0 cannot overflow int16.
            long v = std::lround(std::clamp((*ch)[i], -1.0f, 1.0f) * 32767.0f);
            Put16(out, uint16_t(int16_t(v)));
        }
    return out;
}

bool DecodeVorbis(const Bytes& image, std::vector<Mono>& channels, int& rate)
{
    MemoryImage source{&image, 0};
    // No close callback is given because the caller owns the bytes. source lives on this stack
    // frame and outlives file until each ov_clear.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
        return false;
    vorbis_info* info = ov_info(&file, -1);
    if (!info)
    {
        ov_clear(&file);
        return false;
    }
    rate = int(info->rate);
    // The channel count comes from the stream. Each read appends up to 4096 frames to every
    // channel; a negative return fails the whole decode and 0 ends it.
    channels.assign(size_t(info->channels), Mono());
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0)
        {
            ov_clear(&file);
            return false;
        }
        if (n == 0)
            break;
        for (size_t c = 0; c < channels.size(); ++c)
            channels[c].insert(channels[c].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&file);
    return true;
}

bool WriteFileAtomically(const std::string& path, const Bytes& bytes)
{
    // Bytes go to path + ".part" and are renamed over path only if every byte was written and the
    // close succeeded. The close runs even after a short write, and on any failure the partial
    // file is removed.
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
} // namespace soundgen
