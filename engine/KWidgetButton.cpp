// Buttons: frame by state, label placement, the press handler and clicks.
#include "engine/KWidgetButton.h"

// The strip is five button heights tall. Both children go onto the button's layer because DrawTree
// skips widgets off the layer being drawn. SetState from disabled shows frame 1 and places the
// label.
KWidgetButton::KWidgetButton(KWidget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             float alpha)
    : KWidget(parent, x, y, width, height, alpha),
      m_image(new KWidgetImage(this, 0, 0, width, 5 * height, 1)),
      m_label(new KWidgetText(this, 0, 0, width, height, 1))
{
    m_image->SetLayer(GetLayer());
    m_image->SetVisible(true);
    m_label->SetLayer(GetLayer());
    m_label->SetVisible(true);
    SetState(kWidgetNormal);
}

// The children follow the layer too, or they would not be drawn with the button.
void KWidgetButton::SetLayer(int32_t layer)
{
    m_image->SetLayer(layer);
    m_label->SetLayer(layer);
    KWidget::SetLayer(layer);
}

void KWidgetButton::SetState(int32_t state)
{
    const int32_t old = GetState();
    // The press handler runs only on entering pressed from a lower state, while this is not
    // already the recorded pressed widget and no fades are running.
    if (old < kWidgetPressed && state == kWidgetPressed && GetPressed() != this && GetRunningFades() == 0)
        RunPressHandler();
    if (state != old)
    {
        const int32_t frame = state;
        m_labelShiftX = state >= kWidgetPressed ? 1 : 0;
        m_labelShiftY = m_labelShiftX;
        PlaceLabel();
        // The strip moves up behind the button so that its clipping shows frame `state`.
        m_image->SetRect(0, -(frame * GetHeight()), GetWidth(), 5 * GetHeight());
    }
    KWidget::SetState(state);
}

bool KWidgetButton::HandleEvent(const KEvent& event)
{
    // A release while pressed counts as a click before the base class resets the state to hovered.
    if (event.type == kEventButtonUp && GetState() == kWidgetPressed)
        m_clicked = true;
    return KWidget::HandleEvent(event);
}

void KWidgetButton::SetImage(KGraphic* picture, float sourceX, float sourceY)
{
    m_image->SetImage(picture, sourceX, sourceY);
}

void KWidgetButton::SetFont(KBitmapFont* font, int32_t fontHeight)
{
    m_fontHeight = fontHeight;
    m_label->SetFont(font);
    MeasureLabel();
    PlaceLabel();
}

void KWidgetButton::SetSpacing(int32_t spacing)
{
    m_label->SetSpacing(spacing);
}

void KWidgetButton::SetText(const char* text)
{
    m_label->SetText(text);
    MeasureLabel();
    PlaceLabel();
}

bool KWidgetButton::WasClicked()
{
    // Read and clear, so each click is reported once.
    const bool clicked = m_clicked;
    m_clicked = false;
    return clicked;
}

void KWidgetButton::MeasureLabel()
{
    // Measured without the label's spacing, kept: the menus' labels sit a little left of centre.
    KBitmapFont* font = m_label->GetFont();
    const int32_t width = font ? font->GetStringWidth(m_label->GetText(), 0) : -1;
    // With no font, or a width of -1, the label width is 0.
    m_labelWidth = width == -1 ? 0 : width;
    m_labelHeight = m_fontHeight;
}

void KWidgetButton::PlaceLabel()
{
    // For a button 100 by 40 and a label 60 wide with a font height of 20: the label sits at
    // (20,10), or at (21,11) when pressed.
    m_label->SetRect((GetWidth() - m_labelWidth) / 2 + m_labelShiftX,
                     m_labelShiftY + (GetHeight() - m_labelHeight) / 2, m_labelWidth, m_labelHeight);
}
