// Parsing and playing input scripts.
#include "engine/KInputScript.h"

#include "engine/KInput.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformKeys.h"

#include "engine/KText.h"
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace
{
// The names in key-code order, packed as a table.
// clang-format off
constexpr const char* kKeyNames[kKeyCount] = {
    "Left", "Up", "Down", "Right", "Space", "LeftShift", "RightShift", "Return", "RightControl",
    "LeftControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Backspace", "Tab", "Escape", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "Pad0", "Pad1", "Pad2", "Pad3", "Pad4", "Pad5", "Pad6", "Pad7", "Pad8", "Pad9",
    "PadMultiply", "PadAdd", "PadSubtract", "PadDecimal", "PadDivide", "Clear", "Alt", "LeftWindows",
    "RightWindows", "NumLock", "ScrollLock", "Semicolon", "Equals", "Comma", "Minus", "Period", "Slash",
    "Grave", "LeftBracket", "Backslash", "RightBracket", "Quote",
};
// clang-format on

std::vector<KInputScript::Step> g_steps;
// Index of the first step not yet applied. Steps are sorted by frame, so every step before this
// index has already been played.
size_t g_next = 0;
// Presents counted since Start. Stop leaves it as it was, so GetFrame still reports where the
// script ended.
uint32_t g_frame = 0;
bool g_running = false;

// Holds a script that Suspend put aside. held marks that one is waiting, and frame keeps counting
// in AdvanceFrame so Resume can pick up at the frame it would have reached.
struct SetAside
{
    bool held = false;
    std::vector<KInputScript::Step> steps;
    size_t next = 0;
    uint32_t frame = 0;
};
SetAside g_setAside;

// Maps the three mouse button names, in any case, to the button numbers that Step.key carries for
// mouse steps. A result of 0 means the name is no mouse button and must be looked up as a key.
int MouseButton(const std::string& name)
{
    if (CompareIgnoringCase(name.c_str(), "mouse-left") == 0)
        return 1;
    if (CompareIgnoringCase(name.c_str(), "mouse-right") == 0)
        return 2;
    if (CompareIgnoringCase(name.c_str(), "mouse-middle") == 0)
        return 3;
    return 0;
}

// Reads the next word and accepts it only when the whole word is a decimal number, so "12x" fails.
// When no word is left, value is not touched, which lets callers keep their default.
bool ParseNumber(std::istringstream& in, long& value)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return end && *end == '\0' && !word.empty();
}

