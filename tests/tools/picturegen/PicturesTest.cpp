// The generated pictures, read back from the build's staging folder: sizes and formats, cells
// with something in them and nothing spilling between them, cycles that close, and feet, centres
// and openings where the game's drawing code expects them.
#include "PictureFile.h"
#include "game/GAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string_view>

namespace
{
// The pixel size LoadImage must report for one staged picture.
struct Size
{
    const char* name;
    int width, height;
};

// This is also the list that every picture asset of the game must appear in.
const Size kSizes[] = {
    {"font.tga", 512, 512},
    {"loadingbg.jpg", 800, 600},
    {"loadingground.tga", 321, 104},
    {"loadinganim.tga", 512, 350},
    {"wheel.tga", 330, 132},
    {"menulogo.tga", 500, 250},
    {"menubuttonbg.tga", 240, 360},
    {"progressbar.tga", 256, 84},
    {"slider.tga", 30, 170},
    {"begin.jpg", 800, 600},
    {"gameover.tga", 800, 600},
    {"gameotxt.tga", 560, 150},
    {"wingamebg.tga", 800, 600},
    {"wingametxt.tga", 600, 150},
    {"health.tga", 256, 224},
    {"winlevel.tga", 440, 140},
    {"herowalk.tga", 480, 612},
    {"heropush.tga", 460, 800},
    {"herojump.tga", 480, 654},
    {"heroclimb.tga", 477, 336},
    {"herocrouch1.tga", 510, 435},
    {"herocrouch2.tga", 255, 174},
    {"heroslide.tga", 74, 80},
    {"herodie.tga", 528, 1935},
    {"heroidle.tga", 510, 315},
    {"herowin.tga", 510, 880},
    {"border.tga", 16, 64},
    {"bonus.tga", 448, 64},
    {"fire.tga", 64, 64},
    {"geyser.tga", 64, 64},
    {"light.tga", 256, 256},
    {"aciddrop.tga", 13, 15},
    {"aciddrip.tga", 240, 123},
    {"acidsplash.tga", 64, 48},
    {"spider.tga", 492, 480},
    {"plant.tga", 128, 128},
    {"fly.tga", 64, 48},
    {"dino1.tga", 440, 496},
    {"trice1.tga", 512, 480},
    {"trice2.tga", 512, 384},
    {"tiles1.tga", 512, 1024},
    {"tiles2.tga", 512, 1024},
    {"tiles3.tga", 512, 1024},
    {"bg1parallax.tga", 768, 1022},
    {"bg2parallax.tga", 768, 1022},
    {"bg3parallax.tga", 768, 1022},
    {"bg1tiled.jpg", 384, 512},
    {"bg2tiled.jpg", 384, 512},
    {"bg3tiled.jpg", 384, 512},
    {"bg1scroll.jpg", 768, 1536},
    {"bg2scroll.jpg", 768, 1536},
    {"bg3scroll.jpg", 768, 1536},
    {"jhground.png", 128, 128},
    {"jhsky.tga", 800, 600},
    {"banana.tga", 64, 32},
    {"minigamebg2.tga", 1024, 600},
    {"debris.tga", 128, 128},
    {"ptero1.tga", 488, 340},
    {"ptero2.tga", 488, 340},
    {"fond2.tga", 512, 512},
    {"elevator.tga", 200, 260},
    {"mmgrass.tga", 64, 64},
};

// Frames laid out in rows of cells, as the game cuts them.
struct Sheet
{
    const char* name;
    // Cell size, cells per row, and frames in use; fly has 3 frames in 2 columns, so a sheet's
    // last row can be partly empty.
    int cellW, cellH, columns, frames;
    // The step between cell origins when it differs from the cell size, and the first cell's
    // corner; zero means no gap and no offset.
    int pitchX = 0, pitchY = 0, x0 = 0, y0 = 0;
    const char* openEdges = ""; // edges a frame may touch on purpose: t(op), b(ottom)

