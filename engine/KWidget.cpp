// The widget base: the tree with its process-wide state (root, hovered, pressed, fades, input
// switch, frame time), clipped drawing, fades and the dispatch of pointer events.
#include "engine/KWidget.h"

#include "engine/KClock.h"
#include "engine/KDiagnostics.h"

#include <algorithm>

namespace
{
// A move with both coordinates set to this value means the pointer has left a widget; HandleEvent
// resets that widget to normal.
constexpr int32_t kPointerLeft = -32767;

// Process-wide state shared by every widget. Each widget's destructor clears hovered and pressed
// when they point at it, so dispatch never calls into a deleted widget through them.
struct WidgetState
{
    KWidget* root = nullptr;
    KWidget* hovered = nullptr;
    KWidget* pressed = nullptr;
    // Fades started and not yet finished; while this is above zero, DispatchEvent drops all
    // pointer input except button releases.
    int32_t runningFades = 0;
    bool inputEnabled = true;
    // Stays -1 until the first mouse move, and AdvanceFade only replays the pointer position after
    // one has been seen.
    int32_t lastPointerX = -1;
    int32_t lastPointerY = -1;
    uint32_t frameTime = 0;
    // Negative until a layer-0 frame has been timed.
    int64_t lastClock = -1;
    void (*pressHandler)() = nullptr;
};
WidgetState g_widgets;

// Only these types carry a position, so only they are refused by HitTest outside a widget's
// rectangle.
bool IsPointerEvent(int32_t type)
{
    return type == kEventMouseMove || type == kEventButtonUp || type == kEventButtonDown ||
           type == kEventWheel;
}

KEvent PointerLeftEvent()
{
    KEvent event;
    event.type = kEventMouseMove;
    event.x = kPointerLeft;
    event.y = kPointerLeft;
    return event;
}

void SendPointerLeft(KWidget* widget)
{
    const KEvent left = PointerLeftEvent();
    widget->HandleEvent(left);
}
} // namespace

// Builds the root and resets the hover, the press, the fade count and the clock, so a new root
// starts with no stale pointer targets and its first timed frame has a zero frame time.
KWidget::KWidget(KWindow* window)
{
    K_ASSERT(g_widgets.root == nullptr, 54);
    m_width = window->GetWidth();
    m_height = window->GetHeight();
    m_visible = true;
    m_state = kWidgetNormal;
    m_alpha = 1;
    g_widgets.root = this;
    g_widgets.hovered = nullptr;
    g_widgets.pressed = nullptr;
    g_widgets.runningFades = 0;
    g_widgets.lastClock = -1;
}

// Stays hidden and disabled (the member defaults) until the caller changes it. Appending to the
// tail puts it last in drawing order, on top of earlier siblings, and first in hit testing.
KWidget::KWidget(KWidget* parent, int32_t x, int32_t y, int32_t width, int32_t height, float alpha)
{
    K_ASSERT(g_widgets.root != nullptr, 119);
    K_ASSERT(parent != nullptr, 122);
    K_ASSERT(width >= 0 && height >= 0, 125);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_alpha = alpha;
    m_parent = parent;
    parent->m_children.AddToTail(this);
}

KWidget::~KWidget()
{
    if (m_visible && m_parent)
        SetVisible(false);
    // Widgets go with their screen, fades and all.
    g_widgets.runningFades = 0;
    // Each child's destructor removes it from this list, so repeatedly deleting the head empties
    // the list.
    while (KWidget* child = m_children.GetHead())
        delete child;
    K_ASSERT(m_children.GetCount() == 0, 153);
    if (m_parent)
    {
        m_parent->m_children.Remove(this);
        m_parent = nullptr;
    }
    if (g_widgets.pressed == this)
        g_widgets.pressed = nullptr;
    if (g_widgets.hovered == this)
        g_widgets.hovered = nullptr;
    if (g_widgets.root == this)
        g_widgets.root = nullptr;
    m_width = 0;
    m_height = 0;
}

