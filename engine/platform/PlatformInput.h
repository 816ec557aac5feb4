// Keyboard, mouse and joystick state from SDL, or from the test harness's script, and the
// system pointer. KInput is built on this; the window layer tells it how the 800 x 600 frame
// sits in the window so pointer positions come back in frame pixels.
#pragma once

#include <cstdint>

namespace platform
{
struct JoystickReading
{
    uint32_t x = 32767, y = 32767; // 0..65535, 32767 centred
    uint32_t buttons = 0;          // bit 0 is button 1
};

void SetInputWindow(void* sdlWindow);
// Where the frame sits in the window: window pixel = offset + frame pixel * scale.
void SetFrameMapping(int offsetX, int offsetY, float scale);

// Whether the key of this scancode is held now.
bool IsScancodeDown(int scancode);
// Pointer in frame pixels relative to the window (negative or beyond the frame outside it).
void GetMouse(int& x, int& y);
// Buttons held: bit 0 left, bit 1 right, bit 2 middle.
uint32_t GetMouseButtons();
void ShowSystemPointer(bool visible);

bool OpenJoystick(int index);
void CloseJoystick(int index);
// Whether a gamepad is there to be read at index: an open one still attached, or (not open) a
// device plugged in since. Scripted: the script's plug state.
bool IsJoystickConnected(int index);
// Polls a joystick that is open; false when the poll fails. A device with a game controller
// mapping reads through it: A is button 1, Start button 7, the left stick and the arrows steer.
bool ReadJoystick(int index, JoystickReading& reading);

// The scripted source: while on, every query above answers from these values, and the setters
// also post the matching window events (key, button, motion) to the event queue.
void SetScriptedInput(bool on);
bool IsScriptedInput();
void ScriptKey(int scancode, bool down);
void ScriptMouseMove(int x, int y);
void ScriptMouseButton(int button, bool down); // 1 left, 2 right, 3 middle
void ScriptJoystick(uint32_t x, uint32_t y, uint32_t buttons);
// The scripted gamepad is plugged in (the default) or not; unplugged, it reads nothing.
void ScriptJoystickConnected(bool connected);
// Posts the window gaining or losing the input focus.
void ScriptFocus(bool focused);
// Posts a request to close the window.
void ScriptClose();
// Posts the script's events made before any window could receive them; the window's event pump
// calls it before it takes the next event.
void PostWaitingScriptEvents();

// A virtual joystick for tests of the real joystick path; returns its device index or -1.
int AttachVirtualJoystick();
void DetachVirtualJoysticks();
void SetVirtualJoystick(int index, int16_t x, int16_t y, uint32_t buttons);
} // namespace platform