// One action at a frame; some expand to two steps (tap, hold, click).
bool ParseAction(const std::string& text, uint32_t frame, std::vector<KInputScript::Step>& steps,
                 std::string& error)
{
    std::istringstream in(text);
    std::string verb, target;
    in >> verb;
    KInputScript::Step step;
    step.frame = frame;
    auto lower = [](std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    verb = lower(verb);
    if (verb == "press" || verb == "release" || verb == "tap" || verb == "hold" || verb == "click")
    {
        if (!(in >> target))
        {
            error = "missing key after " + verb;
            return false;
        }
        // A tap or click releases one frame after the press, while hold takes its length from the
        // script. For example, "50: hold Space 12" gives a press at 50 and a release at 62.
        long holdFrames = 1;
        if (verb == "hold" && (!ParseNumber(in, holdFrames) || holdFrames < 1))
        {
            error = "hold needs a key and a number of frames";
            return false;
        }
        const int button = MouseButton(target);
        // Mouse button names are checked before key names, and FindKey answers -1 for an unknown
        // name.
        const int32_t key = button ? button : KInputScript::FindKey(target);
        if (key < 0)
        {
            error = "unknown key " + target;
            return false;
        }
        step.key = key;
        const bool release = verb == "release";
        step.kind = button
                        ? (release ? KInputScript::ActionKind::MouseUp : KInputScript::ActionKind::MouseDown)
                        : (release ? KInputScript::ActionKind::Release : KInputScript::ActionKind::Press);
        steps.push_back(step);
        // The release step is appended right after the press. Parse sorts all steps by frame
        // afterwards, so the order here does not matter.
        if (verb == "tap" || verb == "hold" || verb == "click")
        {
            step.frame = frame + uint32_t(holdFrames);
            step.kind = button ? KInputScript::ActionKind::MouseUp : KInputScript::ActionKind::Release;
            steps.push_back(step);
        }
    }
    else if (verb == "mouse")
    {
        long x = 0, y = 0;
        if (!ParseNumber(in, x) || !ParseNumber(in, y))
        {
            error = "mouse needs x and y";
            return false;
        }
        step.kind = KInputScript::ActionKind::MouseMove;
        step.x = int32_t(x);
        step.y = int32_t(y);
        steps.push_back(step);
    }
    else if (verb == "joystick")
    {
        long x = 0, y = 0, buttons = 0;
        if (!ParseNumber(in, x) || !ParseNumber(in, y))
        {
            error = "joystick needs x and y";
            return false;
        }
        // The button mask is optional and stays 0 when the action ends after y.
        ParseNumber(in, buttons);
        step.kind = KInputScript::ActionKind::Joystick;
        // Joystick values outside 0..65535 are clamped to that range rather than rejected.
        step.x = int32_t(std::clamp(x, 0L, 65535L));
        step.y = int32_t(std::clamp(y, 0L, 65535L));
        step.buttons = uint32_t(buttons);
        steps.push_back(step);
    }
    else if (verb == "gamepad" || verb == "focus")
    {
        std::string state;
        in >> state;
        state = lower(state);
        using Kind = KInputScript::ActionKind;
        if (verb == "gamepad" && (state == "plug" || state == "unplug"))
            step.kind = state == "plug" ? Kind::GamepadPlug : Kind::GamepadUnplug;
        else if (verb == "focus" && (state == "lost" || state == "gained"))
            step.kind = state == "lost" ? Kind::FocusLost : Kind::FocusGained;
        else
        {
            error = verb == "gamepad" ? "gamepad needs plug or unplug" : "focus needs lost or gained";
            return false;
        }
        steps.push_back(step);
    }
    else if (verb == "close")
    {
        step.kind = KInputScript::ActionKind::Close;
        steps.push_back(step);
    }
    else
    {
        error = "unknown action " + verb;
        return false;
    }
    // Any word left after a complete action fails the whole action, so a line like "press A B" is
    // reported.
    std::string extra;
    if (in >> extra)
    {
        error = "unexpected " + extra;
        return false;
    }
    return true;
}

// Turns one step into the matching platform call. Mouse button steps pass Step.key straight
// through as the button number 1, 2 or 3.
void Apply(const KInputScript::Step& step)
{
    int scancodes[2];
    switch (step.kind)
    {
    case KInputScript::ActionKind::Press:
    case KInputScript::ActionKind::Release:
        // A script presses the key the table names: the first scancode of its virtual key.
        if (platform::ScancodesFromVirtualKey(KInput::GetPlatformCode(step.key), scancodes) > 0)
            platform::ScriptKey(scancodes[0], step.kind == KInputScript::ActionKind::Press);
        break;
    case KInputScript::ActionKind::MouseMove:
        platform::ScriptMouseMove(step.x, step.y);
        break;
    case KInputScript::ActionKind::MouseDown:
    case KInputScript::ActionKind::MouseUp:
        platform::ScriptMouseButton(step.key, step.kind == KInputScript::ActionKind::MouseDown);
        break;
    case KInputScript::ActionKind::Joystick:
        platform::ScriptJoystick(uint32_t(step.x), uint32_t(step.y), step.buttons);
        break;
    case KInputScript::ActionKind::GamepadPlug:
    case KInputScript::ActionKind::GamepadUnplug:
        platform::ScriptJoystickConnected(step.kind == KInputScript::ActionKind::GamepadPlug);
        break;
    case KInputScript::ActionKind::FocusLost:
    case KInputScript::ActionKind::FocusGained:
        platform::ScriptFocus(step.kind == KInputScript::ActionKind::FocusGained);
        break;
    case KInputScript::ActionKind::Close:
        platform::ScriptClose();
        break;
    }
}

// Applies, in order, every step due at or before the current frame. It relies on g_steps being
// sorted by frame, and runs on Start, on Resume and after each frame advance.
void ApplyDue()
{
    while (g_next < g_steps.size() && g_steps[g_next].frame <= g_frame)
        Apply(g_steps[g_next++]);
}
} // namespace

