// SDL keyboard, mouse and joystick polling, and the scripted input state.
#include "engine/platform/PlatformInput.h"

#include "engine/platform/PlatformKeys.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <vector>

namespace platform
{
namespace
{
// Input is read against this window: GetMouse measures the global pointer from its position, and
// script events are addressed to its ID (0 while unset).
SDL_Window* g_window = nullptr;
// Set by SetFrameMapping: window pixel = offset + frame pixel * scale, used both ways by
// FrameToWindow and WindowToFrame.
int g_offsetX = 0, g_offsetY = 0;
float g_scale = 1.0f;

// One handle per slot, 0 and 1; the slot number is also the SDL device index opened into it.
std::array<SDL_Joystick*, 2> g_joysticks{};
// Set where the device has a game controller mapping: read through it, so the common pads
// give the same buttons and sticks. The joystick above is then the controller's own.
std::array<SDL_GameController*, 2> g_controllers{};
// Opened by the game and not closed since: read again whenever the device is there.
std::array<bool, 2> g_joystickWanted{};
// Kept open so SetVirtualJoystick can find each device by its instance; closed by
// DetachVirtualJoysticks.
std::vector<SDL_Joystick*> g_virtualHandles;

// Replaced whole by SetScriptedInput, so each start or stop of scripting begins with no keys, the
// pointer at 0,0, no buttons and a centred, plugged-in joystick.
struct ScriptedState
{
    bool on = false;
    // Indexed by scancode; IsScancodeDown and ScriptKey reject scancodes outside
    // 1..SDL_NUM_SCANCODES-1 before indexing.
    std::array<bool, SDL_NUM_SCANCODES> keys{};
    int mouseX = 0, mouseY = 0;
    // Same bits as GetMouseButtons: 1 left, 2 right, 4 middle.
    uint32_t buttons = 0;
    JoystickReading joystick;
    bool joystickConnected = true;
};
ScriptedState g_script;

// Script events made before SDL's video is up (a script's frame 0 is applied before the window
// exists) would be lost; they wait here for the first pump of a window. Pointer events keep
// their frame position, mapped into the window when they are posted.
struct WaitingEvent
{
    SDL_Event event;
    // The frame position of a pointer event, mapped into the window only when it is finally
    // posted; 0 for other events.
    int frameX, frameY;
};
std::vector<WaitingEvent> g_waitingEvents;

bool EnsureSubsystem(Uint32 flags)
{
    // Skips SDL_InitSubSystem when every requested flag is already up; true whenever the subsystem
    // is usable afterwards.
    return SDL_WasInit(flags) == flags || SDL_InitSubSystem(flags) == 0;
}

// Opens device index into slot, through its controller mapping when it has one.
SDL_Joystick* OpenDevice(int slot, int index)
{
    // Falls back to a plain joystick when the device has no mapping, the controller subsystem
    // cannot start or the controller open fails; the slot's controller then stays null.
    if (SDL_IsGameController(index) && EnsureSubsystem(SDL_INIT_GAMECONTROLLER))
        if (SDL_GameController* controller = SDL_GameControllerOpen(index))
        {
            // Only the controller is stored here; the caller stores the returned joystick in
            // g_joysticks, and CloseDevice relies on that pairing.
            g_controllers[size_t(slot)] = controller;
            return SDL_GameControllerGetJoystick(controller);
        }
    return SDL_JoystickOpen(index);
}

void CloseDevice(int slot)
{
    // References, so both slots are emptied after closing and a later open starts from null.
    SDL_Joystick*& joystick = g_joysticks[size_t(slot)];
    SDL_GameController*& controller = g_controllers[size_t(slot)];
    if (controller)
        SDL_GameControllerClose(controller); // closes its joystick too
    else if (joystick)
        SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
}

// The game's layout is the controller's: A is button 1 (bit 0), Start button 7 (bit 6); the
// left stick and the pad's arrows both steer.
void ReadController(SDL_GameController* controller, JoystickReading& reading)
{
    // Brings every controller's state up to date before it is read, instead of waiting for event
    // processing.
    SDL_GameControllerUpdate();
    int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    // The pad's arrows override the stick on their axis: left sets x to -32768 whatever the stick
    // says, and with left and right both held right wins, being checked second.
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        x = -32768;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        x = 32767;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP))
        y = -32768;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
        y = 32767;
    // Shifts -32768..32767 to 0..65535: -32768 gives 0, a centred 0 gives 32768, 32767 gives
    // 65535.
    reading.x = uint32_t(x + 32768);
    reading.y = uint32_t(y + 32768);
    reading.buttons = 0;
    // Bit b is SDL's controller button b; the b < 32 guard keeps the shift within the 32-bit mask.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b)
        if (SDL_GameControllerGetButton(controller, SDL_GameControllerButton(b)))
            reading.buttons |= 1u << b;
}

