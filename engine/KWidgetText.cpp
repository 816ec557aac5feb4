// Drawing a line of text as a widget.
#include "engine/KWidgetText.h"

#include <cstring>

void KWidgetText::SetText(const char* text)
{
    // strncpy leaves no terminator when the text fills all kMaxText bytes, hence the last byte set
    // below. A null text becomes an empty one.
    std::strncpy(m_text, text ? text : "", kMaxText);
    m_text[kMaxText] = '\0';
}

void KWidgetText::Draw(int32_t screenX, int32_t screenY, int32_t offsetX, int32_t offsetY, int32_t, int32_t,
                       float alpha)
{
    if (!m_font)
        return;
    m_font->SetFontAlpha(alpha);
    m_font->DrawStringLeft(m_text, screenX - offsetX, screenY - offsetY, m_spacing);
}