    // Frames run left to right, then down. herowalk frame 7 gives (7 % 6) * 80 = 80 and (7 / 6) *
    // 102 = 102, so {80, 102, 160, 204}. wheel frame 6, with pitch 66 and origin 1, gives {67, 67,
    // 131, 131}.
    Box Cell(int i) const
    {
        const int px = pitchX ? pitchX : cellW, py = pitchY ? pitchY : cellH;
        const int x = x0 + (i % columns) * px, y = y0 + (i / columns) * py;
        return {x, y, x + cellW, y + cellH};
    }
};

// Every frame cell must be drawn, and every visible pixel must lie in a cell or in one of the
// picture's kParts boxes.
const Sheet kSheets[] = {
    {"herowalk.tga", 80, 102, 6, 36},
    {"heropush.tga", 92, 100, 5, 36},
    {"herojump.tga", 96, 109, 5, 26},
    {"heroclimb.tga", 53, 112, 9, 26},
    {"herocrouch1.tga", 85, 87, 6, 30},
    {"herocrouch2.tga", 85, 87, 3, 6},
    {"heroslide.tga", 74, 80, 1, 1},
    {"herodie.tga", 176, 129, 3, 43},
    {"heroidle.tga", 34, 105, 15, 31},
    {"herowin.tga", 85, 110, 6, 46},
    {"loadinganim.tga", 64, 70, 8, 36},
    {"wheel.tga", 64, 64, 5, 10, 66, 66, 1, 1},
    {"aciddrip.tga", 60, 41, 4, 9, 0, 0, 0, 0, "t"},
    {"acidsplash.tga", 32, 16, 2, 5, 0, 0, 0, 0, "b"},
    {"spider.tga", 123, 96, 4, 20},
    {"fly.tga", 32, 24, 2, 3},
    {"dino1.tga", 110, 62, 4, 31},
    {"trice1.tga", 128, 96, 4, 20},
    {"trice2.tga", 128, 96, 4, 15},
    {"ptero1.tga", 122, 170, 4, 8},
    {"ptero2.tga", 122, 170, 4, 7},
    {"menubuttonbg.tga", 240, 72, 1, 5},
    {"slider.tga", 30, 34, 1, 5},
    {"bonus.tga", 64, 64, 6, 6},
};

// Named parts of pictures that are not cut into even cells.
struct Part
{
    const char* name;
    Box box;
};

// A box here joins its picture's cells in the stray check when the picture is also in kSheets.
const Part kParts[] = {
    {"loadinganim.tga", {270, 297, 306, 333}}, {"herojump.tga", {179, 569, 328, 646}},
    {"bonus.tga", {423, 9, 439, 25}},          {"plant.tga", {0, 0, 103, 128}},
    {"plant.tga", {104, 113, 126, 121}},       {"banana.tga", {0, 0, 26, 30}},
    {"banana.tga", {39, 9, 55, 25}},           {"debris.tga", {0, 0, 64, 64}},
    {"debris.tga", {64, 0, 128, 64}},          {"debris.tga", {0, 64, 64, 128}},
    {"debris.tga", {64, 64, 128, 128}},        {"elevator.tga", {0, 0, 195, 195}},
    {"elevator.tga", {95, 195, 103, 259}},     {"progressbar.tga", {22, 0, 256, 46}},
    {"progressbar.tga", {32, 46, 256, 84}},    {"progressbar.tga", {4, 53, 32, 80}},
    {"health.tga", {0, 0, 160, 128}},          {"health.tga", {0, 162, 160, 224}},
    {"health.tga", {160, 60, 188, 98}},        {"health.tga", {188, 60, 212, 98}},
    {"health.tga", {212, 60, 240, 98}},        {"health.tga", {160, 98, 256, 128}},
    {"loadingground.tga", {0, 0, 321, 52}},    {"loadingground.tga", {0, 52, 321, 104}},
};

bool Inside(int x, int y, const Box& b)
{
    return x >= b.x1 && x < b.x2 && y >= b.y1 && y < b.y2;
}

// Visible pixels of the picture that no listed box holds.
int StrayPixels(const Image& img, const std::vector<Box>& boxes)
{
    // Alpha above 8 counts here, a lower bar than elsewhere, so faint spill outside the boxes is
    // caught as well.
    int stray = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.Alpha(x, y) > 8 &&
                std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) { return Inside(x, y, b); }))
                ++stray;
    return stray;
}

