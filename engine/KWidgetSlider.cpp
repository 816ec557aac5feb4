// Sliders: the knob's travel, pointer drags and the two-piece track.
#include "engine/KWidgetSlider.h"

#include "engine/KInput.h"

#include <algorithm>

namespace
{
// The knob's travel along the track picture, in pixels from the slider's corner.
constexpr int32_t kKnobLeft = 29;
constexpr int32_t kKnobTop = 28;
// The knob's left edge runs from kKnobLeft over kTrackEnd minus the knob's width pixels, so a
// wider knob has less travel.
constexpr int32_t kTrackEnd = 184;
} // namespace

// The knob starts at the beginning of its travel with a placeholder size until SetKnobPicture sets
// the picture's size, and it shares the slider's layer.
KWidgetSlider::KWidgetSlider(KWidget* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             float alpha)
    : KWidget(parent, x, y, width, height, alpha),
      m_knob(new KWidgetButton(this, kKnobLeft, kKnobTop, 217, 34, 1))
{
    m_knob->SetLayer(GetLayer());
    m_knob->SetForwardToParent(true);
    m_knob->SetState(kWidgetNormal);
    m_knob->SetVisible(true);
    KWidget::SetState(kWidgetNormal);
}

void KWidgetSlider::SetLayer(int32_t layer)
{
    m_knob->SetLayer(layer);
    KWidget::SetLayer(layer);
}

bool KWidgetSlider::HandleEvent(const KEvent& event)
{
    // A move carrying (-32767, -32767) is taken as the pointer having left, so it must not move
    // the knob even while the button is held.
    const bool pointerLeft = event.x == -32767 && event.y == -32767;
    if (event.type == kEventButtonDown ||
        (event.type == kEventMouseMove && !pointerLeft && KInput::IsLeftButtonDown()))
    {
        const int32_t knobWidth = m_knob->GetWidth();
        // Centres the knob on the pointer. With a 40-wide knob the travel is 144, and pointer x
        // 121 gives (121 - 20 - 29) / 144 = 0.5. Points before or past the travel clamp to 0 or 1.
        SetValue(float(event.x - knobWidth / 2 - kKnobLeft) / float(kTrackEnd - knobWidth));
        if (event.type == kEventButtonDown)
        {
            // The knob shows a press (and the press handler clicks) wherever the track was hit.
            const int32_t previous = m_knob->GetState();
            m_knob->SetState(kWidgetPressed);
            m_knob->SetState(previous);
        }
    }
    return KWidget::HandleEvent(event);
}

void KWidgetSlider::Draw(int32_t screenX, int32_t screenY, int32_t, int32_t, int32_t, int32_t, float alpha)
{
    if (!m_track)
        return;
    // The track ignores the offset and visible size, so it is never clipped. It is drawn in two
    // strips: picture rows 0-46 from x 22 at the corner, then rows 46-84 from x 32, placed 10
    // right and 46 down.
    m_track->BlitAlphaRotateScale(22, 0, 256, 46, int16_t(screenX), int16_t(screenY), 0, 1, alpha, false,
                                  false);
    m_track->BlitAlphaRotateScale(32, 46, 256, 84, int16_t(screenX + 10), int16_t(screenY + 46), 0, 1, alpha,
                                  false, false);
}

void KWidgetSlider::SetKnobPicture(KGraphic* picture, float sourceX, float sourceY, float width, float height)
{
    if (width == 0)
        width = picture->GetWidth() - sourceX;
    if (height == 0)
        height = picture->GetHeight() - sourceY;
    // A 200-high strip gives a 40-high knob. The knob goes back to the start of its travel
    // whatever the current value is.
    m_knob->SetRect(kKnobLeft, kKnobTop, int32_t(width), int32_t(height / 5));
    m_knob->SetImage(picture, sourceX, sourceY);
}

void KWidgetSlider::SetValue(float value)
{
    m_value = std::clamp(value, 0.0f, 1.0f);
    const int32_t knobWidth = m_knob->GetWidth();
    m_knob->SetRect(kKnobLeft + int32_t(m_value * float(kTrackEnd - knobWidth)), m_knob->GetY(), knobWidth,
                    m_knob->GetHeight());
    // Raised on every call, even when the clamped value is unchanged.
    m_changed = true;
}

bool KWidgetSlider::WasChanged()
{
    // Reads and clears in one step, so a second call with no change in between returns false.
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