int FrameToWindow(int value, int offset)
{
    // Rounded to the nearest window pixel: offset 40, scale 1.5 and frame 100 give 40 + 150 = 190.
    return offset + int(std::lround(float(value) * g_scale));
}

int WindowToFrame(int value, int offset)
{
    // Floor, not truncation, so points left of or above the frame stay negative: offset 40, scale
    // 2 and window 39 give floor(-0.5) = -1, not 0.
    return int(std::floor(float(value - offset) / g_scale));
}

Uint32 WindowId()
{
    // 0 while no input window is set.
    return g_window ? SDL_GetWindowID(g_window) : 0;
}

void PostScriptEvent(SDL_Event& event, int frameX = 0, int frameY = 0)
{
    // Before video is up the event waits with its frame position for PostWaitingScriptEvents;
    // otherwise it goes straight to SDL's queue with the coordinates mapped now.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        g_waitingEvents.push_back({event, frameX, frameY});
    else
        SDL_PushEvent(&event);
}

void PushMouseButton(int button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    // Script button 2 is right and 3 middle; any other number, 1 included, is the left button.
    event.button.button = Uint8(button == 2 ? SDL_BUTTON_RIGHT : button == 3 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    // The button event is placed at the scripted pointer's last position.
    event.button.x = FrameToWindow(g_script.mouseX, g_offsetX);
    event.button.y = FrameToWindow(g_script.mouseY, g_offsetY);
    PostScriptEvent(event, g_script.mouseX, g_script.mouseY);
}
} // namespace

void SetInputWindow(void* sdlWindow)
{
    g_window = static_cast<SDL_Window*>(sdlWindow);
}

void SetFrameMapping(int offsetX, int offsetY, float scale)
{
    g_offsetX = offsetX;
    g_offsetY = offsetY;
    // A zero or negative scale falls back to 1, so WindowToFrame never divides by zero or flips
    // the pointer.
    g_scale = scale > 0 ? scale : 1.0f;
}

bool IsScancodeDown(int scancode)
{
    // Scancode 0 (SDL's unknown key) and anything past the table answer false, in both modes.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES)
        return false;
    if (g_script.on)
        return g_script.keys[size_t(scancode)];
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // SDL's array may be shorter than the range checked above, hence the count check.
    return state && scancode < count && state[scancode];
}

void GetMouse(int& x, int& y)
{
    if (g_script.on)
    {
        x = g_script.mouseX;
        y = g_script.mouseY;
        return;
    }
    // With a window, the global pointer minus the window's position gives window coordinates that
    // can lie outside it; without one, SDL's window-relative state is used with no subtraction.
    int gx = 0, gy = 0, wx = 0, wy = 0;
    if (g_window)
    {
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(g_window, &wx, &wy);
    }
    else
        SDL_GetMouseState(&gx, &gy);
    x = WindowToFrame(gx - wx, g_offsetX);
    y = WindowToFrame(gy - wy, g_offsetY);
}