// A disabled widget refuses everything. A plain move raises a normal widget to hovered, or to
// pressed when it holds the press, so the pointer coming back over a held widget shows it pressed
// again. A release returns true only when this widget is the recorded pressed one.
bool KWidget::HandleEvent(const KEvent& event)
{
    if (m_state == kWidgetDisabled)
        return false;
    switch (event.type)
    {
    case kEventMouseMove:
        if (event.x == kPointerLeft && event.y == kPointerLeft)
            SetState(kWidgetNormal);
        else if (m_state == kWidgetNormal)
            SetState(g_widgets.pressed == this ? kWidgetPressed : kWidgetHovered);
        return true;
    case kEventButtonDown:
        SetState(kWidgetPressed);
        return true;
    case kEventButtonUp:
        SetState(kWidgetHovered);
        return g_widgets.pressed == this;
    default:
        return false;
    }
}

// The base widget draws nothing.
void KWidget::Draw(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float) {}

void KWidget::SetRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    K_ASSERT(width >= 0 && height >= 0, 239);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

// Alpha is untouched until the delay has passed, but the fade counts as running at once, which
// blocks pointer input until it ends.
void KWidget::StartFade(float from, float to, uint32_t delay, uint32_t duration)
{
    m_fade.from = from;
    m_fade.to = to;
    m_fade.delay = delay;
    m_fade.duration = duration;
    m_fade.elapsed = 0;
    m_fade.active = true;
    ++g_widgets.runningFades;
}

// This bypasses hit testing and the input and fade checks. widget must not be null.
void KWidget::SetHover(KWidget* widget)
{
    if (g_widgets.hovered == widget)
        return;
    if (g_widgets.hovered)
        SendPointerLeft(g_widgets.hovered);
    g_widgets.hovered = widget;
    KEvent move;
    move.type = kEventMouseMove;
    widget->HandleEvent(move);
}

// Only layer 0 advances the clock, so several layers drawn in one frame share one frame time. The
// root is clipped to its own size at full opacity, and fades advance after drawing, so a new alpha
// shows on the next frame.
void KWidget::UpdateAndDrawAll(int32_t layer)
{
    KWidget* root = g_widgets.root;
    if (!root)
        return;
    if (layer == 0)
    {
        const uint32_t now = GetMilliseconds();
        // Clock readings of 1000 then 1016 give 16. Unsigned subtraction keeps the difference
        // right when the millisecond counter wraps.
        g_widgets.frameTime = g_widgets.lastClock < 0 ? 0 : now - uint32_t(g_widgets.lastClock);
        g_widgets.lastClock = now;
    }
    root->DrawTree(layer, 0, 0, root->m_width, root->m_height, 0, 0, 1.0f);
    root->AnimateTree(layer);
}

// The clip rectangle is in screen coordinates, and parentX and parentY are the parent's unclipped
// corner. A widget that is off the layer being drawn, or hidden, skips its whole subtree, so
// children appear only on their parent's layer.
void KWidget::DrawTree(int32_t layer, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                       int32_t parentX, int32_t parentY, float parentAlpha)
{
    if (parentAlpha == 0 || (this != g_widgets.root && m_layer != layer) || !m_visible || m_width == 0 ||
        m_height == 0)
        return;
    const int32_t ax = parentX + m_x;
    const int32_t ay = parentY + m_y;
    if (ax >= clipX + clipWidth || ax + m_width <= clipX || ay >= clipY + clipHeight ||
        ay + m_height <= clipY)
        return;
    // With the clip at x 10, width 100 and the widget at 0, width 50: offsetX is 10, screenX is
    // 10, visibleWidth is min(40, 100) = 40. With the widget at 90 instead: offsetX is 0 and
    // visibleWidth is min(50, 20) = 20.
    const int32_t offsetX = std::max(0, clipX - ax);
    const int32_t offsetY = std::max(0, clipY - ay);
    const int32_t screenX = std::max(ax + offsetX, clipX);
    const int32_t screenY = std::max(ay + offsetY, clipY);
    const int32_t visibleWidth = std::min(m_width - offsetX, clipWidth + clipX - screenX);
    const int32_t visibleHeight = std::min(m_height - offsetY, clipHeight + clipY - screenY);
    const float alpha = std::clamp(parentAlpha * m_alpha, 0.0f, 1.0f);
    Draw(screenX, screenY, offsetX, offsetY, visibleWidth, visibleHeight, alpha);
    // Children are clipped to this widget's visible part and inherit its combined opacity.
    for (KWidget* child = m_children.GetHead(); child; child = m_children.GetNext(child))
        child->DrawTree(layer, screenX, screenY, visibleWidth, visibleHeight, ax, ay, alpha);
}

