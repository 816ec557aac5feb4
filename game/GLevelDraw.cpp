// What the level draws around its actors: the camera and the looping, the three kinds of
// background, the tile layers, the emitters, the border, and the overlays (health display,
// progress display, win banner, jump hint). Called by GLevel's frame.
#include "game/GLevel.h"

#include "engine/KDiagnostics.h"
#include "game/GGame.h"
#include "game/GLevelGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kCameraHold = 236;  // the hero is held this far below the top of the view
constexpr int32_t kStripHeight = 510; // each parallax strip
constexpr int32_t kFarStripTop = 512;
constexpr float kOverlayStep = 0.0212f;

// A blit of an empty or upside-down source would draw a mirrored strip; it is skipped.
void BlitRows(KGraphic* picture, bool blended, float x2, float top, float bottom, int32_t dx, int32_t dy)
{
    if (bottom <= top)
        return;
    if (blended)
        picture->BlitAlpha(0, top, x2, bottom, int16_t(dx), int16_t(dy), false, false);
    else
        picture->Blit(0, top, x2, bottom, int16_t(dx), int16_t(dy), false, false);
}

// Positive modulo, for offsets that may be negative after a loop.
int32_t Wrap(int32_t value, int32_t period)
{
    const int32_t r = value % period;
    return r < 0 ? r + period : r;
}
} // namespace

void GLevel::UpdateCamera()
{
    const int32_t target = m_hero.motion.y + (m_hero.motion.animation == kHeroCrouch ? kTileSize : 0);
    const int32_t d = target - m_cameraY;
    if (d < kCameraHold)
        m_cameraY = std::max(m_cameraY - (m_cameraY - target + kCameraHold) / 8, 0);
    else if (d > kCameraHold)
        m_cameraY = std::min(m_cameraY + (d - kCameraHold) / 8,
                             m_map.layers[kBackLayer].height * kTileSize - kScreenHeight);

    // A looping level repeats its first rows after row L, so the jump back is not seen.
    const int32_t loop = m_map.loopRows * kTileSize;
    if (m_map.loopRows != 0 && m_cameraY >= loop)
    {
        m_cameraY -= loop;
        m_hero.motion.y -= loop;
        m_wheel.y -= loop;
        m_loopCount += 1;
        m_enemies.freezeTime = 0;
        PlaceDinosaurs();
    }
}

void GLevel::DrawBackground()
{
    KGraphic* picture = m_map.backgroundPicture.get();
    const int32_t w = int32_t(picture->GetWidth());
    const int32_t h = int32_t(picture->GetHeight());
    const int32_t c = m_cameraY;
    const int32_t o = c + m_loopCount * m_map.loopRows * kTileSize;
    if (m_map.options.tileBackground)
    {
        const int32_t f = Wrap(o, h);
        const int32_t e = h - f;
        for (const int32_t x : {kPlayfieldLeft, kPlayfieldLeft + w})
        {
            BlitRows(picture, true, float(w), float(f), float(h), x, 0);
            if (kScreenHeight - e <= h)
                BlitRows(picture, true, float(w), 0, float(kScreenHeight - e), x, e);
            else
            {
                BlitRows(picture, true, float(w), 0, float(h), x, e);
                BlitRows(picture, true, float(w), 0, float(kScreenHeight - e - h), x, e + h);
            }
        }
    }
    else if (m_map.options.parallax)
    {
        // The far strip at a third of the camera's speed, the near one at half.
        const int32_t f = Wrap(c / 3, kStripHeight);
        int32_t e = kStripHeight - f;
        const float farTop = float(kFarStripTop);
        const float farBottom = float(kFarStripTop + kStripHeight);
        BlitRows(picture, false, 768, farTop + float(f), farBottom, kPlayfieldLeft, 0);
        if (kScreenHeight - e <= kStripHeight)
            BlitRows(picture, false, 768, farTop, farTop + float(kScreenHeight - e), kPlayfieldLeft, e);
        else
        {
            BlitRows(picture, false, 768, farTop, farBottom, kPlayfieldLeft, e);
            BlitRows(picture, false, 768, farTop, farTop + float(90 - e), kPlayfieldLeft, e + kStripHeight);
        }
        const int32_t g = Wrap(c / 2, kStripHeight);
        e = kStripHeight - g;
        BlitRows(picture, true, 768, float(g), float(kStripHeight), kPlayfieldLeft, 0);
        if (kScreenHeight - e <= kStripHeight)
            BlitRows(picture, true, 768, 0, float(kScreenHeight - e), kPlayfieldLeft, e);
        else
        {
            BlitRows(picture, true, 768, 0, float(kStripHeight), kPlayfieldLeft, e);
            BlitRows(picture, true, 768, 0, float(90 - e), kPlayfieldLeft, e + kStripHeight);
        }
    }
    else
    {
        // The whole level's height maps onto the picture's height.
        const int32_t levelHeight =
            m_map.layers[kBackLayer].height * kTileSize * (m_map.loopRows != 0 ? 4 : 1);
        const int32_t m = h - kScreenHeight;
        // A level no taller than the view does not scroll (and would divide by zero).
        const int32_t f = levelHeight > kScreenHeight
                              ? std::min(int32_t(int64_t(m) * o / (levelHeight - kScreenHeight)), m)
                              : 0;
        const int32_t e = h - f;
        BlitRows(picture, true, 768, float(f), float(h), kPlayfieldLeft, 0);
        if (h < kScreenHeight - e)
        {
            BlitRows(picture, true, 768, 0, float(h), kPlayfieldLeft, e);
            BlitRows(picture, true, 768, 0, float(kScreenHeight - e - h), kPlayfieldLeft, e + h);
        }
        else
            BlitRows(picture, true, 768, 0, float(kScreenHeight - e), kPlayfieldLeft, e);
    }
}

