// What a player must be able to read off the generated pictures, measured rather than eyeballed:
// enemies against every world's backgrounds, an empty heart, even gaps between letters, hazards
// that hang from the ceiling and a geyser jet that shows.
#include "PictureFile.h"
#include "engine/KBitmapFont.h"
#include "game/GTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

// Relative luminance of an sRGB pixel, as contrast is judged.
double Luminance(const uint8_t* p)
{
    auto lin = [](int v)
    {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

// How colourful a pixel looks: the spread of its channels, which unlike a hue wheel's saturation
// does not call a near-black pixel vivid.
double Chroma(const uint8_t* p)
{
    return (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]})) / 255.0;
}

double ContrastRatio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Stats
{
    double luminance = 0, chroma = 0, spread = 0; // spread: standard deviation of luminance
};

// Over the solid pixels of a box; dark outline pixels are left out when bodyOnly is set, since
// the body's colour is what has to stand apart from the backdrop.
Stats Measure(const Image& img, const Box& b, bool bodyOnly)
{
    double sum = 0, sum2 = 0, chroma = 0;
    int n = 0;
    for (int y = b.y1; y < b.y2; ++y)
        for (int x = b.x1; x < b.x2; ++x)
        {
            const uint8_t* p = img.At(x, y);
            if (p[3] < 200 || (bodyOnly && std::max({p[0], p[1], p[2]}) < 70))
                continue;
            const double l = Luminance(p);
            sum += l, sum2 += l * l, chroma += Chroma(p), ++n;
        }
    if (n == 0)
        return {};
    const double mean = sum / n;
    return {mean, chroma / n, std::sqrt(std::max(0.0, sum2 / n - mean * mean))};
}

Box Whole(const Image& img)
{
    return {0, 0, img.width, img.height};
}

struct Enemy
{
    const char* name;
    Box box; // the part the level draws
};

const Enemy kEnemies[] = {
    {"dino1.tga", {0, 0, 440, 496}}, {"trice1.tga", {0, 0, 512, 480}}, {"spider.tga", {0, 0, 492, 480}},
    {"plant.tga", {0, 0, 103, 128}}, {"fly.tga", {0, 0, 64, 48}},
};

const char* const kBackgrounds[] = {"bg1parallax.tga", "bg1tiled.jpg", "bg1scroll.jpg",
                                    "bg2parallax.tga", "bg2tiled.jpg", "bg2scroll.jpg",
                                    "bg3parallax.tga", "bg3tiled.jpg", "bg3scroll.jpg"};
} // namespace

TEST(Readability, EveryEnemyStandsApartFromEveryBackground)
{
    std::map<std::string, double> backdrop;
    for (const char* bg : kBackgrounds)
    {
        const Image& back = Picture(bg);
        ASSERT_TRUE(back.error.empty()) << bg;
        backdrop[bg] = Measure(back, Whole(back), false).luminance;
    }
    for (const Enemy& e : kEnemies)
    {
        const Image& img = Picture(e.name);
        ASSERT_TRUE(img.error.empty()) << e.name;
        const Stats enemy = Measure(img, e.box, true);
        for (const auto& [bg, luminance] : backdrop)
            EXPECT_GE(ContrastRatio(enemy.luminance, luminance), 2.0)
                << e.name << " on " << bg << ": luminance " << enemy.luminance << " against " << luminance;
    }
}

TEST(Readability, BackgroundsRecedeBehindThePlayfield)
{
    for (int world = 1; world <= 3; ++world)
    {
        const Image& tiles = Picture("tiles" + std::to_string(world) + ".tga");
        ASSERT_TRUE(tiles.error.empty());
        // The surface and fill tiles the levels are built of (codes 2 and 8).
        Stats ground = Measure(tiles, {128, 0, 192, 64}, false);
        const Stats fill = Measure(tiles, {0, 64, 64, 128}, false);
        ground.chroma = (ground.chroma + fill.chroma) / 2;
        ground.spread = std::max(ground.spread, fill.spread);
        for (const char* kind : {"parallax.tga", "tiled.jpg", "scroll.jpg"})
        {
            const std::string name = "bg" + std::to_string(world) + kind;
            const Image& back = Picture(name);
            ASSERT_TRUE(back.error.empty()) << name;
            const Stats behind = Measure(back, Whole(back), false);
            EXPECT_LT(behind.chroma, ground.chroma) << name;
            EXPECT_LT(behind.spread, ground.spread * 2) << name;
        }
    }
}

