// Polled keyboard, mouse and joystick state, the engine key table (codes 0 to 92, 93 no key)
// with each key's Windows virtual-key code, the system pointer and the software pointer.
// Under the test harness the same calls answer from an input script (KInputScript).
#pragma once

#include <cstdint>

enum KKey : int32_t
{
    kKeyLeft = 0,
    kKeyUp = 1,
    kKeyDown = 2,
    kKeyRight = 3,
    kKeySpace = 4,
    kKeyLeftShift = 5,
    kKeyRightShift = 6,
    kKeyReturn = 7,
    kKeyRightControl = 8,
    kKeyLeftControl = 9,
    kKeyF1 = 10, // F1 to F12: 10 to 21
    kKeyBackspace = 22,
    kKeyTab = 23,
    kKeyEscape = 24,
    kKeyA = 25, // A to Z: 25 to 50
    kKey0 = 51, // main keyboard 0 to 9: 51 to 60
    kKeyPad0 = 61, // keypad 0 to 9: 61 to 70
    kKeyPadMultiply = 71,
    kKeyPadAdd = 72,
    kKeyPadSubtract = 73,
    kKeyPadDecimal = 74,
    kKeyPadDivide = 75,
    kKeyClear = 76,
    kKeyAlt = 77,
    kKeyLeftWindows = 78,
    kKeyRightWindows = 79,
    kKeyNumLock = 80,
    kKeyScrollLock = 81,
    kKeySemicolon = 82, // ;: =+ ,< -_ .> /? `~ [{ \| ]} ' : 82 to 92
    kKeyCount = 93,
    kKeyNone = 93,
};

class KInput
{
public:
    // Called by the display back ends when they create their window (an SDL_Window*).
    static void Initialize(void* window);
    static bool IsKeyDown(int32_t key);
    // The first key code whose table entry has this virtual-key code; 93 when none has.
    static int32_t GetKeyFromPlatformCode(uint32_t virtualKey);
    // The table's virtual-key code of a key code (9999 for 93 and beyond).
    static uint32_t GetPlatformCode(int32_t key);
    // Pointer position in the 800 x 600 frame's pixels; outside the window, negative or beyond its size.
    static int16_t GetMouseX();
    static int16_t GetMouseY();
    static bool IsLeftButtonDown();
    static bool IsRightButtonDown();
    static void ShowPointer();
    static void HidePointer();
    static bool CaptureJoystick(int32_t joystick);
    static void ReleaseJoystick(int32_t joystick);
    static bool IsJoystickLeft(int32_t joystick);
    static bool IsJoystickRight(int32_t joystick);
    static bool IsJoystickUp(int32_t joystick);
    static bool IsJoystickDown(int32_t joystick);
    // Whether any button of the mask is held (bit 0 is button 1).
    static bool IsJoystickButtonDown(int32_t joystick, uint32_t mask);
    static void CreateSoftwarePointer();
    static void DestroySoftwarePointer();
    // Draws the 16 x 16 arrow blended with its tip at the pointer; the display calls it before presenting.
    static void DrawSoftwarePointer();
    // The display calls this once per present: a running input script moves to its next frame.
    static void OnPresent();
};