uint32_t GetMouseButtons()
{
    if (g_script.on)
        return g_script.buttons;
    // Read globally, so buttons held outside the window still count; only left, right and middle
    // are reported.
    const Uint32 state = SDL_GetGlobalMouseState(nullptr, nullptr);
    uint32_t buttons = 0;
    if (state & SDL_BUTTON(SDL_BUTTON_LEFT))
        buttons |= 1;
    if (state & SDL_BUTTON(SDL_BUTTON_RIGHT))
        buttons |= 2;
    if (state & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        buttons |= 4;
    return buttons;
}

void ShowSystemPointer(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool OpenJoystick(int index)
{
    if (index < 0 || index > 1)
        return false;
    // Any handle already in the slot is closed first, and the slot is unwanted until the open
    // below succeeds; scripted mode returns after that without touching SDL.
    CloseJoystick(index);
    if (g_script.on)
        return g_script.joystickConnected;
    // The slot doubles as the SDL device index, so slot 1 needs at least two devices listed.
    if (!EnsureSubsystem(SDL_INIT_JOYSTICK) || index >= SDL_NumJoysticks())
        return false;
    g_joysticks[size_t(index)] = OpenDevice(index, index);
    // Wanted only when the open worked; ReadJoystick reopens wanted slots after an unplug.
    g_joystickWanted[size_t(index)] = g_joysticks[size_t(index)] != nullptr;
    return g_joystickWanted[size_t(index)];
}

void CloseJoystick(int index)
{
    if (index < 0 || index > 1)
        return;
    // Cleared before closing so ReadJoystick will not reopen the slot.
    g_joystickWanted[size_t(index)] = false;
    CloseDevice(index);
}

bool IsJoystickConnected(int index)
{
    if (index < 0 || index > 1)
        return false;
    if (g_script.on)
        return g_script.joystickConnected;
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
        return false;
    SDL_Joystick* joystick = g_joysticks[size_t(index)];
    // An open device answers from SDL's attached state, without polling.
    if (joystick)
        return SDL_JoystickGetAttached(joystick);
    // Not open: SDL lists a device once the window's pump has seen it arrive.
    SDL_JoystickUpdate();
    return index < SDL_NumJoysticks();
}

bool ReadJoystick(int index, JoystickReading& reading)
{
    if (index < 0 || index > 1)
        return false;
    if (g_script.on)
    {
        reading = g_script.joystick;
        return g_script.joystickConnected;
    }
    // Each query reads the device anew: a gamepad unplugged since is let go, and one plugged in
    // again (SDL lists it once the window's pump has seen its device event) is opened again.
    SDL_Joystick*& joystick = g_joysticks[size_t(index)];
    // A handle whose device is gone is closed, but the slot stays wanted.
    if (joystick && !SDL_JoystickGetAttached(joystick))
        CloseDevice(index);
    // Reopens only slots the game asked for, and only once SDL lists a device at that index again.
    if (!joystick && g_joystickWanted[size_t(index)] && index < SDL_NumJoysticks())
        joystick = OpenDevice(index, index);
    if (!joystick)
        return false;
    // Mapped devices read through the controller and skip the raw axes and buttons below.
    if (SDL_GameController* controller = g_controllers[size_t(index)])
    {
        ReadController(controller, reading);
        return true;
    }
    SDL_JoystickUpdate();
    // SDL's axes run -32768..32767; the game's 0..65535.
    reading.x = uint32_t(int(SDL_JoystickGetAxis(joystick, 0)) + 32768);
    reading.y = uint32_t(int(SDL_JoystickGetAxis(joystick, 1)) + 32768);
    reading.buttons = 0;
    const int buttons = SDL_JoystickNumButtons(joystick);
    // At most 32 buttons fit the mask; bit b is raw button b.
    for (int b = 0; b < buttons && b < 32; ++b)
        if (SDL_JoystickGetButton(joystick, b))
            reading.buttons |= 1u << b;
    return true;
}

void SetScriptedInput(bool on)
{
    // Reset on every switch, on or off: held keys and waiting events are dropped, so one script's
    // state never carries into the next run or into real input.
    g_script = ScriptedState{};
    g_waitingEvents.clear();
    g_script.on = on;
}

bool IsScriptedInput()
{
    return g_script.on;
}

void ScriptKey(int scancode, bool down)
{
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES)
        return;
    // A down for a key already held is posted as a repeat; the first down and every up are not.
    const bool repeat = g_script.keys[size_t(scancode)] && down;
    g_script.keys[size_t(scancode)] = down;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = SDL_Scancode(scancode);
    // The keycode follows the current layout, as for real presses.
    event.key.keysym.sym = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    PostScriptEvent(event);
}

void ScriptMouseMove(int x, int y)
{
    g_script.mouseX = x;
    g_script.mouseY = y;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.x = FrameToWindow(x, g_offsetX);
    event.motion.y = FrameToWindow(y, g_offsetY);
    event.motion.state = g_script.buttons;
    PostScriptEvent(event, x, y);
}

void ScriptMouseButton(int button, bool down)
{
    // Button 2 sets value 2, button 3 value 4 and any other value 1, matching the bits
    // GetMouseButtons reports.
    const uint32_t bit = button == 2 ? 2u : button == 3 ? 4u : 1u;
    // The state changes before the event is posted, so queries already see the new button.
    g_script.buttons = down ? (g_script.buttons | bit) : (g_script.buttons & ~bit);
    PushMouseButton(button, down);
}

// Only stored, with no event posted; ReadJoystick answers with these values while scripting is on.
void ScriptJoystick(uint32_t x, uint32_t y, uint32_t buttons)
{
    g_script.joystick.x = x;
    g_script.joystick.y = y;
    g_script.joystick.buttons = buttons;
}

void ScriptJoystickConnected(bool connected)
{
    // Unplugged, ReadJoystick still copies the stored reading but returns false.
    g_script.joystickConnected = connected;
}

void ScriptFocus(bool focused)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = WindowId();
    PostScriptEvent(event);
}

