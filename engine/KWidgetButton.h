// A button: a five-frame picture strip (frame n shows in state n) clipped to the button, with a
// centred label that shifts one pixel while pressed. Clicks are collected by polling.
#pragma once

#include "engine/KWidget.h"
#include "engine/KWidgetImage.h"
#include "engine/KWidgetText.h"

class KWidgetButton : public KWidget
{
public:
    KWidgetButton(KWidget* parent, int32_t x, int32_t y, int32_t width, int32_t height, float alpha);

    void SetLayer(int32_t layer) override;
    void SetState(int32_t state) override;
    bool HandleEvent(const KEvent& event) override;

    // The picture holds five frames one under the other, each as high as the button.
    void SetImage(KGraphic* picture, float sourceX, float sourceY);
    void SetFont(KBitmapFont* font, int32_t fontHeight);
    void SetSpacing(int32_t spacing);
    void SetText(const char* text);
    // True once per click.
    bool WasClicked();
    // A click from the keyboard.
    void Click() { m_clicked = true; }

    KWidgetImage* GetImageWidget() const { return m_image; }
    KWidgetText* GetLabel() const { return m_label; }

private:
    void MeasureLabel();
    void PlaceLabel();

    bool m_clicked = false;
    KWidgetImage* m_image; // children: owned through the tree
    KWidgetText* m_label;
    int32_t m_fontHeight = 0;
    int32_t m_labelWidth = 0;
    int32_t m_labelHeight = 0;
    int32_t m_labelShiftX = 0;
    int32_t m_labelShiftY = 0;
};