// Lowest row holding a solid pixel, plus one: the row the figure stands on.
int FloorRow(const Image& img, const Box& cell)
{
    // The result is relative to the cell's top, or -1 for an empty cell, and the 128 bar keeps
    // faint pixels from lowering it. Lowest solid row 195 in a cell at y 102 gives 196 - 102 = 94.
    const Box b = VisibleBounds(img, cell, 128);
    return b.x1 < 0 ? -1 : b.y2 - cell.y1;
}
} // namespace

// A picture that fails to load stops the test, since its size would mean nothing.
TEST(GeneratedPictures, HaveTheSizesAndFormatsTheGameReads)
{
    for (const Size& s : kSizes)
    {
        const Image& img = Picture(s.name);
        ASSERT_TRUE(img.error.empty()) << s.name << ": " << img.error;
        EXPECT_EQ(img.width, s.width) << s.name;
        EXPECT_EQ(img.height, s.height) << s.name;
    }
    // Every picture of the game's list has its size checked here.
    for (const GAsset& asset : kAssets)
    {
        // A new picture in the game's asset list without a size in kSizes fails here.
        if (asset.kind != kAssetPicture)
            continue;
        const auto sized = [&](const Size& s) { return std::string_view(s.name) == asset.name; };
        EXPECT_TRUE(std::any_of(std::begin(kSizes), std::end(kSizes), sized)) << asset.name;
    }
}

TEST(GeneratedPictures, EveryAnimationCellIsDrawnAndStaysInsideItsCell)
{
    for (const Sheet& s : kSheets)
    {
        const Image& img = Picture(s.name);
        ASSERT_TRUE(img.error.empty()) << s.name;
        std::vector<Box> cells;
        for (int i = 0; i < s.frames; ++i)
        {
            const Box c = s.Cell(i);
            cells.push_back(c);
            // Each frame needs more than 40 pixels with alpha above 32.
            EXPECT_GT(CountVisible(img, c), 40) << s.name << " frame " << i << " is empty";
            // A figure cut by its cell's edge would run on into the neighbour's cell.
            // The drip hangs from the ceiling at its top row; the splash lies on the floor.
            const std::string open = s.openEdges;
            // ring counts the border pixels looked at and edge the solid ones among them. The
            // comma keeps ++ring in each if's statement, so an open edge adds to neither; side
            // columns are always checked. herowalk's 80 x 102 cell gives ring 364, allowing 364 /
            // 25 = 14 solid border pixels.
            int edge = 0, ring = 0;
            for (int x = c.x1; x < c.x2; ++x)
            {
                if (open.find('t') == std::string::npos)
                    edge += img.Alpha(x, c.y1) > 128, ++ring;
                if (open.find('b') == std::string::npos)
                    edge += img.Alpha(x, c.y2 - 1) > 128, ++ring;
            }
            for (int y = c.y1; y < c.y2; ++y)
                for (int x : {c.x1, c.x2 - 1})
                    edge += img.Alpha(x, y) > 128, ++ring;
            EXPECT_LE(edge, ring / 25) << s.name << " frame " << i << " touches its cell's edge";
        }
        // Parts listed for the same picture, such as loadinganim's and bonus's, count as covered
        // area too.
        for (const Part& p : kParts)
            if (std::string(p.name) == s.name)
                cells.push_back(p.box);
        EXPECT_EQ(StrayPixels(img, cells), 0) << s.name << " has pixels outside its cells";
    }
}

TEST(GeneratedPictures, NamedPartsAreDrawnAndNothingLiesOutsideThem)
{
    // Boxes are gathered per picture, so each listed picture is checked against all of its parts
    // together.
    std::map<std::string, std::vector<Box>> byPicture;
    for (const Part& p : kParts)
    {
        const Image& img = Picture(p.name);
        ASSERT_TRUE(img.error.empty()) << p.name;
        EXPECT_GT(CountVisible(img, p.box), 10) << p.name << " part at " << p.box.x1 << "," << p.box.y1;
        byPicture[p.name].push_back(p.box);
    }
    // These six are checked for strays against their parts alone; herojump, loadinganim and bonus
    // get that check in the cell test, together with their cells.
    for (const char* name :
         {"plant.tga", "banana.tga", "debris.tga", "elevator.tga", "progressbar.tga", "health.tga"})
        EXPECT_EQ(StrayPixels(Picture(name), byPicture[name]), 0) << name;
}

