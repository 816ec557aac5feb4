// Buffer helpers shared by the voices, the effects and the music.
#include "Dsp.h"

#include <algorithm>

namespace soundgen
{
void MixInto(Mono& dst, const Mono& src, size_t offset, float gain)
{
    if (offset >= dst.size())
        return;
    // n stops the copy at dst's end. For example, dst of 100, offset 90 and src of 20 give n = 10,
    // and the last 10 source samples are dropped. An offset at or past the end returns before
    // this, so the subtraction cannot wrap.
    size_t n = std::min(src.size(), dst.size() - offset);
    for (size_t i = 0; i < n; ++i)
        dst[offset + i] += src[i] * gain;
}

void MixWrapped(Mono& dst, const Mono& src, size_t offset, float gain)
{
    if (dst.empty())
        return;
    // Reducing offset modulo the size lets an offset past the end start partway in. Because pos
    // wraps on every sample, a src longer than dst folds onto itself more than once.
    size_t pos = offset % dst.size();
    for (float s : src)
    {
        dst[pos] += s * gain;
        if (++pos == dst.size())
            pos = 0;
    }
}

void Scale(Mono& buffer, float gain)
{
    for (float& s : buffer)
        s *= gain;
}

float Peak(const Mono& buffer)
{
    float peak = 0.0f;
    for (float s : buffer)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

void FadeEdges(Mono& buffer, double fadeInSeconds, double fadeOutSeconds)
{
    size_t in = std::min(buffer.size(), Samples(fadeInSeconds));
    for (size_t i = 0; i < in; ++i)
        buffer[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
    size_t out = std::min(buffer.size(), Samples(fadeOutSeconds));
    for (size_t i = 0; i < out; ++i)
        buffer[buffer.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
}
} // namespace soundgen
