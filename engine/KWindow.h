// The display window interface: one window the game draws into, with its view, clear colour,
// presentation and message pump. KWindowGL and KWindowDX implement it.
#pragma once

#include "engine/KEvent.h"
#include "engine/KObject.h"

#include <cstdint>

class KWindow : public KObject
{
public:
    virtual void ResetView() = 0;
    // Turns and zooms the whole frame about the screen centre, then shifts it; clears first when asked.
    virtual void SetView(float offsetX, float offsetY, float angle, float zoom, bool clear) = 0;
    virtual void SetClearColor(float red, float green, float blue, float alpha) = 0;
    ~KWindow() override = default;
    // depth -1 keeps the desktop's colour depth.
    virtual bool CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                                  const char* title) = 0;
    virtual void Terminate() = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual bool HasFocus() = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void FlipBackBuffer(bool waitWhileInactive, bool resetView) = 0;
    // Handles at most one waiting window event.
    virtual void ProcessEvents() = 0;
    virtual bool IsQuit() = 0;
    virtual void* GetWindowHandle() = 0;
    // Above 0 caps presents at that rate; 0 or below, no cap.
    virtual void SetMaxFrameRate(int32_t framesPerSecond) = 0;
    virtual bool HasTextureRectangle() = 0;
    virtual bool IsHardwareAccelerated() = 0;
    virtual void SetTextureRectangle(bool available) = 0;
    // Below 1 darkens every presented frame with black at alpha 1 - brightness.
    virtual void SetBrightness(float brightness) = 0;
    virtual int16_t GetWidth() = 0;
    virtual int16_t GetHeight() = 0;
    virtual void Restore() = 0;
    virtual void Minimize() = 0;
    virtual void SetSoftwarePointer(bool drawn) = 0;
    virtual void SetMessageHook(KMessageHook hook) = 0;
    virtual void SetEventHandler(KEventHandler handler) = 0;
};