TEST(GeneratedPictures, FontGlyphsFillTheirCellsOnly)
{
    struct Glyph
    {
        char c;
        Box cell; // inclusive corners turned exclusive
    };
    const std::vector<Glyph> glyphs = {
        {' ', {0, 68, 31, 71}},      {'A', {7, 6, 40, 61}},       {'J', {471, 6, 493, 75}},
        {'K', {8, 83, 49, 137}},     {'Q', {350, 83, 386, 139}},  {'W', {177, 148, 221, 202}},
        {',', {461, 148, 474, 204}}, {'g', {314, 211, 344, 277}}, {'i', {422, 211, 440, 258}},
        {'m', {119, 283, 160, 332}}, {'y', {288, 346, 318, 402}}, {'?', {472, 346, 494, 396}},
        {'1', {65, 410, 86, 458}},   {'8', {439, 410, 464, 456}},
    };
    const Image& font = Picture("font.tga");
    ASSERT_TRUE(font.error.empty());
    for (const Glyph& g : glyphs)
    {
        if (g.c == ' ')
        {
            // With threshold 0, any alpha above zero inside the space's cell fails.
            EXPECT_EQ(CountVisible(font, g.cell, 0), 0) << "the space is drawn";
        }
        else
        {
            EXPECT_GT(CountVisible(font, g.cell), 60) << "glyph " << g.c;
        }
    }
    // Light letters with a dark outline: the glyph's middle is light, its rim dark.
    const Box a = VisibleBounds(font, glyphs[1].cell, 200);
    // glyphs[1] is 'A'; x1 stays -1 if none of its pixels is above 200.
    ASSERT_GE(a.x1, 0);
    int light = 0, dark = 0;
    for (int y = a.y1; y < a.y2; ++y)
        for (int x = a.x1; x < a.x2; ++x)
            if (font.Alpha(x, y) > 200)
            {
                const uint8_t* p = font.At(x, y);
                // Among solid pixels, a channel sum over 500 (mean above 166) counts as light and
                // under 150 (mean below 50) as dark. Each kind needs more than 100 pixels.
                const int sum = p[0] + p[1] + p[2];
                light += sum > 500;
                dark += sum < 150;
            }
    EXPECT_GT(light, 100);
    EXPECT_GT(dark, 100);
}

TEST(GeneratedPictures, CyclesLeadFromTheLastFrameBackIntoTheFirst)
{
    struct Cycle
    {
        std::vector<const Sheet*> parts;
    };
    // A missing name yields null, which the assertion in the loop stops on.
    auto sheet = [](const char* name)
    {
        for (const Sheet& s : kSheets)
            if (std::string(s.name) == name)
                return &s;
        return static_cast<const Sheet*>(nullptr);
    };
    // A cycle of two sheets plays the first's frames, then the second's, and the closing step goes
    // from the second's last frame to the first's frame 0.
    const std::vector<Cycle> cycles = {
        {{sheet("herowalk.tga")}},
        {{sheet("heropush.tga")}},
        {{sheet("heroclimb.tga")}},
        {{sheet("heroidle.tga")}},
        {{sheet("loadinganim.tga")}},
        {{sheet("dino1.tga")}},
        {{sheet("herocrouch1.tga"), sheet("herocrouch2.tga")}},
        {{sheet("trice1.tga"), sheet("trice2.tga")}},
        {{sheet("ptero1.tga"), sheet("ptero2.tga")}},
    };
    for (const Cycle& c : cycles)
    {
        // Frames in playing order across the pictures of the cycle.
        std::vector<std::pair<const Image*, Box>> frames;
        for (const Sheet* s : c.parts)
        {
            ASSERT_NE(s, nullptr);
            for (int i = 0; i < s->frames; ++i)
                frames.push_back({&Picture(s->name), s->Cell(i)});
        }
        // Both cells must be the same size, since the copy and BoxDifference take the size from
        // the first.
        auto diff = [&](size_t i, size_t j)
        {
            // Frames of two pictures are compared by copying the second's cell into the first's frame.
            const Image& a = *frames[i].first;
            const Image& b = *frames[j].first;
            const Box& ba = frames[i].second;
            const Box& bb = frames[j].second;
            if (&a == &b)
                return BoxDifference(a, ba, bb);
            // BoxDifference reads one image, so cells of two pictures are copied side by side into
            // a temporary image twice as wide and compared as its two halves.
            Image both;
            both.width = (ba.x2 - ba.x1) * 2;
            both.height = ba.y2 - ba.y1;
            both.rgba.resize(size_t(both.width) * both.height * 4);
            for (int y = 0; y < both.height; ++y)
                for (int x = 0; x < both.width / 2; ++x)
                {
                    std::copy_n(a.At(ba.x1 + x, ba.y1 + y), 4, &both.rgba[(size_t(y) * both.width + x) * 4]);
                    std::copy_n(b.At(bb.x1 + x, bb.y1 + y), 4,
                                &both.rgba[(size_t(y) * both.width + x + both.width / 2) * 4]);
                }
            return BoxDifference(both, {0, 0, both.width / 2, both.height},
                                 {both.width / 2, 0, both.width, both.height});
        };
        std::vector<double> steps;
        for (size_t i = 0; i + 1 < frames.size(); ++i)
            steps.push_back(diff(i, i + 1));
        std::vector<double> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        // The closing step may be at most 1.25 times the largest neighbouring step plus 0.5; a
        // largest step of 8.0 allows 10.5. steps is non-empty only with two or more frames, which
        // every listed cycle has.
        const double largest = sorted.back();
        const double closing = diff(frames.size() - 1, 0);
        EXPECT_LE(closing, largest * 1.25 + 0.5) << c.parts[0]->name << ": the last frame jumps to the first";
    }
}

