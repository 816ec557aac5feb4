// A slider: a track picture with a draggable knob button; the value runs 0 to 1 and changes are
// collected by polling. The knob forwards its events to the slider, so dragging it moves the value.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWidget.h"
#include "engine/KWidgetButton.h"

class KWidgetSlider : public KWidget
{
public:
    KWidgetSlider(KWidget* parent, int32_t x, int32_t y, int32_t width, int32_t height, float alpha);

    void SetLayer(int32_t layer) override;
    bool HandleEvent(const KEvent& event) override;
    void Draw(int32_t screenX, int32_t screenY, int32_t offsetX, int32_t offsetY, int32_t visibleWidth,
              int32_t visibleHeight, float alpha) override;

    // Not owned.
    void SetTrackPicture(KGraphic* picture) { m_track = picture; }
    // A width or height of 0 takes the rest of the picture from the source corner; the knob is
    // a five-frame strip, so it is a fifth of that height.
    void SetKnobPicture(KGraphic* picture, float sourceX, float sourceY, float width, float height);
    // Clamped to 0..1; moves the knob and raises the changed flag.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    // True once per change.
    bool WasChanged();
    KWidgetButton* GetKnob() const { return m_knob; }

private:
    KGraphic* m_track = nullptr;
    KWidgetButton* m_knob; // a child: owned through the tree
    float m_value = 0;
    bool m_changed = false;
};