// Unlike drawing, this walks into every child whatever its layer or visibility, so fades on hidden
// widgets still run and finish.
void KWidget::AnimateTree(int32_t layer)
{
    if (this == g_widgets.root || m_layer == layer)
        AdvanceFade();
    for (KWidget* child = m_children.GetHead(); child; child = m_children.GetNext(child))
        child->AnimateTree(layer);
}

// From 0 to 1 over 200 ms with a frame time of 16: the first step gives an elapsed time of 16 and
// an alpha of 0.08. The thirteenth step reaches 208, which is capped at 200, so the alpha becomes
// 1 and the fade ends.
void KWidget::AdvanceFade()
{
    if (!m_fade.active)
        return;
    // A zero frame time (the first frame) counts as 1 ms so that fades still progress.
    const uint32_t dt = g_widgets.frameTime != 0 ? g_widgets.frameTime : 1;
    if (m_fade.delay != 0)
    {
        // The rest of this frame's time is dropped once the delay is over.
        m_fade.delay = m_fade.delay > dt ? m_fade.delay - dt : 0;
        return;
    }
    m_fade.elapsed = std::min(m_fade.elapsed + dt, m_fade.duration);
    // A fade of no duration jumps to its end instead of dividing by zero.
    const float progress = m_fade.duration == 0 ? 1.0f : float(m_fade.elapsed) / float(m_fade.duration);
    SetAlpha(m_fade.from + (m_fade.to - m_fade.from) * progress);
    if (m_fade.elapsed < m_fade.duration)
        return;
    m_fade.active = false;
    K_ASSERT(g_widgets.runningFades >= 0, 930);
    --g_widgets.runningFades;
    // Whatever now lies under the resting pointer becomes hovered.
    if (g_widgets.runningFades == 0 && g_widgets.lastPointerX != -1 && g_widgets.inputEnabled)
    {
        // DispatchEvent now sees no running fades, so this move is hit-tested normally.
        KEvent move;
        move.type = kEventMouseMove;
        move.x = g_widgets.lastPointerX;
        move.y = g_widgets.lastPointerY;
        DispatchEvent(&move);
    }
}