void GLevel::DrawLayers(int32_t first, int32_t last)
{
    K_ASSERT(first <= last && last < m_map.layerCount, __LINE__);
    KGraphic* tiles = m_map.tilePicture.get();
    // One row above the view too, for tiles whose adjustment reaches down into it.
    const int32_t above = m_cameraY >= kTileSize ? kTileSize : 0;
    const int32_t firstRow = (m_cameraY - above) / kTileSize;
    const int32_t firstY = -(m_cameraY % kTileSize) - above;
    for (int32_t index = first; index <= last; ++index)
    {
        const GLevelLayer& layer = m_map.layers[size_t(index)];
        for (int32_t row = firstRow, y = firstY; y < kScreenHeight + kTileSize && row < layer.height;
             ++row, y += kTileSize)
            for (int32_t column = 0; column < kPlayfieldColumns; ++column)
            {
                // Twelve columns at the layer's own stride; a narrower layer is never read past its end.
                const size_t cell = size_t(row) * size_t(layer.width) + size_t(column);
                if (cell >= layer.draws.size())
                    break;
                const GTileDraw& draw = layer.draws[cell];
                if (draw.sourceX == -1)
                    continue;
                tiles->BlitAlpha(draw.sourceX, draw.sourceY, draw.sourceX + kTileSize,
                                 draw.sourceY + kTileSize, int16_t(kPlayfieldLeft + kTileSize * column),
                                 int16_t(y + draw.adjustment), false, false);
            }
    }
}

void GLevel::UpdateEmitters()
{
    for (KList<ParticleEmitter>* list : {&m_fireList, &m_waterList})
    {
        ParticleEmitter* emitter = list->GetHead();
        while (emitter)
        {
            ParticleEmitter* next = list->GetNext(emitter);
            emitter->Update(m_frameTime);
            emitter->Draw(m_cameraY);
            if (emitter->IsAllExpired())
            {
                list->Remove(emitter);
                delete emitter;
            }
            emitter = next;
        }
    }
}

void GLevel::DrawBorder()
{
    m_pictures.border->SetColorModulation(m_displays.fade, m_displays.fade, m_displays.fade, 1);
    for (int32_t y = -(m_cameraY % kTileSize); y < kScreenHeight; y += kTileSize)
    {
        m_pictures.border->Blit(0, 0, 16, 64, 0, int16_t(y), false, false);
        m_pictures.border->Blit(0, 0, 16, 64, 784, int16_t(y), true, false);
    }
}

void GLevel::UpdateHealthDisplay()
{
    const GHeroMotion& hero = m_hero.motion;
    const GHeroAnimation& cell = GHero::GetHeroAnimation(hero.animation);
    const int32_t left = hero.drawX + cell.offsetX + 4;
    const int32_t right = left + cell.cellWidth - 8;
    const int32_t top = hero.drawY + cell.offsetY - m_cameraY;
    const int32_t bottom = top + cell.cellHeight;
    // The display makes way while the hero is under it.
    if (right >= 624 && left <= 784 && bottom >= 16 && top <= 144)
        m_displays.healthAlpha = std::max(m_displays.healthAlpha - kOverlayStep, 0.0f);
    else
        m_displays.healthAlpha = std::min(m_displays.healthAlpha + kOverlayStep, 1.0f);
    // The lives row sits over the exit, where every level ends: it makes way for anyone there.
    if (IsAnyoneUnder(kLivesRowBox))
        m_displays.livesAlpha = std::max(m_displays.livesAlpha - kOverlayStep, 0.0f);
    else
        m_displays.livesAlpha = std::min(m_displays.livesAlpha + kOverlayStep, 1.0f);
    const GHero& status = *m_hero.status;
    m_displays.health->Draw(status.m_health, status.m_lives, m_displays.fadeDirection != 0,
                            m_displays.healthAlpha, m_displays.fade, m_displays.livesAlpha);
}

