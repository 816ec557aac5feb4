// The key table, scripted keys, mouse and joystick through KInput, and the input script.
#include "engine/KInput.h"
#include "engine/KInputScript.h"
#include "engine/platform/PlatformInput.h"

#include <gtest/gtest.h>

namespace
{
class ScriptedInput : public ::testing::Test
{
protected:
    // The script is static state, so it is stopped after every test; otherwise a script started
    // here would keep feeding keys into the next test.
    void TearDown() override { KInputScript::Stop(); }

    // An ASSERT failing here returns from Run only, so the test body still runs on; the streamed
    // error is the parser's message.
    void Run(const std::string& script)
    {
        std::string error;
        ASSERT_TRUE(KInputScript::Start(script, error)) << error;
    }
};
} // namespace

// Platform virtual-key codes map to the game's codes. Unlisted codes such as 0xFF answer kKeyNone,
// and asking the platform code of kKeyNone answers 9999.
TEST(KInput, KeyTableMapsVirtualKeysToCodes)
{
    const struct
    {
        uint32_t virtualKey;
        int32_t key;
    } cases[] = {
        {0x25, kKeyLeft}, {0x27, kKeyRight}, {0x20, kKeySpace}, {0x0D, kKeyReturn}, {0x1B, kKeyEscape},
        {0x41, kKeyA},    {0x5A, 50},        {0x7B, 21},        {0xDE, 92},         {0x12, kKeyAlt},
        // The generic Shift code is in no entry on a platform that tells the sides apart.
        {0x10, kKeyNone}, {0xFF, kKeyNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KInput::GetKeyFromPlatformCode(c.virtualKey), c.key) << std::hex << c.virtualKey;
    EXPECT_EQ(KInput::GetPlatformCode(kKeyNone), 9999u);
}

TEST_F(ScriptedInput, EitherShiftOrControlAnswersBothCodes)
{
    // Frame 0's steps take effect as soon as the script starts, and each OnPresent moves to the
    // next frame and applies that frame's steps. So Right Shift shows as both shift codes at once,
    // and Left Control later shows as both control codes.
    Run("0: press RightShift\n1: release RightShift, press LeftControl\n");
    EXPECT_TRUE(KInput::IsKeyDown(kKeyLeftShift));
    EXPECT_TRUE(KInput::IsKeyDown(kKeyRightShift));
    EXPECT_FALSE(KInput::IsKeyDown(kKeyLeftControl));
    KInput::OnPresent();
    EXPECT_FALSE(KInput::IsKeyDown(kKeyLeftShift));
    EXPECT_TRUE(KInput::IsKeyDown(kKeyRightControl));
    EXPECT_TRUE(KInput::IsKeyDown(kKeyLeftControl));
}

TEST_F(ScriptedInput, StepsApplyAtTheirFrame)
{
    // "frame 2" is absolute, "+3" counts from the previous step (frame 5), and key names ignore
    // case. "tap" holds for one frame, "hold Space 2" for frames 7 and 8, and "click" for frame 7
    // only.
    Run("# walk, then jump\n"
        "frame 2: press Right\n"
        "+3: release right, tap up\n"
        "7: hold Space 2, mouse -5 640, click mouse-left\n");
    std::vector<std::string> seen;
    for (uint32_t frame = 0; frame <= 10; ++frame)
    {
        ASSERT_EQ(KInputScript::GetFrame(), frame);
        std::string state;
        state += KInput::IsKeyDown(kKeyRight) ? 'R' : '.';
        state += KInput::IsKeyDown(kKeyUp) ? 'U' : '.';
        state += KInput::IsKeyDown(kKeySpace) ? 'S' : '.';
        state += KInput::IsLeftButtonDown() ? 'L' : '.';
        seen.push_back(state);
        KInput::OnPresent();
    }
    // Traced column by column: R runs from frame 2 to 4 and is released at 5, U shows only at 5, S
    // at 7 and 8, and L only at 7.
    EXPECT_EQ(seen, (std::vector<std::string>{"....", "....", "R...", "R...", "R...", ".U..", "....", "..SL",
                                              "..S.", "....", "...."}));
    // Positions outside the window are negative or beyond its size.
    EXPECT_EQ(KInput::GetMouseX(), -5);
    EXPECT_EQ(KInput::GetMouseY(), 640);
    // The last step is Space's release at frame 9: hold 2 from frame 7 ends at 7 + 2.
    EXPECT_EQ(KInputScript::GetLastFrame(), 9u);
}

TEST_F(ScriptedInput, ASuspendedScriptCountsOnAndDropsTheStepsItMissed)
{
    // One present puts this script at frame 1 before it is suspended for a second script.
    Run("0: press Up\n2: press Left\n4: press Down\n");
    KInput::OnPresent();
    ASSERT_TRUE(KInputScript::Suspend());
    Run("0: press Right\n");
    KInput::OnPresent();
    KInput::OnPresent();
    EXPECT_TRUE(KInput::IsKeyDown(kKeyRight));
    // Frames keep counting through the suspension: 1 plus the two presents makes 3. Resuming also
    // releases the second script's Right.
    KInputScript::Resume();
    // At frame 3: Up was released with the hand-over, Left fell due meanwhile, Down is still ahead.
    EXPECT_EQ(KInputScript::GetFrame(), 3u);
    EXPECT_FALSE(KInput::IsKeyDown(kKeyRight));
    EXPECT_FALSE(KInput::IsKeyDown(kKeyUp));
    EXPECT_FALSE(KInput::IsKeyDown(kKeyLeft));
    KInput::OnPresent();
    EXPECT_TRUE(KInput::IsKeyDown(kKeyDown));
}

TEST_F(ScriptedInput, JoystickThresholdsAndCapture)
{
    // Queries answer false until the joystick is captured.
    Run("0: joystick 10 65501 5\n1: joystick 11 65500 0\n2: joystick 65501 0\n");
    EXPECT_FALSE(KInput::IsJoystickLeft(0));
    ASSERT_TRUE(KInput::CaptureJoystick(0));
    EXPECT_TRUE(KInput::IsJoystickLeft(0));
    EXPECT_TRUE(KInput::IsJoystickDown(0));
    EXPECT_TRUE(KInput::IsJoystickButtonDown(0, 4));
    EXPECT_FALSE(KInput::IsJoystickButtonDown(0, 2));
    KInput::OnPresent();
    EXPECT_FALSE(KInput::IsJoystickLeft(0));
    EXPECT_FALSE(KInput::IsJoystickDown(0));
    // A mask of ~0u asks for any button, and frame 1 sets none.
    EXPECT_FALSE(KInput::IsJoystickButtonDown(0, ~0u));
    KInput::OnPresent();
    EXPECT_TRUE(KInput::IsJoystickRight(0));
    EXPECT_TRUE(KInput::IsJoystickUp(0));
    KInput::ReleaseJoystick(0);
    EXPECT_FALSE(KInput::IsJoystickRight(0));
}

TEST(KInputScript, ReportsTheLineOfAnError)
{
    std::vector<KInputScript::Step> steps;
    std::string error;
    const struct
    {
        const char* script;
        const char* message;
    } cases[] = {
        {"1: press Up\n2: press Nope\n", "line 2: unknown key Nope"},
        {"x: press Up\n", "line 1: bad frame"},
        {"press Up\n", "line 1: expected"},
        {"3: jump\n", "line 1: unknown action jump"},
        {"3: mouse 5\n", "line 1: mouse needs x and y"},
        {"3: hold Up\n", "line 1: hold needs"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(KInputScript::Parse(c.script, steps, error)) << c.script;
        // rfind at position 0 is a prefix test, so each case gives only the start of the message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(KInput, VirtualJoystickDrivesDirectionsAndButtons)
{
    const int index = platform::AttachVirtualJoystick();
    ASSERT_EQ(index, 0) << "no virtual joystick";
    ASSERT_TRUE(KInput::CaptureJoystick(0));
    // SDL's axes are centred on 0; the game's on 32767: x = 10 is SDL's -32758.
    const struct
    {
        int16_t x, y;
        bool left, right, up, down;
    } cases[] = {
        {-32758, 0, true, false, false, false},      // x 10
        {-32757, 0, false, false, false, false},     // x 11
        {32732, 0, false, false, false, false},      // x 65500
        {32733, 0, false, true, false, false},       // x 65501
        {0, -32768, false, false, true, false},      // y 0
        {0, 32767, false, false, false, true},       // y 65535
    };
    for (const auto& c : cases)
    {
        platform::SetVirtualJoystick(index, c.x, c.y, 0);
        EXPECT_EQ(KInput::IsJoystickLeft(0), c.left) << c.x;
        EXPECT_EQ(KInput::IsJoystickRight(0), c.right) << c.x;
        EXPECT_EQ(KInput::IsJoystickUp(0), c.up) << c.y;
        EXPECT_EQ(KInput::IsJoystickDown(0), c.down) << c.y;
    }
    // 0b101 sets bits 0 and 2, which the queries see as button masks 1 and 4.
    platform::SetVirtualJoystick(index, 0, 0, 0b101);
    EXPECT_TRUE(KInput::IsJoystickButtonDown(0, 1));
    EXPECT_FALSE(KInput::IsJoystickButtonDown(0, 2));
    EXPECT_TRUE(KInput::IsJoystickButtonDown(0, 4));
    // Joystick 1 was never captured.
    EXPECT_FALSE(KInput::IsJoystickButtonDown(1, ~0u));
    KInput::ReleaseJoystick(0);
    EXPECT_FALSE(KInput::IsJoystickButtonDown(0, 1));
    // Detaching the virtual joystick keeps it from appearing as joystick 0 in later tests.
    platform::DetachVirtualJoysticks();
}
