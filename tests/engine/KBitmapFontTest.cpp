// The bitmap font against a picture that records what it is asked to draw: widths, the three
// alignments, opacity, and the game's glyph table.
#include "engine/KBitmapFont.h"
#include "engine/KHeadless.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Holds one recorded BlitAlpha call: the source rectangle in the font picture and the destination
// top-left corner. The defaulted == lets whole vectors of calls be compared at once.
struct Call
{
    float x1, y1, x2, y2;
    int dx, dy;
    bool operator==(const Call&) const = default;
};

// Stands in for the font picture. It reports 512 by 512 and records each blit together with the
// alpha in force at that moment. It can also raise a flag when deleted, so the font's ownership
// can be checked.
class RecordingPicture : public KNullGraphic
{
public:
    explicit RecordingPicture(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~RecordingPicture() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    bool LoadPicture(const char*, bool, bool) override { return false; }
    float GetWidth() override { return 512; }
    float GetHeight() override { return 512; }
    void BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                   bool flipY) override
    {
        EXPECT_FALSE(flipX || flipY);
        blits.push_back({x1, y1, x2, y2, dx, dy});
        // Keeping the alpha of each blit separately from modulation[] lets a test see the alpha
        // used while drawing and also what the font leaves behind afterwards.
        alphaAtBlit.push_back(modulation[3]);
    }
    void SetColorModulation(float red, float green, float blue, float alpha) override
    {
        modulation[0] = red;
        modulation[1] = green;
        modulation[2] = blue;
        modulation[3] = alpha;
    }

    std::vector<Call> blits;
    std::vector<float> alphaAtBlit;
    // Starts at opaque white, the state the opacity test expects the font to restore after
    // drawing.
    float modulation[4] = {1, 1, 1, 1};

private:
    bool* m_deleted;
};

class KBitmapFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's picture is a member, not heap memory. TearDown detaches it rather than
        // calling ReleaseFontPicture, which deletes its picture (see
        // ReleasingThePictureDeletesIt).
        m_font.SetFontPicture(&m_picture);
        m_font.SetGlyphTable(KBitmapFont::GetGameGlyphTable());
    }
    void TearDown() override { m_font.SetFontPicture(nullptr); }
    RecordingPicture m_picture;
    KBitmapFont m_font;
};

TEST_F(KBitmapFontTest, WidthSumsAdvancesWithOneSpacingAfterEachGlyph)
{
    // A spacing of 2 adds 4, one spacing after each of the two glyphs: 62 + 2 * 2 = 66. Characters
    // with no glyph add nothing, so "..." and "\xe9" give 0. Only an empty or null string gives
    // -1.
    EXPECT_EQ(m_font.GetStringWidth("AB", 0), 62);
    EXPECT_EQ(m_font.GetStringWidth("AB", 2), 66);
    EXPECT_EQ(m_font.GetStringWidth(" ", 0), 30);
    EXPECT_EQ(m_font.GetStringWidth("A.B", 0), 62); // the full stop has no glyph
    EXPECT_EQ(m_font.GetStringWidth("...", 0), 0);
    EXPECT_EQ(m_font.GetStringWidth("\xe9", 0), 0);
    EXPECT_EQ(m_font.GetStringWidth("", 0), -1);
    EXPECT_EQ(m_font.GetStringWidth(nullptr, 0), -1);
}

TEST_F(KBitmapFontTest, LeftAlignedGlyphsAdvanceFromTheirCellsTopLeft)
{
    // Four characters give three blits: the full stop is skipped. The cursor starts at x = 10, and
    // 'b' at 46 is 10 plus A's advance of 33 plus the spacing of 3.
    m_font.DrawStringLeft("Ab.A", 10, 20, 3);
    const std::vector<Call> expected = {
        {7, 6, 40, 61, 10, 20}, {64, 211, 95, 262, 46, 20}, {7, 6, 40, 61, 80, 20}};
    EXPECT_EQ(m_picture.blits, expected);
}

TEST_F(KBitmapFontTest, RightAlignedTextEndsOneSpacingBeforeX)
{
    // The start is x minus the string width: 100 - 33 = 67 for "A". For "AB" with spacing 2 the
    // width is 66, so 'A' starts at 34 and 'B' at 34 + 33 + 2 = 69. The expected blits list 'B'
    // first, so glyphs are drawn from the last one backwards.
    m_font.DrawStringRight("A", 100, 0, 0);
    ASSERT_EQ(m_picture.blits.size(), 1u);
    EXPECT_EQ(m_picture.blits[0].dx, 67);
    m_picture.blits.clear();
    m_font.DrawStringRight("AB", 100, 5, 2);
    const std::vector<Call> expected = {{62, 6, 91, 55, 69, 5}, {7, 6, 40, 61, 34, 5}};
    EXPECT_EQ(m_picture.blits, expected);
}

