// Drawing the health indicator with its life animations, and the progress gauge's layout.
#include "game/GHealth.h"

#include "engine/KDiagnostics.h"
#include "game/GAssets.h"
#include "game/GGame.h"

#include <algorithm>
#include <array>

namespace
{
// Left edges of the three head icons in "health.tga", and the right edge of the last.
constexpr std::array<int32_t, 4> kIconEdges = {160, 188, 212, 240};
// Rows of the icons in the picture, and the row's place on screen; the first icon's left edge,
// 160, plus 528 is the row's x, 688.
constexpr float kIconTop = 60;
constexpr float kIconBottom = 98;
constexpr int16_t kIconRowX = 688;
constexpr int16_t kIconRowY = 526;
// Taken off a loss or gain counter on each Draw that is not frozen.
constexpr int32_t kAnimationStep = 16;

// Draws one icon at left + 528, where the row puts it: icon 1 lands at 716, 28 pixels right of the
// row's start.
void DrawIcon(KGraphic* picture, int32_t index, float zoom, float alpha)
{
    const int32_t left = kIconEdges[size_t(index)];
    picture->BlitAlphaRotateScale(float(left), kIconTop, float(kIconEdges[size_t(index) + 1]), kIconBottom,
                                  int16_t(left + 528), kIconRowY, 0, zoom, alpha, false, false);
}
} // namespace

// Loads its picture through GGame::Get(), so the controller must exist before the indicator is
// made.
GHealth::GHealth(KWindow* display)
    : m_display(display), m_picture(GGame::Get()->LoadDataPicture(PictureFile("health.tga"), false))
{
}

GHealth::~GHealth() = default;

void GHealth::Draw(int32_t health, int32_t lives, bool frozen, float visibility, float tint,
                   float livesVisibility)
{
    KGraphic* picture = m_picture.get();
    picture->SetColorModulation(tint, tint, tint, 1);

    // As visibility falls to 0 the panel slides up by as much as 128 pixels and fades.
    const float slide = (1 - visibility) * 128;
    picture->BlitAlphaRotateScale(0, 0, 160, 128, 624, int16_t(int32_t(16 - slide)), 0, 1, visibility, false,
                                  false);
    if (health < 256)
    {
        // The shading strip grows as health falls and is kept even: health 0 gives 62, 128 gives
        // 34, 255 gives 6; at 256 or more none is drawn.
        int32_t cover = (256 - health) * 55 / 256 + 7;
        cover &= ~1;
        picture->BlitAlphaRotateScale(0, 162, 160, float(162 + cover), 624, int16_t(int32_t(48 - slide)), 0,
                                      1, 0.6f * visibility, false, false);
    }

    // While frozen a life being lost still shows in the row; during a gain the new life stays out
    // of the row until its icon has grown.
    int32_t shown = lives;
    if (m_lossCounter > 0 && frozen)
        shown = lives + 1;
    else if (m_gainCounter > 0)
        shown = lives - 1;
    // The picture holds three icons; more would read past the icon table.
    K_ASSERT(shown <= 3, __LINE__);
    // One blit from x 160 to the edge after the last shown icon draws them all: two lives span 160
    // to 212.
    if (shown > 0)
        picture->BlitAlphaRotateScale(160, kIconTop, float(kIconEdges[size_t(shown)]), kIconBottom, kIconRowX,
                                      kIconRowY, 0, 1, livesVisibility, false, false);

    if (m_lossCounter > 0 && !frozen)
    {
        K_ASSERT(shown < 3, 92);
        m_lossCounter -= kAnimationStep;
        // The lost icon shrinks and fades as its counter falls by 16 a call, at zoom counter /
        // 128.
        DrawIcon(picture, shown, float(m_lossCounter) / 128, float(m_lossCounter) / 256 * livesVisibility);
    }
    if (m_gainCounter > 0 && !frozen)
    {
        // The icon drawn is number shown + 1, so three already shown leaves none to grow.
        K_ASSERT(shown >= 0 && shown < 3, 104);
        m_gainCounter -= kAnimationStep;
        const int32_t grown = kAnimationStart - m_gainCounter;
        // The gained icon grows from the counter's distance to kAnimationStart, so it grows as
        // fast as a lost one shrinks.
        DrawIcon(picture, shown, float(grown) / 128, float(grown) / 256 * livesVisibility);
    }

    // The piece under the icon row, shown with the lives.
    picture->BlitAlphaRotateScale(160, 98, 256, 128, 688, 564, 0, 1, livesVisibility, false, false);
}

// Progress is clamped to 0..1 and moves the marker across 158 pixels: 0.5 puts it at x 124. shift
// moves every piece down.
void DrawProgressGauge(KGraphic* picture, double progress, int32_t shift, float alpha)
{
    progress = std::clamp(progress, 0.0, 1.0);
    picture->BlitAlphaRotateScale(22, 0, 256, 46, 16, int16_t(10 + shift), 0, 1, alpha, false, false);
    picture->BlitAlphaRotateScale(32, 46, 256, 84, 26, int16_t(56 + shift), 0, 1, alpha, false, false);
    picture->BlitAlphaRotateScale(4, 53, 32, 80, int16_t(45 + int32_t(158 * progress)), int16_t(43 + shift),
                                  0, 1, alpha, false, false);
}
