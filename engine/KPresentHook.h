// A function the display back ends call in FlipBackBuffer right before a frame is presented,
// with the finished frame still in the back buffer: the test harness takes its screenshots
// there. Nothing is installed in a normal run.
#pragma once

using KPresentHook = void (*)(void* context);

// Installs the hook (null removes it); context is handed back on each call.
void SetPresentHook(KPresentHook hook, void* context);
// Called by the back ends; does nothing without a hook.
void RunPresentHook();