TEST_F(KBitmapFontTest, CentredTextStartsHalfTheLeftoverIn)
{
    // "AB" is 62 wide, leaving 38 of 100, so the text starts at 19. "A" is 33 wide in a 10-wide
    // box, leaving -23, and -11.5 truncates to -11.
    m_font.DrawStringCentered("AB", 0, 100, 7, 0);
    ASSERT_EQ(m_picture.blits.size(), 2u);
    EXPECT_EQ(m_picture.blits[0].dx, 19);
    EXPECT_EQ(m_picture.blits[0].dy, 7);
    // Too wide for the box: the half is truncated towards zero.
    m_picture.blits.clear();
    m_font.DrawStringCentered("A", 0, 10, 0, 0);
    ASSERT_EQ(m_picture.blits.size(), 1u);
    EXPECT_EQ(m_picture.blits[0].dx, -11);
    m_picture.blits.clear();
    m_font.DrawStringCentered("...", 0, 100, 0, 0);
    EXPECT_TRUE(m_picture.blits.empty());
}

TEST_F(KBitmapFontTest, OpacityModulatesEachGlyphAndIsSwitchedOffAfterwards)
{
    // The font's alpha of 0.5 replaces the picture's 0.25 for every glyph. Afterwards the whole
    // modulation is back to 1, including the green set to 0 here.
    m_font.SetFontAlpha(0.5f);
    m_picture.SetColorModulation(1, 0, 0, 0.25f);
    m_font.DrawStringLeft("AB", 0, 0, 0);
    EXPECT_EQ(m_picture.alphaAtBlit, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(m_picture.modulation[1], 1);
    EXPECT_EQ(m_picture.modulation[3], 1);
    // At full opacity the picture's own modulation is used while drawing, then switched off too.
    m_font.SetFontAlpha(1);
    m_picture.SetColorModulation(1, 1, 1, 0.25f);
    m_font.DrawStringRight("A", 50, 0, 0);
    EXPECT_EQ(m_picture.alphaAtBlit.back(), 0.25f);
    EXPECT_EQ(m_picture.modulation[3], 1);
}

TEST_F(KBitmapFontTest, LettersOfEitherCaseAreDifferentGlyphs)
{
    // Space is glyph 0 and 'A' is glyph 1. Lookup is exact, so a full stop or a byte above 127
    // gives -1.
    EXPECT_EQ(m_font.FindGlyph(' '), 0);
    EXPECT_EQ(m_font.FindGlyph('A'), 1);
    EXPECT_NE(m_font.FindGlyph('a'), m_font.FindGlyph('A'));
    EXPECT_EQ(m_font.FindGlyph('.'), -1);
    EXPECT_EQ(m_font.FindGlyph(char(0xE9)), -1);
}

TEST(KBitmapFont, WithoutPictureOrTableNothingIsFoundOrDrawn)
{
    KBitmapFont font;
    EXPECT_EQ(font.FindGlyph('A'), -1);
    EXPECT_EQ(font.GetStringWidth("A", 0), -1);
    font.DrawStringLeft("A", 0, 0, 0);
    RecordingPicture picture;
    font.SetFontPicture(&picture);
    // A picture alone is not enough: without a glyph table, lookups still fail and nothing is
    // drawn.
    EXPECT_EQ(font.FindGlyph('A'), -1);
    EXPECT_EQ(font.GetStringWidth("A", 0), -1);
    font.DrawStringLeft("A", 0, 0, 0);
    font.DrawStringCentered("A", 0, 100, 0, 0);
    EXPECT_TRUE(picture.blits.empty());
    // Detached before the local picture goes out of scope. Releasing with no picture set is
    // expected to do nothing.
    font.SetFontPicture(nullptr);
    font.ReleaseFontPicture(); // nothing to release
}

TEST(KBitmapFont, ReleasingThePictureDeletesIt)
{
    bool deleted = false;
    KBitmapFont font;
    // The font is handed a heap picture; ReleaseFontPicture must delete it, which raises the flag,
    // and clear the pointer.
    font.SetFontPicture(new RecordingPicture(&deleted));
    font.ReleaseFontPicture();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(font.GetFontPicture(), nullptr);
}

TEST(KBitmapFont, GameTableHoldsSixtySevenGlyphsAdvancingTheirCellWidth)
{
    const KGlyph* table = KBitmapFont::GetGameGlyphTable();
    int count = 0;
    // The table ends at the first entry whose character is zero.
    for (; table[count].character; ++count)
    {
        const KGlyph& g = table[count];
        // The cell width counts both edge columns, so x1 = 7 and x2 = 40 give 34. Every glyph
        // advances by its cell width, except the space, which advances one less.
        const int cell = g.x2 - g.x1 + 1;
        EXPECT_EQ(g.advance, g.character == ' ' ? cell - 1 : cell) << g.character;
    }
    EXPECT_EQ(count, 67);
}
} // namespace
