// The widget tree of the menus: one root over the window, widgets under it that own their
// children, drawn clipped to their parents with opacity multiplied down the tree, fades, and the
// dispatch of the window's pointer events (hover, press and release tracking). The game calls
// UpdateAndDrawAll once a frame and installs DispatchEvent as the display's event handler.
#pragma once

#include "engine/KEvent.h"
#include "engine/KList.h"
#include "engine/KObjectListable.h"
#include "engine/KWindow.h"

#include <cstdint>

enum KWidgetState : int32_t
{
    kWidgetDisabled = 0,
    kWidgetNormal = 1,
    kWidgetHovered = 2,
    kWidgetPressed = 3,
};

class KWidget : public KObjectListable
{
public:
    // The root: covers the window, visible, normal. There is one root per program.
    explicit KWidget(KWindow* window);
    // A hidden, disabled widget appended to the parent's children; the parent owns it from now on.
    KWidget(KWidget* parent, int32_t x, int32_t y, int32_t width, int32_t height, float alpha);
    // Deletes the children, then leaves the parent.
    ~KWidget() override;

    virtual void SetLayer(int32_t layer) { m_layer = layer; }
    virtual void SetState(int32_t state) { m_state = state; }
    virtual void SetAlpha(float alpha) { m_alpha = alpha; }
    // event x and y are relative to this widget's corner. True when the event was handled.
    virtual bool HandleEvent(const KEvent& event);
    // Draws the visible part: screen corner, offset of that part within the widget, its size.
    virtual void Draw(int32_t screenX, int32_t screenY, int32_t offsetX, int32_t offsetY,
                      int32_t visibleWidth, int32_t visibleHeight, float alpha);

    void SetVisible(bool visible) { m_visible = visible; }
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // An opacity change from -> to over duration ms, after delay ms.
    void StartFade(float from, float to, uint32_t delay, uint32_t duration);

    int32_t GetState() const { return m_state; }
    float GetAlpha() const { return m_alpha; }
    int32_t GetLayer() const { return m_layer; }
    bool IsVisible() const { return m_visible; }
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    KWidget* GetParent() const { return m_parent; }
    const KList<KWidget>& GetChildren() const { return m_children; }
    void SetForwardToParent(bool forward) { m_forwardToParent = forward; }

    // Moves the hover to widget as if the pointer had moved onto it (keyboard navigation).
    static void SetHover(KWidget* widget);
    // Once a frame: advances the frame time (layer 0), draws the tree and advances its fades.
    static void UpdateAndDrawAll(int32_t layer);
    // The display's event handler: passes one window event to the tree. Always true, so the
    // window's own handling goes on.
    static bool DispatchEvent(KEvent* event);
    static void SetInputEnabled(bool enabled);
    static bool IsInputEnabled();
    static KWidget* GetRoot();
    static KWidget* GetHovered();
    static KWidget* GetPressed();
    static int32_t GetRunningFades();
    // Called when a button becomes pressed (the game plays its click there).
    static void SetPressHandler(void (*handler)());

protected:
    // Calls the press handler, when one is set.
    static void RunPressHandler();

private:
    void DrawTree(int32_t layer, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                  int32_t parentX, int32_t parentY, float parentAlpha);
    void AnimateTree(int32_t layer);
    void AdvanceFade();
    bool HitTest(const KEvent& event, int32_t originX, int32_t originY);

    int32_t m_width = 0;
    int32_t m_height = 0;
    KWidget* m_parent = nullptr;
    int32_t m_layer = 0;
    bool m_visible = false;
    bool m_forwardToParent = false;
    int32_t m_state = kWidgetDisabled;
    int32_t m_x = 0;
    int32_t m_y = 0;
    float m_alpha = 1;
    struct Fade
    {
        bool active = false;
        float from = 0;
        float to = 0;
        uint32_t delay = 0;
        uint32_t duration = 0;
        uint32_t elapsed = 0;
    } m_fade;
    KList<KWidget> m_children;
};
