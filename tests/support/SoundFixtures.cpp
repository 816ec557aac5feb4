// Test sound files: WAV writing by hand, Ogg Vorbis through libvorbisenc.
#include "support/SoundFixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
// Writes the low 16 bits, low byte first: 0x1234 gives 0x34 then 0x12. Higher bits are dropped.
void Put16(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v)
{
    // Little-endian 32 bits, written as two halves with the low half first.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void AppendPage(std::string& out, const ogg_page& page)
{
    // A page is its header followed by its body. Both belong to the stream state, so they are
    // copied before the next flush or pageout.
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}
} // namespace

std::string WavFormatChunk(int tag, int channels, int rate, int blockAlign, int bits)
{
    std::string fmt;
    Put16(fmt, uint32_t(tag));
    Put16(fmt, uint32_t(channels));
    Put32(fmt, uint32_t(rate));
    // The byte rate is rate * blockAlign: 44100 Hz stereo 16-bit has blockAlign 4 and gives
    // 176400.
    Put32(fmt, uint32_t(rate * blockAlign));
    Put16(fmt, uint32_t(blockAlign));
    Put16(fmt, uint32_t(bits));
    return WavChunk("fmt ", fmt, uint32_t(fmt.size()));
}

// The length is declared apart from the content, so a test can write a chunk whose length lies.
// Exactly four characters of tag are copied.
std::string WavChunk(const char* tag, const std::string& content, uint32_t declaredLength)
{
    std::string chunk(tag, 4);
    Put32(chunk, declaredLength);
    return chunk + content;
}

std::string MakeWav(int channels, int rate, const std::vector<int16_t>& samples, int bits)
{
    std::string pcm;
    for (int16_t s : samples)
    {
        // 8-bit WAV samples are unsigned: the high byte plus 128 maps -32768 to 0, 0 to 128 and
        // 32767 to 255.
        if (bits == 8)
            pcm += char(uint8_t((s >> 8) + 128));
        else
            Put16(pcm, uint16_t(s));
    }
    // blockAlign is channels * bits / 8; stereo 8-bit gives 2.
    const std::string body = WavFormatChunk(1, channels, rate, channels * bits / 8, bits) +
                             WavChunk("data", pcm, uint32_t(pcm.size()));
    std::string wav = "RIFF";
    // The RIFF size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size
    // field.
    Put32(wav, uint32_t(body.size() + 4));
    return wav + "WAVE" + body;
}

std::string EncodeOgg(int channels, int rate, const std::vector<int16_t>& samples)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing here puts the three header packets on pages of their own, before any audio packet.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    // A partial last frame is dropped: 5 samples in stereo make 2 frames.
    const size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool eos = false;
    while (!eos)
    {
        // Input goes in at most 1024 frames at a time: 2500 frames are sent as 1024, 1024, 452,
        // then 0.
        const size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0)
        {
            // Writing 0 frames marks the end of input. The loop goes on until a page with the
            // end-of-stream flag comes out, so the last packets are written too.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = float(samples[(done + i) * size_t(channels) + size_t(c)]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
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
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<int16_t> Sine(int channels, int rate, double hz, double seconds, double amplitude)
{
    // The frame count is truncated: 0.5 s at 44100 Hz gives 22050 frames, each holding the same
    // value on every channel.
    const size_t frames = size_t(seconds * rate);
    std::vector<int16_t> out;
    out.reserve(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
    {
        const auto v = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate)));
        for (int c = 0; c < channels; ++c)
            out.push_back(v);
    }
    return out;
}