void ScriptClose()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = WindowId();
    PostScriptEvent(event);
}

void PostWaitingScriptEvents()
{
    // Nothing is posted until video is up; the events keep waiting, in order.
    if (g_waitingEvents.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    for (WaitingEvent& waiting : g_waitingEvents)
    {
        SDL_Event& event = waiting.event;
        // Made for no window: addressed now to the one input is read from, if any.
        switch (event.type)
        {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.key.windowID = WindowId();
            break;
        case SDL_MOUSEMOTION:
            event.motion.windowID = WindowId();
            // Mapped with the frame mapping in force now, not the one when the event was made.
            event.motion.x = FrameToWindow(waiting.frameX, g_offsetX);
            event.motion.y = FrameToWindow(waiting.frameY, g_offsetY);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            event.button.windowID = WindowId();
            event.button.x = FrameToWindow(waiting.frameX, g_offsetX);
            event.button.y = FrameToWindow(waiting.frameY, g_offsetY);
            break;
        case SDL_WINDOWEVENT:
            event.window.windowID = WindowId();
            break;
        default:
            break;
        }
        SDL_PushEvent(&event);
    }
    // Cleared after posting so each waiting event is posted once.
    g_waitingEvents.clear();
}

int AttachVirtualJoystick()
{
    if (!EnsureSubsystem(SDL_INIT_JOYSTICK))
        return -1;
    // Two axes, eight buttons and no hats, matching the axes 0 and 1 and buttons 0..7 that
    // SetVirtualJoystick sets.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
    if (index < 0)
        return -1;
    // An open handle is needed to set its values.
    if (SDL_Joystick* handle = SDL_JoystickOpen(index))
        g_virtualHandles.push_back(handle);
    return index;
}

void DetachVirtualJoysticks()
{
    for (SDL_Joystick* handle : g_virtualHandles)
        SDL_JoystickClose(handle);
    g_virtualHandles.clear();
    // Walks from the last index down, so detaching a device never shifts an index still to be
    // visited; every virtual device SDL lists is detached, not only those made here.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i))
            SDL_JoystickDetachVirtual(i);
}

void SetVirtualJoystick(int index, int16_t x, int16_t y, uint32_t buttons)
{
    // Device index to instance ID to the open handle; null when nothing holds it open, and then
    // nothing is set.
    SDL_Joystick* handle = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    if (!handle)
        return;
    SDL_JoystickSetVirtualAxis(handle, 0, x);
    SDL_JoystickSetVirtualAxis(handle, 1, y);
    // Bits 0..7 of buttons drive the eight buttons; higher bits are ignored.
    for (int b = 0; b < 8; ++b)
        SDL_JoystickSetVirtualButton(handle, b, (buttons >> b) & 1 ? SDL_PRESSED : SDL_RELEASED);
}
} // namespace platform
