// A key or button that acts once per press.
#pragma once

struct GLatch
{
    bool held = false;
    // True on the frame the press begins, not while it is held.
    bool Begins(bool down)
    {
        const bool begins = down && !held;
        held = down;
        return begins;
    }
};
