// The engine key table, polled keys, mouse and joystick, and the software pointer.
#include "engine/KInput.h"

#include "engine/KInputScript.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformKeys.h"

#include <array>

namespace
{
// Each engine key code's Windows virtual-key code; the last entry ends the table.
constexpr uint32_t kPlatformCodes[kKeyCount + 1] = {
    0x25, 0x26, 0x28, 0x27,                                     // arrows: left, up, down, right
    0x20, 0xA0, 0xA1, 0x0D, 0xA3, 0xA2,                         // space, shifts, return, controls
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, // F1 to F12
    0x08, 0x09, 0x1B,                                           // backspace, tab, escape
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,
    0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, // A to Z
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, // 0 to 9
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, // keypad 0 to 9
    0x6A, 0x6B, 0x6D, 0x6E, 0x6F,                               // keypad * + - . /
    0x0C, 0x12, 0x5B, 0x5C, 0x90, 0x91,                         // clear, alt, windows keys, locks
    0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, // punctuation
    9999,                                                       // end of table: no key
};

constexpr uint32_t kLeftShift = 0xA0, kRightShift = 0xA1, kLeftControl = 0xA2, kRightControl = 0xA3;
constexpr uint32_t kGenericShift = 0x10, kGenericControl = 0x11;

// Joystick positions at or beyond these count as a direction.
constexpr uint32_t kLowThreshold = 10;
constexpr uint32_t kHighThreshold = 65500;

std::array<bool, 2> g_captured{};

bool IsCaptured(int32_t joystick)
{
    return joystick >= 0 && joystick <= 1 && g_captured[size_t(joystick)];
}

bool Read(int32_t joystick, platform::JoystickReading& reading)
{
    return IsCaptured(joystick) && platform::ReadJoystick(joystick, reading);
}
} // namespace

void KInput::Initialize(void* window)
{
    platform::SetInputWindow(window);
}

bool KInput::IsKeyDown(int32_t key)
{
    if (key < 0 || key >= kKeyCount)
        return false;
    uint32_t virtualKey = kPlatformCodes[key];
    // The key-state query does not tell left from right modifiers: either Shift answers both codes.
    if (virtualKey == kLeftShift || virtualKey == kRightShift)
        virtualKey = kGenericShift;
    else if (virtualKey == kLeftControl || virtualKey == kRightControl)
        virtualKey = kGenericControl;
    int scancodes[2];
    const int count = platform::ScancodesFromVirtualKey(virtualKey, scancodes);
    for (int i = 0; i < count; ++i)
        if (platform::IsScancodeDown(scancodes[i]))
            return true;
    return false;
}

int32_t KInput::GetKeyFromPlatformCode(uint32_t virtualKey)
{
    for (int32_t key = 0; key < kKeyCount; ++key)
        if (kPlatformCodes[key] == virtualKey)
            return key;
    return kKeyNone;
}

uint32_t KInput::GetPlatformCode(int32_t key)
{
    return key >= 0 && key < kKeyCount ? kPlatformCodes[key] : kPlatformCodes[kKeyCount];
}

int16_t KInput::GetMouseX()
{
    int x = 0, y = 0;
    platform::GetMouse(x, y);
    return int16_t(x);
}

int16_t KInput::GetMouseY()
{
    int x = 0, y = 0;
    platform::GetMouse(x, y);
    return int16_t(y);
}

bool KInput::IsLeftButtonDown()
{
    return (platform::GetMouseButtons() & 1) != 0;
}

bool KInput::IsRightButtonDown()
{
    return (platform::GetMouseButtons() & 2) != 0;
}

void KInput::ShowPointer()
{
    // One call shows it, however often it was hidden.
    platform::ShowSystemPointer(true);
}

void KInput::HidePointer()
{
    platform::ShowSystemPointer(false);
}

bool KInput::CaptureJoystick(int32_t joystick)
{
    if (joystick < 0 || joystick > 1)
        return false;
    ReleaseJoystick(joystick);
    g_captured[size_t(joystick)] = platform::OpenJoystick(joystick);
    return g_captured[size_t(joystick)];
}

void KInput::ReleaseJoystick(int32_t joystick)
{
    if (!IsCaptured(joystick))
        return;
    platform::CloseJoystick(joystick);
    g_captured[size_t(joystick)] = false;
}

bool KInput::IsJoystickLeft(int32_t joystick)
{
    platform::JoystickReading reading;
    return Read(joystick, reading) && reading.x <= kLowThreshold;
}

bool KInput::IsJoystickRight(int32_t joystick)
{
    platform::JoystickReading reading;
    return Read(joystick, reading) && reading.x > kHighThreshold;
}

bool KInput::IsJoystickUp(int32_t joystick)
{
    platform::JoystickReading reading;
    return Read(joystick, reading) && reading.y <= kLowThreshold;
}

bool KInput::IsJoystickDown(int32_t joystick)
{
    platform::JoystickReading reading;
    return Read(joystick, reading) && reading.y > kHighThreshold;
}

bool KInput::IsJoystickButtonDown(int32_t joystick, uint32_t mask)
{
    platform::JoystickReading reading;
    return Read(joystick, reading) && (reading.buttons & mask) != 0;
}

void KInput::OnPresent()
{
    KInputScript::AdvanceFrame();
}