bool GLevel::IsAnyoneUnder(const GScreenBox& box) const
{
    auto overlaps = [&box](int32_t left, int32_t top, int32_t width, int32_t height)
    { return left + width > box.left && left < box.right && top + height > box.top && top < box.bottom; };
    const GHeroMotion& hero = m_hero.motion;
    const GHeroAnimation& cell = GHero::GetHeroAnimation(hero.animation);
    if (overlaps(hero.drawX + cell.offsetX + 4, hero.drawY + cell.offsetY - m_cameraY, cell.cellWidth - 8,
                 cell.cellHeight))
        return true;
    if (overlaps(m_wheel.x + kPlayfieldLeft, m_wheel.y - m_cameraY + 5, kTileSize, kTileSize))
        return true;
    for (const GDinosaur& dinosaur : m_enemies.dinosaurs)
    {
        // The small dinosaur's cell, or the triceratops' below its trimmed top.
        const bool small = dinosaur.type == 0;
        if (dinosaur.active &&
            overlaps(int32_t(dinosaur.x) + kPlayfieldLeft, dinosaur.y - m_cameraY + (small ? 8 : 1),
                     small ? 110 : 128, small ? 62 : 69))
            return true;
    }
    return false;
}

void GLevel::DrawProgressDisplay()
{
    // The box holds the hero's old test (his cell from x 16 to 250, y 16 to 110) and the gauge's
    // top edge, so the wheel and the dinosaurs move it aside as the hero does.
    if (IsAnyoneUnder(kProgressBox))
        m_displays.progressAlpha = std::max(m_displays.progressAlpha - kOverlayStep, 0.0f);
    else
        m_displays.progressAlpha = std::min(m_displays.progressAlpha + kOverlayStep, 1.0f);
    const int32_t slide = int32_t((1 - m_displays.progressAlpha) * -94);
    const double span = double(m_map.layers[kBackLayer].height * kTileSize - m_map.wheelStart.y - 128);
    const double progress = span != 0 ? double(m_wheel.y - m_map.wheelStart.y) / span : 0;
    DrawProgressGauge(GGame::Get()->GetProgressBarPicture(), progress, slide,
                      m_displays.progressAlpha * m_displays.fade);
}

void GLevel::StartWinBanner()
{
    GWinBanner& banner = m_displays.winBanner;
    banner.shown = true;
    banner.y = -m_pictures.win->GetHeight();
    banner.speed = 2;
    banner.bounceHeight = 0;
    banner.bounceAngle = 0;
}

void GLevel::DrawWinBanner()
{
    GWinBanner& banner = m_displays.winBanner;
    if (!banner.shown)
        return;
    const int32_t w = int32_t(m_pictures.win->GetWidth());
    const int32_t h = int32_t(m_pictures.win->GetHeight());
    const float target = float((kScreenHeight - h) / 2);
    int32_t bounce = 0;
    if (banner.bounceHeight == 0)
    {
        if (banner.y < target)
        {
            banner.y += float(int32_t(banner.speed));
            if (banner.speed < 20)
                banner.speed += 0.75f;
            if (banner.y >= target)
            {
                banner.y = target;
                banner.bounceAngle = 0;
                banner.bounceHeight = int32_t(banner.speed) + 20;
            }
        }
    }
    else
    {
        banner.bounceAngle += 7;
        bounce = int32_t(double(banner.bounceHeight) * SinDegrees(banner.bounceAngle));
        if (bounce < 0)
        {
            banner.bounceAngle = 0;
            banner.speed = 0;
            banner.bounceHeight = 0;
            bounce = 0;
        }
    }
    m_pictures.win->BlitAlphaRotateScale(0, 0, float(w), float(h), int16_t((800 - w) / 2),
                                         int16_t(int32_t(banner.y) - bounce), 0, 1, m_displays.fade, false,
                                         false);
}

void GLevel::DrawJumpHint()
{
    if (!m_map.options.jumpMessage)
        return;
    GJumpHint& hint = m_displays.jumpHint;
    hint.angle += 0.04f;
    if (hint.angle > 6.28f)
        hint.angle = 0;
    // The hint goes once the wheel has been moved.
    if (m_wheel.x != m_map.wheelStart.x || m_wheel.y != m_map.wheelStart.y)
        hint.alpha = hint.alpha <= 0.085f ? 0 : hint.alpha - 0.085f;
    if (hint.alpha == 0)
        return;
    GHero::GetHeroPicture(kHeroJump)->BlitAlphaRotateScale(
        179, 569, 328, 646, int16_t(m_map.wheelStart.x + 52),
        int16_t(m_map.wheelStart.y - 94 + int32_t(16 * std::cos(double(hint.angle))) - m_cameraY), 0, 1,
        hint.alpha, false, false);
}