TEST(Readability, AnEmptyHeartIsGreyWhereAFullOneIsRed)
{
    const Image& img = Picture("health.tga");
    ASSERT_TRUE(img.error.empty());
    // The game lays the 62-row damage cover over rows 32 to 94 of the block at alpha 0.6.
    int heart = 0, grey = 0, dark = 0;
    double fullChroma = 0, emptyChroma = 0;
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const uint8_t* block = img.At(x, 32 + y);
            if (block[3] < 250 || !(block[0] > block[1] + 80 && block[0] > 120))
                continue; // not the red of the heart
            const uint8_t* cover = img.At(x, 162 + y);
            const double a = 0.6 * cover[3] / 255.0;
            uint8_t mixed[3];
            for (int c = 0; c < 3; ++c)
                mixed[c] = uint8_t(std::lround(block[c] * (1 - a) + cover[c] * a));
            ++heart;
            fullChroma += Chroma(block);
            const double s = Chroma(mixed);
            emptyChroma += s;
            grey += s < 0.15;
            dark += std::max({mixed[0], mixed[1], mixed[2]}) < 100;
        }
    ASSERT_GT(heart, 1000);
    EXPECT_GT(fullChroma / heart, 0.45) << "the full heart is not red";
    EXPECT_LT(emptyChroma / heart, 0.12) << "the empty heart still looks red";
    EXPECT_GT(grey, heart * 8 / 10);
    EXPECT_GT(dark, heart / 50) << "no cracks show in the empty heart";
    EXPECT_LT(dark, heart / 4);
}

TEST(Readability, LettersSitAtEvenGapsInTheGamesTexts)
{
    const Image& font = Picture("font.tga");
    ASSERT_TRUE(font.error.empty());
    // Ink columns of a glyph, per row from the cell's top: leftmost and rightmost solid pixel.
    struct Ink
    {
        int advance = 0;
        std::vector<int> left, right; // -1 where the row is empty
    };
    std::map<char, Ink> ink;
    // The game's own glyph table; the space has no ink to measure.
    for (const KGlyph* g = KBitmapFont::GetGameGlyphTable(); g->character != 0; ++g)
    {
        if (g->character == ' ')
            continue;
        Ink& k = ink[char(g->character)];
        k.advance = g->advance;
        for (int y = g->y1; y <= g->y2; ++y)
        {
            int l = -1, r = -1;
            for (int x = g->x1; x <= g->x2; ++x)
                if (font.Alpha(x, y) > 128)
                {
                    if (l < 0)
                        l = x - g->x1;
                    r = x - g->x1;
                }
            k.left.push_back(l);
            k.right.push_back(r);
        }
    }
    // The game sets texts with each cell at the previous one's advance minus 4. The gap between
    // two letters is the narrowest white between their ink on any row both reach.
    auto gap = [&](char a, char b)
    {
        const Ink &p = ink.at(a), &q = ink.at(b);
        int best = 1000;
        for (size_t y = 0; y < std::min(p.right.size(), q.left.size()); ++y)
            if (p.right[y] >= 0 && q.left[y] >= 0)
                best = std::min(best, p.advance - 4 + q.left[y] - p.right[y] - 1);
        return best;
    };
    // Every text the game sets, and a level's title line.
    std::vector<std::string> texts = {"Level 1/8"};
    for (int32_t text = 0; text < kTextCount; ++text)
        texts.push_back(GetGameText(GText(text)));
    std::vector<int> gaps;
    for (const std::string& t : texts)
        for (const char* c = t.c_str(); c[0] && c[1]; ++c)
            if (ink.count(c[0]) && ink.count(c[1]))
            {
                const int g = gap(c[0], c[1]);
                if (g == 1000)
                    continue; // no row in common (a comma after a tall letter)
                gaps.push_back(g);
                EXPECT_GE(g, -1) << "'" << c[0] << c[1] << "' in \"" << t << "\" overlap";
                EXPECT_LE(g, 8) << "'" << c[0] << c[1] << "' in \"" << t << "\" read as two words";
            }
    std::sort(gaps.begin(), gaps.end());
    ASSERT_FALSE(gaps.empty());
    // Nine pairs in ten lie within a few pixels of each other.
    EXPECT_LE(gaps[gaps.size() * 95 / 100] - gaps[gaps.size() * 5 / 100], 5)
        << "median gap " << gaps[gaps.size() / 2];
}