// Works line by line. Text after '#' is dropped and blank lines are skipped. The part before the
// first colon is the frame, optionally prefixed by "frame" in any case, and the rest is a
// comma-separated list of actions.
bool KInputScript::Parse(const std::string& text, std::vector<Step>& steps, std::string& error)
{
    steps.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    uint32_t previous = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        const size_t colon = line.find(':');
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        if (colon == std::string::npos)
        {
            error = "line " + std::to_string(lineNumber) + ": expected \"frame N: action\"";
            return false;
        }
        std::string when = line.substr(first, colon - first);
        if (CompareIgnoringCase(when.c_str(), "frame", 5) == 0)
            when = when.substr(5);
        // A '+' makes the frame relative to the previous line's frame, which is 0 before the first
        // line. For example, "10: ..." followed by "+30: ..." gives frame 40; strtol itself
        // accepts the leading '+'.
        const bool relative = when.find('+') != std::string::npos;
        char* end = nullptr;
        const long number = std::strtol(when.c_str(), &end, 10);
        // Leading blanks are skipped by strtol, but after the number only spaces or tabs may
        // follow.
        if (!end || end == when.c_str() || std::string(end).find_first_not_of(" \t") != std::string::npos ||
            number < 0 || (relative && number < 0))
        {
            error = "line " + std::to_string(lineNumber) + ": bad frame \"" + when + "\"";
            return false;
        }
        const uint32_t frame = relative ? previous + uint32_t(number) : uint32_t(number);
        previous = frame;
        std::istringstream actions(line.substr(colon + 1));
        std::string action;
        // Several actions on one line share its frame. Empty pieces, such as those left by a
        // trailing comma, are skipped.
        while (std::getline(actions, action, ','))
        {
            if (action.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            std::string actionError;
            if (!ParseAction(action, frame, steps, actionError))
            {
                error = "line " + std::to_string(lineNumber) + ": " + actionError;
                return false;
            }
        }
    }
    // A stable sort keeps steps of the same frame in the order written, so "press A, release A" on
    // one frame still presses before it releases.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return true;
}

bool KInputScript::Start(const std::string& text, std::string& error)
{
    // Parsing into a local vector means that a script with an error leaves any running script
    // untouched.
    std::vector<Step> steps;
    if (!Parse(text, steps, error))
        return false;
    g_steps = std::move(steps);
    g_next = 0;
    g_frame = 0;
    g_running = true;
    platform::SetScriptedInput(true);
    // Steps at frame 0 take effect immediately rather than after the first present.
    ApplyDue();
    return true;
}

bool KInputScript::StartFile(const char* path, std::string& error)
{
    // The file is read whole, in binary mode. Carriage returns at line ends count as whitespace
    // for the parser, so CRLF files parse the same way.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = std::string("cannot read ") + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Start(text.str(), error);
}

void KInputScript::Stop()
{
    g_steps.clear();
    g_next = 0;
    g_running = false;
    // Clearing the set-aside script as well means that a later Resume does nothing.
    g_setAside = SetAside{};
    platform::SetScriptedInput(false);
}

bool KInputScript::Suspend()
{
    if (!g_running)
        return false;
    g_setAside.held = true;
    // Suspend leaves scripted input switched on, unlike Stop, so the devices stay out of play
    // while the script is set aside.
    g_setAside.steps = std::move(g_steps);
    g_setAside.next = g_next;
    g_setAside.frame = g_frame;
    g_steps.clear();
    g_next = 0;
    g_running = false;
    return true;
}

void KInputScript::Resume()
{
    if (!g_setAside.held)
        return;
    g_steps = std::move(g_setAside.steps);
    g_next = g_setAside.next;
    g_frame = g_setAside.frame;
    g_setAside = SetAside{};
    // Steps whose frame passed while suspended are skipped, not replayed; steps due exactly at the
    // resumed frame are applied by ApplyDue below. For example, suspended at frame 100 with a step
    // at 120 and resumed 30 presents later at frame 130, the step at 120 is dropped.
    while (g_next < g_steps.size() && g_steps[g_next].frame < g_frame)
        ++g_next;
    g_running = true;
    platform::SetScriptedInput(true);
    ApplyDue();
}

bool KInputScript::IsRunning()
{
    return g_running;
}

void KInputScript::AdvanceFrame()
{
    // The set-aside frame keeps counting even while another script runs.
    if (g_setAside.held)
        ++g_setAside.frame;
    if (!g_running)
        return;
    ++g_frame;
    ApplyDue();
}

uint32_t KInputScript::GetFrame()
{
    return g_frame;
}

uint32_t KInputScript::GetLastFrame()
{
    // Steps are sorted, so the last one holds the highest frame. An empty script gives 0.
    return g_steps.empty() ? 0 : g_steps.back().frame;
}

const char* KInputScript::GetKeyName(int32_t key)
{
    // Codes outside the table give "None" instead of reading past the array.
    return key >= 0 && key < kKeyCount ? kKeyNames[key] : "None";
}

int32_t KInputScript::FindKey(const std::string& name)
{
    // A linear search in key-code order that ignores case, so the index where the name matches is
    // the key code.
    for (int32_t key = 0; key < kKeyCount; ++key)
        if (CompareIgnoringCase(kKeyNames[key], name.c_str()) == 0)
            return key;
    return -1;
}
