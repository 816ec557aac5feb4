// KBitmapFont: measuring and drawing strings, and the game's glyph table.
#include "engine/KBitmapFont.h"

#include <cstring>

namespace
{
// Cells of "font.tga": bands of glyphs with common top edges 6, 83, 148, 211, 283, 346 and 410.
// kept: the space's cell is 31 pixels wide but it advances 30.
constexpr KGlyph kGameGlyphs[] = {
    {' ', 0, 68, 30, 70, 30},      {'A', 7, 6, 39, 60, 33},
    {'B', 62, 6, 90, 54, 29},      {'C', 118, 6, 140, 56, 23},
    {'D', 167, 6, 195, 55, 29},    {'E', 219, 6, 245, 56, 27},
    {'F', 274, 6, 297, 56, 24},    {'G', 324, 6, 351, 59, 28},
    {'H', 377, 6, 405, 61, 29},    {'I', 430, 6, 448, 56, 19},
    {'J', 471, 6, 492, 74, 22},    {'K', 8, 83, 48, 136, 41},
    {'L', 72, 83, 96, 127, 25},    {'M', 124, 83, 160, 132, 37},
    {'N', 186, 83, 213, 130, 28},  {'O', 239, 83, 266, 129, 28},
    {'P', 288, 83, 323, 129, 36},  {'Q', 350, 83, 385, 138, 36},
    {'R', 405, 83, 445, 137, 41},  {'S', 471, 83, 494, 132, 24},
    {'T', 8, 148, 40, 202, 33},    {'U', 66, 148, 98, 199, 33},
    {'V', 120, 148, 155, 202, 36}, {'W', 177, 148, 220, 201, 44},
    {'X', 233, 148, 276, 204, 44}, {'Y', 301, 148, 342, 202, 42},
    {'Z', 364, 148, 397, 201, 34}, {'/', 421, 148, 448, 198, 28},
    {',', 461, 148, 473, 203, 13}, {'a', 15, 211, 41, 259, 27},
    {'b', 64, 211, 94, 261, 31},   {'c', 123, 211, 144, 259, 22},
    {'d', 172, 211, 200, 259, 29}, {'e', 228, 211, 248, 259, 21},
    {'f', 275, 211, 296, 261, 22}, {'g', 314, 211, 343, 276, 30},
    {'h', 371, 211, 396, 262, 26}, {'i', 422, 211, 439, 257, 18},
    {'j', 461, 211, 479, 270, 19}, {'k', 16, 283, 50, 335, 35},
    {'l', 74, 283, 96, 328, 23},   {'m', 119, 283, 159, 331, 41},
    {'n', 184, 283, 215, 331, 32}, {'o', 240, 283, 261, 329, 22},
    {'p', 286, 283, 312, 341, 27}, {'q', 340, 283, 369, 339, 30},
    {'r', 395, 283, 423, 329, 29}, {'s', 452, 283, 472, 328, 21},
    {'t', 14, 346, 34, 393, 21},   {'u', 60, 346, 86, 394, 27},
    {'v', 108, 346, 138, 394, 31}, {'w', 165, 346, 205, 394, 41},
    {'x', 230, 346, 263, 394, 34}, {'y', 288, 346, 317, 401, 30},
    {'z', 343, 346, 365, 395, 23}, {'9', 389, 346, 413, 395, 25},
    {'!', 438, 346, 455, 396, 18}, {'?', 472, 346, 493, 395, 22},
    {'0', 10, 410, 33, 455, 24},   {'1', 65, 410, 85, 457, 21},
    {'2', 113, 410, 138, 457, 26}, {'3', 169, 410, 192, 455, 24},
    {'4', 222, 410, 249, 455, 28}, {'5', 277, 410, 301, 457, 25},
    {'6', 330, 410, 355, 455, 26}, {'7', 384, 410, 408, 455, 25},
    {'8', 439, 410, 463, 455, 25}, {0, 0, 0, 0, 0, 0},
};
// Adding or removing a glyph in the table above means changing this count as well.
static_assert(sizeof(kGameGlyphs) / sizeof(kGameGlyphs[0]) == 68, "67 glyphs and the end mark");
} // namespace