TEST(GeneratedPictures, FiguresStandWhereTheGameDrawsTheFloor)
{
    struct Feet
    {
        const char* name;
        // The expected FloorRow, counted from the cell's top.
        int floor;
        int first, last; // frames checked
        bool anyFoot;    // at least one frame of the range reaches the floor (climbing)
    };
    const Feet feet[] = {
        {"herowalk.tga", 94, 0, 35, false},    {"heropush.tga", 93, 0, 35, false},
        {"herojump.tga", 99, 0, 0, false},     {"heroclimb.tga", 102, 0, 25, true},
        {"herocrouch1.tga", 79, 0, 29, false}, {"herocrouch2.tga", 79, 0, 5, false},
        {"heroslide.tga", 70, 0, 0, false},    {"heroidle.tga", 97, 0, 30, false},
        {"herowin.tga", 100, 0, 0, false},     {"herodie.tga", 105, 42, 42, false},
        {"dino1.tga", 56, 0, 30, false},       {"trice1.tga", 63, 0, 19, false},
        {"trice2.tga", 63, 0, 14, false},      {"loadinganim.tga", 66, 0, 35, false},
    };
    for (const Feet& f : feet)
    {
        const Sheet* s = nullptr;
        for (const Sheet& k : kSheets)
            if (std::string(k.name) == f.name)
                s = &k;
        ASSERT_NE(s, nullptr) << f.name;
        const Image& img = Picture(f.name);
        int lowest = -1;
        // Without anyFoot, every frame in the range must stand within one row of the floor. With
        // it, only the lowest frame must, since a climber's feet leave the floor.
        for (int i = f.first; i <= f.last; ++i)
        {
            const int row = FloorRow(img, s->Cell(i));
            lowest = std::max(lowest, row);
            if (!f.anyFoot)
            {
                EXPECT_NEAR(row, f.floor, 1) << f.name << " frame " << i;
            }
        }
        if (f.anyFoot)
        {
            EXPECT_NEAR(lowest, f.floor, 1) << f.name;
        }
    }
    // The triceratops's trimmed rows are never drawn, so they hold nothing.
    for (const char* name : {"trice1.tga", "trice2.tga"})
    {
        const Image& img = Picture(name);
        // These are the 16 cells of the 4 x 4 grid of 128 x 96 cells; rows 69 to 95 of each must
        // have no alpha at all.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(CountVisible(
                          img, {(i % 4) * 128, (i / 4) * 96 + 69, (i % 4) * 128 + 128, (i / 4) * 96 + 96}, 0),
                      0)
                << name << " frame " << i;
    }
}

