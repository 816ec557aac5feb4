// The health indicator in the screen's right corners (health block, lives icons and their
// animations) and the progress gauge that levels and mini-games draw in the top-left corner.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWindow.h"

#include <cstdint>
#include <memory>

class GHealth
{
public:
    // Loads "health.tga"; a missing picture ends the program.
    explicit GHealth(KWindow* display);
    ~GHealth();
    GHealth(const GHealth&) = delete;
    GHealth& operator=(const GHealth&) = delete;

    // visibility fades the health block, livesVisibility the lives row.
    void Draw(int32_t health, int32_t lives, bool frozen, float visibility, float tint,
              float livesVisibility = 1);

    // Set to 256 by the code that takes or gives a life; each unfrozen Draw counts down by 16.
    void StartLossAnimation() { m_lossCounter = kAnimationStart; }
    void StartGainAnimation() { m_gainCounter = kAnimationStart; }
    int32_t GetLossCounter() const { return m_lossCounter; }
    int32_t GetGainCounter() const { return m_gainCounter; }

    static constexpr int32_t kAnimationStart = 256;

private:
    KWindow* m_display;
    std::unique_ptr<KGraphic> m_picture;
    int32_t m_gainCounter = 0;
    int32_t m_lossCounter = 0;
};

// The progress gauge from "progressbar.tga": progress 0..1 (clamped) moves the marker, shift
// moves the whole gauge down, alpha fades it.
void DrawProgressGauge(KGraphic* picture, double progress, int32_t shift, float alpha);