bool KWidget::DispatchEvent(KEvent* event)
{
    KWidget* root = g_widgets.root;
    if (!root || event->type == kEventOther)
        return true;
    // The position is recorded before the input check, so it is current when the last fade ends.
    if (event->type == kEventMouseMove)
    {
        g_widgets.lastPointerX = event->x;
        g_widgets.lastPointerY = event->y;
    }
    // A release always gets through, so no press is left hanging.
    if ((!g_widgets.inputEnabled || g_widgets.runningFades > 0) && event->type != kEventButtonUp)
        return true;
    // This is cleared before hit testing, so no widget counts as holding the press during the
    // release walk.
    if (event->type == kEventButtonUp)
        g_widgets.pressed = nullptr;
    if (event->type == kEventCharacter || event->type == kEventKeyDown || event->type == kEventKeyUp)
    {
        // The game reads the keyboard itself.
        root->HandleEvent(*event);
        return true;
    }
    // When nothing takes the event, a move clears the hover and tells the old widget the pointer
    // left it. An unhandled press records the root as pressed.
    if (!root->HitTest(*event, 0, 0))
    {
        if (event->type == kEventMouseMove && g_widgets.hovered)
        {
            KWidget* left = g_widgets.hovered;
            g_widgets.hovered = nullptr;
            SendPointerLeft(left);
        }
        else if (event->type == kEventButtonDown)
            g_widgets.pressed = root;
    }
    KWidget* pressed = g_widgets.pressed;
    // The parent of a forwarding pressed widget gets each event in its own coordinates. With the
    // parent at 100 under the root and the pressed widget at 20 inside it, sumX is 120, so x 130
    // becomes 130 + 20 - 120 = 30.
    if (pressed && pressed->m_forwardToParent && pressed->m_parent)
    {
        int32_t sumX = 0;
        int32_t sumY = 0;
        for (KWidget* w = pressed; w && w != root; w = w->m_parent)
        {
            sumX += w->m_x;
            sumY += w->m_y;
        }
        KEvent copy = *event;
        copy.x = event->x + pressed->m_x - sumX;
        copy.y = event->y + pressed->m_y - sumY;
        pressed->m_parent->HandleEvent(copy);
    }
    return true;
}

// A pointer event outside the rectangle, or on a hidden, fully transparent or empty widget, misses
// the whole subtree. Otherwise children are asked before the widget itself, which gets the event
// in local coordinates.
bool KWidget::HitTest(const KEvent& event, int32_t originX, int32_t originY)
{
    const int32_t ax = originX + m_x;
    const int32_t ay = originY + m_y;
    if (IsPointerEvent(event.type) &&
        (!m_visible || m_alpha <= 0 || m_width == 0 || m_height == 0 || event.x < ax ||
         event.x >= ax + m_width || event.y < ay || event.y >= ay + m_height))
        return false;
    // The last child is drawn on top, so it is asked first.
    for (KWidget* child = m_children.GetTail(); child; child = m_children.GetPrevious(child))
        if (child->HitTest(event, ax, ay))
            return true;
    // While a button is held, only the pressed widget takes moves, so the hover does not wander
    // while dragging.
    if (event.type == kEventMouseMove && g_widgets.pressed && g_widgets.pressed != this)
        return false;
    KEvent local = event;
    local.x = event.x - ax;
    local.y = event.y - ay;
    if (!HandleEvent(local))
        return false;
    switch (event.type)
    {
    case kEventMouseMove:
        if (g_widgets.hovered != this)
        {
            KWidget* left = g_widgets.hovered;
            g_widgets.hovered = this;
            if (left)
                SendPointerLeft(left);
        }
        break;
    case kEventButtonDown:
        // This is set after HandleEvent, so a button's SetState during the press still sees
        // another widget as pressed and runs the press handler. A later move back over it sees
        // itself and does not.
        g_widgets.pressed = this;
        break;
    case kEventButtonUp:
        g_widgets.pressed = nullptr;
        break;
    default:
        break;
    }
    return true;
}

void KWidget::SetInputEnabled(bool enabled)
{
    g_widgets.inputEnabled = enabled;
}

bool KWidget::IsInputEnabled()
{
    return g_widgets.inputEnabled;
}

KWidget* KWidget::GetRoot()
{
    return g_widgets.root;
}

KWidget* KWidget::GetHovered()
{
    return g_widgets.hovered;
}

KWidget* KWidget::GetPressed()
{
    return g_widgets.pressed;
}

int32_t KWidget::GetRunningFades()
{
    return g_widgets.runningFades;
}

// The handler is process-wide: each call replaces it, and nullptr turns it off.
void KWidget::SetPressHandler(void (*handler)())
{
    g_widgets.pressHandler = handler;
}

void KWidget::RunPressHandler()
{
    if (g_widgets.pressHandler)
        g_widgets.pressHandler();
}