// Returns the static table, which stays valid for the whole program and is meant to be passed to
// SetGlyphTable.
const KGlyph* KBitmapFont::GetGameGlyphTable()
{
    return kGameGlyphs;
}

void KBitmapFont::ReleaseFontPicture()
{
    // After this, m_picture is null, so every draw returns at once. A second call deletes a null
    // pointer, which does nothing.
    delete m_picture;
    m_picture = nullptr;
}

int32_t KBitmapFont::FindGlyph(char character) const
{
    if (!m_picture || !m_glyphs)
        return -1;
    // This is a linear scan up to the zero glyph, and the first match wins. The comparison is done
    // as uint8_t, so characters above 127 match table entries stored as unsigned.
    for (int32_t i = 0; m_glyphs[i].character != 0; ++i)
        if (m_glyphs[i].character == uint8_t(character))
            return i;
    return -1;
}

int32_t KBitmapFont::GetStringWidth(const char* text, int32_t spacing) const
{
    if (!m_picture || !text || !m_glyphs || !*text)
        return -1;
    int32_t width = 0;
    for (const char* c = text; *c; ++c)
    {
        const int32_t index = FindGlyph(*c);
        // Characters without a glyph add neither advance nor spacing.
        if (index >= 0)
            width += spacing + m_glyphs[index].advance; // kept: includes a spacing after the last glyph
    }
    return width;
}

void KBitmapFont::DrawGlyph(const KGlyph& glyph, int32_t x, int32_t y)
{
    // The cell's corners are inclusive, so one is added to x2 and y2 to give the exclusive right
    // and bottom edges, for example 'A' spans 7 to 40 across.
    m_picture->BlitAlpha(glyph.x1, glyph.y1, float(glyph.x2 + 1), float(glyph.y2 + 1), int16_t(x), int16_t(y),
                         false, false);
}

void KBitmapFont::DrawStringLeft(const char* text, int32_t x, int32_t y, int32_t spacing)
{
    if (!m_picture || !text || !*text)
        return;
    // Modulation is set only for a non-default alpha, but it is always reset to opaque at the end,
    // so later draws of the picture are not left faded.
    if (m_alpha != 1)
        m_picture->SetColorModulation(1, 1, 1, m_alpha);
    for (const char* c = text; *c; ++c)
    {
        const int32_t index = FindGlyph(*c);
        if (index < 0)
            continue;
        DrawGlyph(m_glyphs[index], x, y);
        x += spacing + m_glyphs[index].advance;
    }
    m_picture->SetColorModulation(1, 1, 1, 1);
}

void KBitmapFont::DrawStringRight(const char* text, int32_t x, int32_t y, int32_t spacing)
{
    if (!m_picture || !text || !*text)
        return;
    if (m_alpha != 1)
        m_picture->SetColorModulation(1, 1, 1, m_alpha);
    // The walk runs from the last character back to the first, so each glyph's left edge is found
    // by subtracting before drawing. With x = 500, spacing 2 and "AB", 'B' (advance 29) lands at
    // 469 and 'A' (advance 33) at 434.
    for (size_t i = std::strlen(text); i-- > 0;)
    {
        const int32_t index = FindGlyph(text[i]);
        if (index < 0)
            continue;
        x -= spacing + m_glyphs[index].advance;
        DrawGlyph(m_glyphs[index], x, y);
    }
    m_picture->SetColorModulation(1, 1, 1, 1);
}

void KBitmapFont::DrawStringCentered(const char* text, int32_t left, int32_t right, int32_t y,
                                     int32_t spacing)
{
    if (!m_picture || !text || !m_glyphs)
        return;
    // The width includes the trailing spacing, so the centred span is offset by half a spacing.
    const int32_t width = GetStringWidth(text, spacing);
    // An empty text or one with no known glyphs draws nothing. For example, left 100, right 300
    // and width 80 start the string at 100 + (300 - 80 - 100) / 2 = 160.
    if (width > 0)
        DrawStringLeft(text, left + (right - width - left) / 2, y, spacing);
}
