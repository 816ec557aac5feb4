// Input scripts: the test harness's readable, frame-exact input. A script sets keys, mouse and
// joystick underneath KInput and posts the matching window events, one frame per present.
//
//   # comment
//   frame 0: mouse 400 300
//   10: press Right            (the word "frame" is optional)
//   +30: release Right, tap Up (+N: N frames after the line before)
//   50: hold Space 12          (pressed for 12 frames)
//   60: click mouse-left       (press mouse-left / release mouse-left also work)
//   70: joystick 0 32767 1     (x, y in 0..65535, button mask)
//   80: gamepad unplug         (gamepad plug puts it back)
//   90: focus lost             (focus gained: the window has it again)
//   900: close                 (asks the window to close)
//
// Key names are the engine's (Left, Up, Down, Right, Space, Return, Escape, A..Z, F1..F12, ...),
// compared without case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KInputScript
{
public:
    enum class ActionKind
    {
        Press,
        Release,
        MouseMove,
        MouseDown,
        MouseUp,
        Joystick,
        GamepadPlug,
        GamepadUnplug,
        FocusLost,
        FocusGained,
        Close,
    };
    struct Step
    {
        uint32_t frame = 0;
        ActionKind kind = ActionKind::Press;
        int32_t key = 0;  // key code, or mouse button 1 left, 2 right, 3 middle
        int32_t x = 0, y = 0;
        uint32_t buttons = 0;
    };

    // Parses a script into steps sorted by frame; false with a message naming the line on error.
    static bool Parse(const std::string& text, std::vector<Step>& steps, std::string& error);
    // Switches input to the script and applies its frame-0 steps.
    static bool Start(const std::string& text, std::string& error);
    static bool StartFile(const char* path, std::string& error);
    // Ends the script (and one set aside); input comes from the real devices again.
    static void Stop();
    static bool IsRunning();
    // Sets the running script aside while another plays (a stage's solution); it keeps counting
    // presents meanwhile. False when no script runs.
    static bool Suspend();
    // Goes back to the script set aside, at the frame it counted to: the steps that fell due
    // meanwhile are dropped, and keys and mouse buttons start released.
    static void Resume();
    // Moves to the next frame and applies its steps; the display calls it once per present.
    static void AdvanceFrame();
    static uint32_t GetFrame();
    // The frame of the last step, so a run knows when its script is used up.
    static uint32_t GetLastFrame();

    static const char* GetKeyName(int32_t key);
    // The key code of a name (any case), or -1.
    static int32_t FindKey(const std::string& name);
};
