// The hero's ten pictures, his animation table and the drawing of one frame. Loaded by the
// game controller's loading steps; drawn by the level and the mini-games.
#include "game/GHero.h"

#include "engine/KDiagnostics.h"
#include "game/GAssets.h"
#include "game/GGame.h"

#include <array>
#include <memory>

namespace
{
// Indexed like GHeroAnimationIndex, so picture i holds the frames of table row i; entry 5 is the
// second crouch picture.
constexpr std::array<const char*, kHeroAnimationCount> kPictureNames = {
    PictureFile("herowalk.tga"),  PictureFile("heropush.tga"),    PictureFile("herojump.tga"),
    PictureFile("heroclimb.tga"), PictureFile("herocrouch1.tga"), PictureFile("herocrouch2.tga"),
    PictureFile("heroslide.tga"), PictureFile("herodie.tga"),     PictureFile("heroidle.tga"),
    PictureFile("herowin.tga"),
};

// Each row gives frames, continues, columns, cell width and height, then the draw offset x and y.
// The crouch row continues into row 5, so crouch has 30 + 6 = 36 frames over two pictures.
constexpr std::array<GHeroAnimation, kHeroAnimationCount> kAnimations = {{
    {36, false, 6, 80, 102, 8, 11},  // walk
    {36, false, 5, 92, 100, 8, 12},  // push
    {26, false, 5, 96, 109, 0, 6},   // jump
    {26, false, 9, 53, 112, 25, 3},  // climb
    {30, true, 6, 85, 87, 8, 26},    // crouch
    {6, false, 3, 85, 87, 8, 26},    // crouch, second picture
    {1, false, 1, 74, 80, 8, 35},    // slide
    {43, false, 3, 176, 129, 8, 0},  // die
    {31, false, 15, 34, 105, 18, 8}, // idle
    {46, false, 6, 85, 110, 8, 5},   // win
}};

constexpr int32_t kPicturesPerGroup = 5;

// Empty until LoadHeroPictures fills a group; every GHero shares it, since the operations reading
// it are static.
std::array<std::unique_ptr<KGraphic>, kHeroAnimationCount> g_pictures;
} // namespace

void GHero::LoadHeroPictures(int32_t group)
{
    // Any other group number loads nothing.
    if (group != 0 && group != 1)
        return;
    // Group 1 runs i from 5 to 9, the second half of the table.
    for (int32_t i = group * kPicturesPerGroup; i < (group + 1) * kPicturesPerGroup; ++i)
    {
        std::unique_ptr<KGraphic>& picture = g_pictures[size_t(i)];
        // A picture already loaded is kept, so loading a group twice does not load it again.
        if (picture)
            continue;
        picture = GGame::Get()->LoadDataPicture(kPictureNames[size_t(i)], false);
        picture->SetTextureFilter(true);
    }
}

// After this, GetHeroPicture returns null until the pictures are loaded again.
void GHero::FreeHeroPictures()
{
    for (std::unique_ptr<KGraphic>& picture : g_pictures)
        picture.reset();
}

KGraphic* GHero::GetHeroPicture(int32_t index)
{
    K_ASSERT(index >= 0 && index < kHeroAnimationCount, __LINE__);
    return g_pictures[size_t(index)].get();
}

const GHeroAnimation& GHero::GetHeroAnimation(int32_t animation)
{
    K_ASSERT(animation >= 0 && animation < kHeroAnimationCount, __LINE__);
    return kAnimations[size_t(animation)];
}

void GHero::GetHeroFrameMetrics(int32_t animation, int32_t& offsetX, int32_t& offsetY, int32_t& cellWidth,
                                int32_t& cellHeight)
{
    // Only the cell size and draw offset are passed out; the frame count and columns are not.
    const GHeroAnimation& row = GetHeroAnimation(animation);
    offsetX = row.offsetX;
    offsetY = row.offsetY;
    cellWidth = row.cellWidth;
    cellHeight = row.cellHeight;
}

void GHero::DrawHeroFrame(int32_t animation, uint32_t frame, int16_t x, int16_t y, bool mirror)
{
    const GHeroAnimation& first = GetHeroAnimation(animation);
    uint32_t total = 0;
    // Sums the frames of the animation and of every row it continues into; for crouch this gives
    // 36.
    for (int32_t a = animation;; ++a)
    {
        const GHeroAnimation& row = GetHeroAnimation(a);
        total += uint32_t(row.frames);
        if (!row.continues)
            break;
    }
    // Wrapping accepts any frame number: crouch frame 40 becomes 4.
    uint32_t f = frame % total;
    int32_t a = animation;
    // Steps into continued rows: crouch frame 33 passes row 4's 30 frames and becomes frame 3 of
    // row 5.
    while (f >= uint32_t(GetHeroAnimation(a).frames))
    {
        K_ASSERT(GetHeroAnimation(a).continues, __LINE__);
        f -= uint32_t(GetHeroAnimation(a).frames);
        ++a;
    }
    const GHeroAnimation& row = GetHeroAnimation(a);
    KGraphic* picture = GetHeroPicture(a);
    K_ASSERT(picture != nullptr, __LINE__);
    // The cell size is the first row's; the continued rows share it.
    const float sourceX = float(f % uint32_t(row.columns) * uint32_t(row.cellWidth));
    const float sourceY = float(f / uint32_t(row.columns) * uint32_t(row.cellHeight));
    picture->BlitAlpha(sourceX, sourceY, sourceX + float(first.cellWidth), sourceY + float(first.cellHeight),
                       int16_t(x + first.offsetX), int16_t(y + first.offsetY), mirror, false);
}