TEST(GeneratedPictures, BodiesSitWhereTheGameCentresThem)
{
    // The walking hero spans about columns 4 to 76 of his cell.
    const Image& walk = Picture("herowalk.tga");
    // x1 starts high and x2 low so the first frame's bounds replace them; the y fields are not
    // used.
    Box all{1000, 1000, -1, -1};
    for (int i = 0; i < 36; ++i)
    {
        const Box b =
            VisibleBounds(walk, {(i % 6) * 80, (i / 6) * 102, (i % 6) * 80 + 80, (i / 6) * 102 + 102});
        // Each frame's bounds are shifted by its column's origin, so all 36 frames are measured in
        // cell coordinates. Rows need no shift because only x is checked.
        all = {std::min(all.x1, b.x1 - (i % 6) * 80), 0, std::max(all.x2, b.x2 - (i % 6) * 80), 0};
    }
    EXPECT_GE(all.x1, 1);
    EXPECT_LE(all.x1, 14);
    EXPECT_GE(all.x2, 66);
    EXPECT_LE(all.x2, 80);

    // The whole wheel is a disk about 54 pixels across, centred in its 64 x 64 frame.
    const Image& wheel = Picture("wheel.tga");
    // Frame 0 has its origin at (1, 1), so the centre 32 of the frame lies at 33 in the picture.
    const Box disk = VisibleBounds(wheel, {1, 1, 65, 65});
    EXPECT_NEAR((disk.x1 + disk.x2) / 2.0, 33, 1.5);
    EXPECT_NEAR((disk.y1 + disk.y2) / 2.0, 33, 1.5);
    EXPECT_NEAR(disk.x2 - disk.x1, 54, 3);
    EXPECT_NEAR(disk.y2 - disk.y1, 54, 3);

    // The spider hangs from column 64: its body's top is centred there.
    const Image& spider = Picture("spider.tga");
    // These are frames 0, 5, 10 and 15; frame 5 is column 1, row 1, so x0 = 123 and y0 = 96. Only
    // columns 40 to 88 and the top 45 rows of each cell are measured.
    for (int i = 0; i < 20; i += 5)
    {
        const int x0 = (i % 4) * 123, y0 = (i / 4) * 96;
        const Box top = VisibleBounds(spider, {x0 + 40, y0, x0 + 88, y0 + 45});
        ASSERT_GE(top.x1, 0);
        EXPECT_NEAR((top.x1 + top.x2) / 2.0 - x0, 64, 3) << "frame " << i;
    }

    // The plant stands on row 104 and spits from its mouth at the top left.
    const Image& plant = Picture("plant.tga");
    // The floor is measured inside the plant's body part, {0, 0, 103, 128}.
    EXPECT_NEAR(FloorRow(plant, {0, 0, 103, 128}), 104, 1);
    EXPECT_GT(CountVisible(plant, {0, 14, 10, 28}, 128), 10);
}

TEST(GeneratedPictures, TileSetsCarryTheirMechanismsWhereTheGameUsesThem)
{
    // Tiles are 64-pixel squares, 8 to a row: code 43 is column 3, row 5, so {192, 320, 256, 384}.
    auto tile = [](int code)
    {
        const int x = (code % 8) * 64, y = (code / 8) * 64;
        return Box{x, y, x + 64, y + 64};
    };
    for (const char* name : {"tiles1.tga", "tiles2.tga", "tiles3.tga"})
    {
        const Image& img = Picture(name);
        ASSERT_TRUE(img.error.empty()) << name;
        for (int code : {0, 2, 4, 6, 8, 9, 12, 20, 43, 45})
            EXPECT_GT(CountVisible(img, tile(code)), 100) << name << " tile " << code;
        // The geyser vent opens at the bottom around column 34.
        const Box vent = tile(43);
        // Pixel (34, 60) of the vent tile must be nearly opaque and dark, with a channel sum under
        // 150.
        const uint8_t* hole = img.At(vent.x1 + 34, vent.y1 + 60);
        EXPECT_GT(hole[3], 200) << name;
        EXPECT_LT(hole[0] + hole[1] + hole[2], 150) << name;
    }
    for (const char* name : {"tiles1.tga", "tiles3.tga"})
    {
        // The elevator: its cabin's floor is row 167 of (320, 64)-(512, 256); the rope runs down
        // the middle of (384, 256)-(448, 320).
        const Image& img = Picture(name);
        // Rows 231 to 233 across 192 columns hold 576 pixels, and more than 500 must be solid.
        EXPECT_GT(CountVisible(img, {320, 64 + 167, 512, 64 + 170}, 128), 500) << name;
        // Column 416 is the middle of 384 to 448, sampled every 8 rows.
        for (int y = 256; y < 320; y += 8)
            EXPECT_GT(img.Alpha(416, y), 200) << name;
    }
    const Image& caves = Picture("tiles2.tga");
    // Lamp 23 shines from the bottom centre; switches 21 and 22 differ; the torch burns at
    // column 40, rows 12 to 20 of tile 29.
    EXPECT_GT(
        CountVisible(caves, {tile(23).x1 + 26, tile(23).y1 + 52, tile(23).x1 + 38, tile(23).y1 + 64}, 200),
        40);
    // Tile 23 lies at (448, 128) and tile 29 at (320, 192); each probed area above is 12 x 12 =
    // 144 pixels. The switch tiles must differ by a mean over 5 per pixel.
    EXPECT_GT(BoxDifference(caves, tile(21), tile(22)), 5);
    EXPECT_GT(
        CountVisible(caves, {tile(29).x1 + 34, tile(29).y1 + 10, tile(29).x1 + 46, tile(29).y1 + 22}, 200),
        60);
}

