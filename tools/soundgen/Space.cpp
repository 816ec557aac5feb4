// Reverb and delay.
#include "Space.h"

#include "Filters.h"

#include <algorithm>
#include <array>

namespace soundgen
{
namespace
{
// A feedback comb whose feedback path runs through a one-pole low-pass (m_store). Each call
// returns the sample written one buffer length earlier.
class Comb
{
public:
    explicit Comb(size_t size) : m_buffer(size, 0.0f) {}
    float Process(float x, float feedback, float damp)
    {
        float y = m_buffer[m_pos];
        // With damp 0 the stored value is the delayed sample itself; larger damp keeps more of the
        // old value, so high frequencies die faster on each pass.
        m_store = y * (1.0f - damp) + m_store * damp;
        m_buffer[m_pos] = x + m_store * feedback;
        if (++m_pos == m_buffer.size())
            m_pos = 0;
        return y;
    }

private:
    Mono m_buffer;
    size_t m_pos = 0;
    float m_store = 0.0f;
};

// An all-pass stage with a fixed coefficient of 0.5. It spreads echoes in time without changing
// the overall level.
class AllPass
{
public:
    explicit AllPass(size_t size) : m_buffer(size, 0.0f) {}
    float Process(float x)
    {
        float buffered = m_buffer[m_pos];
        float y = buffered - x;
        m_buffer[m_pos] = x + buffered * 0.5f;
        if (++m_pos == m_buffer.size())
            m_pos = 0;
        return y;
    }

private:
    Mono m_buffer;
    size_t m_pos = 0;
};

// The lengths are given in samples. kStereoSpread lengthens every right-channel line so the two
// sides decorrelate.
constexpr std::array<size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<size_t, 4> kAllPasses = {556, 441, 341, 225};
constexpr size_t kStereoSpread = 23;
} // namespace

Stereo Reverb(const Stereo& in, const ReverbParams& p)
{
    size_t n = in.Frames();
    Stereo out(n);
    // roomSize 0..1 maps to a comb feedback of 0.7..0.98; for example, 0.35 gives 0.798.
    float feedback = float(0.7 + 0.28 * std::clamp(p.roomSize, 0.0, 1.0));
    float damp = float(0.4 * std::clamp(p.damping, 0.0, 1.0));
    size_t pre = Samples(p.preDelay);
    for (int side = 0; side < 2; ++side)
    {
        size_t spread = side == 0 ? 0 : kStereoSpread;
        std::vector<Comb> combs;
        std::vector<AllPass> allPasses;
        for (size_t c : kCombs)
            combs.emplace_back(c + spread);
        for (size_t a : kAllPasses)
            allPasses.emplace_back(a + spread);
        Mono& dst = side == 0 ? out.left : out.right;
        for (size_t i = 0; i < n; ++i)
        {
            // Both channels feed the same delayed mono sum, scaled down so the eight summed combs
            // do not clip. Before `pre` samples have passed, the input is silence.
            float x = i >= pre ? 0.015f * (in.left[i - pre] + in.right[i - pre]) : 0.0f;
            float y = 0.0f;
            // The eight combs run in parallel and their sum then passes through the all-passes in
            // series.
            for (auto& c : combs)
                y += c.Process(x, feedback, damp);
            for (auto& a : allPasses)
                y = a.Process(y);
            dst[i] = y;
        }
    }
    // Narrow the image when asked.
    float w = float(std::clamp(p.width, 0.0, 1.0));
    for (size_t i = 0; i < n; ++i)
    {
        float l = out.left[i], r = out.right[i];
        // With w at 1 the image is unchanged; at 0 both channels carry only the mid signal.
        float mid = 0.5f * (l + r), side = 0.5f * (l - r) * w;
        out.left[i] = mid + side;
        out.right[i] = mid - side;
    }
    return out;
}

Stereo Delay(const Stereo& in, const DelayParams& p)
{
    size_t n = in.Frames();
    Stereo out(n);
    // The line is at least one sample long, so a zero or tiny p.seconds still gives a usable
    // buffer.
    size_t d = std::max<size_t>(1, Samples(p.seconds));
    Mono lineL(d, 0.0f), lineR(d, 0.0f);
    OnePole toneL, toneR;
    toneL.SetLowPass(p.toneHz);
    toneR.SetLowPass(p.toneHz);
    size_t pos = 0;
    float fb = float(p.feedback);
    for (size_t i = 0; i < n; ++i)
    {
        // Reading before writing makes the output exactly d samples late.
        float dl = lineL[pos], dr = lineR[pos];
        out.left[i] = dl;
        out.right[i] = dr;
        float inL = in.left[i], inR = in.right[i];
        if (p.pingPong)
        {
            // Mono input enters on the left and bounces across.
            lineL[pos] = 0.5f * (inL + inR) + fb * toneR.LowPass(dr);
            // The right line receives only what bounces over from the left.
            lineR[pos] = fb * toneL.LowPass(dl);
        }
        else
        {
            lineL[pos] = inL + fb * toneL.LowPass(dl);
            lineR[pos] = inR + fb * toneR.LowPass(dr);
        }
        if (++pos == d)
            pos = 0;
    }
    return out;
}

Mono WithReverb(const Mono& dry, const ReverbParams& params, float wet, double tailSeconds)
{
    // The tail samples stay zero, so the reverb keeps ringing after the dry sound ends.
    Stereo in(dry.size() + Samples(tailSeconds));
    std::copy(dry.begin(), dry.end(), in.left.begin());
    std::copy(dry.begin(), dry.end(), in.right.begin());
    Stereo verb = Reverb(in, params);
    Mono out(in.Frames());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = in.left[i] + wet * 0.5f * (verb.left[i] + verb.right[i]);
    // The fade-out is capped at 0.05 s and never longer than the appended tail.
    FadeEdges(out, 0.0, std::min(0.05, tailSeconds));
    return out;
}
} // namespace soundgen