TEST(Readability, CeilingsHangDownToTheirTilesFoot)
{
    // Undersides (16, 18, 19 and their patterns 78, 112, 113) carry a ragged fringe that runs down
    // to the tile below, where spiders and drips hang; the overlay roots and stalactites (119,
    // 37) reach the points the game draws a spider's thread (row 24) and a forming drip (row 34).
    for (int world = 1; world <= 3; ++world)
    {
        const Image& tiles = Picture("tiles" + std::to_string(world) + ".tga");
        ASSERT_TRUE(tiles.error.empty());
        for (int code : {16, 18, 19, 78, 112, 113})
        {
            const int x = (code % 8) * 64, y = (code / 8) * 64;
            // In the middle of the tile the fringe reaches its last rows in several places.
            int reaching = 0;
            for (int col = x + 16; col < x + 48; ++col)
                reaching += tiles.Alpha(col, y + 60) > 128;
            EXPECT_GE(reaching, 4) << "world " << world << " code " << code;
            // And it stays ragged: not a flat cut across the tile.
            EXPECT_LE(reaching, 28) << "world " << world << " code " << code;
        }
        for (int code : {119, 37})
        {
            const int x = (code % 8) * 64, y = (code / 8) * 64;
            int lowest = -1;
            for (int row = 0; row < 64; ++row)
                for (int col = x + 24; col < x + 42; ++col)
                    if (tiles.Alpha(col, y + row) > 128)
                        lowest = row;
            EXPECT_GE(lowest, 36) << "world " << world << " code " << code;
        }
    }
}

TEST(Readability, TheGeyserJetHasABrightNarrowCore)
{
    const Image& img = Picture("geyser.tga");
    ASSERT_TRUE(img.error.empty());
    const Box bounds = VisibleBounds(img, {0, 0, img.width, img.height}, 128);
    ASSERT_GE(bounds.x1, 0);
    // Taller than wide: each drop is a streak of the jet, not a soft round puff.
    EXPECT_GE(bounds.y2 - bounds.y1, 2 * (bounds.x2 - bounds.x1));
    // A white core down the middle.
    int white = 0;
    for (int y = bounds.y1; y < bounds.y2; ++y)
    {
        const uint8_t* p = img.At(img.width / 2, y);
        white += p[3] > 200 && p[0] > 235 && p[1] > 235 && p[2] > 235;
    }
    EXPECT_GE(white, (bounds.y2 - bounds.y1) / 2);
}

TEST(Readability, TheElevatorRopeRunsIntoAClosedWinch)
{
    // The game draws the rope down to 64 rows into the cabin, over columns 92 to 100 of it; a
    // housing on the roof must hide that end instead of showing it through the open cage.
    for (const char* name : {"tiles1.tga", "tiles3.tga"})
    {
        const Image& img = Picture(name);
        ASSERT_TRUE(img.error.empty()) << name;
        int open = 0;
        for (int y = 64; y < 64 + 60; ++y)
            for (int x = 320 + 92; x < 320 + 100; ++x)
                open += img.Alpha(x, y) < 250;
        EXPECT_EQ(open, 0) << name;
    }
}