TEST(GeneratedPictures, RepeatingPicturesHaveNoSeams)
{
    struct Seam
    {
        const char* name;
        Box area;
        bool across; // wraps left to right; otherwise top to bottom
    };
    // The parallax pictures wrap in two bands, rows 0 to 509 and 512 to 1021, each on its own;
    // rows 510 and 511 belong to neither band.
    const Seam seams[] = {
        {"bg1tiled.jpg", {0, 0, 384, 512}, true},     {"bg1tiled.jpg", {0, 0, 384, 512}, false},
        {"bg2tiled.jpg", {0, 0, 384, 512}, true},     {"bg2tiled.jpg", {0, 0, 384, 512}, false},
        {"bg3tiled.jpg", {0, 0, 384, 512}, true},     {"bg3tiled.jpg", {0, 0, 384, 512}, false},
        {"bg1parallax.tga", {0, 0, 768, 510}, false}, {"bg1parallax.tga", {0, 512, 768, 1022}, false},
        {"bg2parallax.tga", {0, 0, 768, 510}, false}, {"bg2parallax.tga", {0, 512, 768, 1022}, false},
        {"bg3parallax.tga", {0, 0, 768, 510}, false}, {"bg3parallax.tga", {0, 512, 768, 1022}, false},
        {"jhsky.tga", {0, 0, 800, 600}, true},        {"minigamebg2.tga", {0, 0, 1024, 600}, true},
        {"fond2.tga", {0, 0, 512, 512}, true},        {"fond2.tga", {0, 0, 512, 512}, false},
        {"jhground.png", {0, 0, 128, 128}, true},     {"jhground.png", {0, 0, 128, 128}, false},
        {"border.tga", {0, 0, 16, 64}, false},        {"mmgrass.tga", {0, 0, 64, 64}, true},
    };
    for (const Seam& s : seams)
    {
        const Image& img = Picture(s.name);
        ASSERT_TRUE(img.error.empty()) << s.name;
        auto line = [&](int k)
        {
            // line(k) is a one-pixel column at offset k when across, otherwise a one-pixel row, so
            // BoxDifference gives a mean per pixel along it.
            return s.across ? Box{s.area.x1 + k, s.area.y1, s.area.x1 + k + 1, s.area.y2}
                            : Box{s.area.x1, s.area.y1 + k, s.area.x2, s.area.y1 + k + 1};
        };
        const int n = s.across ? s.area.x2 - s.area.x1 : s.area.y2 - s.area.y1;
        // The step from the last line to the first is no larger than the steps beside it.
        const double before = BoxDifference(img, line(n - 2), line(n - 1));
        const double after = BoxDifference(img, line(0), line(1));
        const double seam = BoxDifference(img, line(n - 1), line(0));
        // The seam may be twice the larger neighbouring step plus 3: steps of 4 and 6 allow up to
        // 15.
        EXPECT_LE(seam, std::max(before, after) * 2 + 3) << s.name << (s.across ? " across" : " down");
    }
}
