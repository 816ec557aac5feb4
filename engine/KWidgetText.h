// A widget that shows one line of bitmap-font text from its corner, whole (not clipped).
#pragma once

#include "engine/KBitmapFont.h"
#include "engine/KWidget.h"

class KWidgetText : public KWidget
{
public:
    static constexpr size_t kMaxText = 511;

    using KWidget::KWidget;

    // Keeps at most kMaxText characters.
    void SetText(const char* text);
    void SetSpacing(int32_t spacing) { m_spacing = spacing; }
    // The font is not owned.
    void SetFont(KBitmapFont* font) { m_font = font; }
    const char* GetText() const { return m_text; }
    int32_t GetSpacing() const { return m_spacing; }
    KBitmapFont* GetFont() const { return m_font; }

    void Draw(int32_t screenX, int32_t screenY, int32_t offsetX, int32_t offsetY, int32_t visibleWidth,
              int32_t visibleHeight, float alpha) override;

private:
    char m_text[kMaxText + 1] = {};
    int32_t m_spacing = 0;
    KBitmapFont* m_font = nullptr;
};
