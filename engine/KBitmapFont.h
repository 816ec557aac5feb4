// The bitmap font: glyphs cut from one picture by a glyph table, drawn through KGraphic so it
// works on both renderers; strings left-aligned, right-aligned or centred, with an extra spacing
// and an opacity. Also holds the game's glyph table for "font.tga".
#pragma once

#include "engine/KGraphic.h"

#include <cstdint>

// One glyph: the character, its cell in picture pixels (all four corners inclusive) and its
// advance. A table ends with a glyph whose character is 0.
struct KGlyph
{
    uint8_t character;
    int16_t x1, y1, x2, y2;
    int16_t advance;
};

class KBitmapFont
{
public:
    KBitmapFont() = default;
    KBitmapFont(const KBitmapFont&) = delete;
    KBitmapFont& operator=(const KBitmapFont&) = delete;
    ~KBitmapFont() = default;

    // The font does not own the picture until ReleaseFontPicture.
    void SetFontPicture(KGraphic* picture) { m_picture = picture; }
    void SetGlyphTable(const KGlyph* table) { m_glyphs = table; }
    void SetFontAlpha(float alpha) { m_alpha = alpha; }
    // Deletes the picture and forgets it.
    void ReleaseFontPicture();

    // The index of the first glyph of this character, -1 when none (or no picture or table).
    int32_t FindGlyph(char character) const;
    // Sum of spacing + advance over the characters found, so one spacing after the last;
    // -1 without picture, table or text, or for an empty text.
    int32_t GetStringWidth(const char* text, int32_t spacing) const;
    void DrawStringLeft(const char* text, int32_t x, int32_t y, int32_t spacing);
    // The last glyph's right edge plus one spacing lies at x.
    void DrawStringRight(const char* text, int32_t x, int32_t y, int32_t spacing);
    void DrawStringCentered(const char* text, int32_t left, int32_t right, int32_t y, int32_t spacing);

    KGraphic* GetFontPicture() const { return m_picture; }
    float GetFontAlpha() const { return m_alpha; }

    // The 67 glyphs of the game's "font.tga", ended by the zero glyph.
    static const KGlyph* GetGameGlyphTable();

private:
    void DrawGlyph(const KGlyph& glyph, int32_t x, int32_t y);

    KGraphic* m_picture = nullptr;
    const KGlyph* m_glyphs = nullptr;
    float m_alpha = 1.0f;
};
