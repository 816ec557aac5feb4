// The pause of a level or a mini-game: what asks for it (P, the Pause key, the gamepad's Start,
// the window losing its focus, the gamepad unplugged), the paused frames over the dimmed scene,
// and the silence meanwhile. The level's and the mini-games' frame loops call it just before
// they present; the controller installs its window hook.
#pragma once

#include <cstdint>

class KWindow;

// The game's gamepad layout puts Start on button 7 (bit 6), as the controller mapping does.
constexpr uint32_t kPadStartMask = 1u << 6;

// What a level or a mini-game returns when the player left it for the main menu.
constexpr int32_t kResultLeftToMenu = 2;

enum class GPauseChoice
{
    Play,   // no pause, or resumed
    GiveUp, // resumed with Escape held: the level takes the life as it always has
    Menu,   // leave to the main menu
    Closed, // the window was closed while paused
};

class GPause
{
public:
    // Watches the window's messages for the Pause key and the loss of the focus. The controller
    // installs it for the whole run.
    static void InstallHook(KWindow* display);
    static void RemoveHook(KWindow* display);

    // Between a frame's drawing and its present: when a pause was asked for, runs the paused
    // frames until the player resumes or leaves, and puts the frame back in the back buffer.
    // canGiveUp offers Escape (a level); a mini-game offers resuming and the menu only.
    static GPauseChoice Check(KWindow* display, bool canGiveUp);

    // A stage (a level or a mini-game) begins: requests before it and the keys held are
    // forgotten. EndStage: it is over, and nothing asks for a pause until the next one.
    static void Reset();
    static void EndStage();
    // Asks for a pause at the next check (the gamepad was unplugged, or a test).
    static void Request();
    static bool IsPaused();
};
