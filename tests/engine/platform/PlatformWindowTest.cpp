// The window layer under SDL's dummy driver: software presents at the frame's size and scaled
// into a full-screen window with bars, and the messages the pump makes of SDL events.
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using platform::PlatformWindow;
using platform::WindowMessage;

// Creates a window with only a title set and shows it. It returns null when creation fails, so
// each test ASSERTs on the result before using it.
std::unique_ptr<PlatformWindow> OpenSoftwareWindow()
{
    platform::WindowOptions options;
    options.title = "window layer test";
    auto window = PlatformWindow::Create(options);
    if (window)
        window->Show();
    return window;
}

// Pumps messages until PollMessage reports none left and keeps only those with a non-zero message
// number. Tests call it to throw away what earlier setup queued, so later checks see only their
// own messages.
std::vector<WindowMessage> Drain(PlatformWindow& window)
{
    std::vector<WindowMessage> messages;
    WindowMessage message;
    while (window.PollMessage(message))
        if (message.message != 0)
            messages.push_back(message);
    return messages;
}

// A frame whose left half is red and right half blue.
std::vector<uint32_t> HalfAndHalf()
{
    // Row-major with 800 pixels per row, so the index is y*800+x. In each row, pixel 399 is the
    // last red one and 400 the first blue.
    std::vector<uint32_t> frame(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            frame[size_t(y * 800 + x)] = x < 400 ? 0xFF0000u : 0x0000FFu;
    return frame;
}

TEST(PlatformWindow, SoftwareFrameIsShownAsIsAtItsOwnSize)
{
    auto window = OpenSoftwareWindow();
    ASSERT_TRUE(window);
    const std::vector<uint32_t> frame = HalfAndHalf();
    // The pitch is bytes per row: 800 pixels times 4 bytes. The read-back has the frame's own
    // 800x600 size, so shown[0] is the top-left red pixel and shown[799] the last, blue, pixel of
    // the first row.
    ASSERT_TRUE(window->PresentPixels(frame.data(), 800 * 4, platform::SoftwarePixels::Xrgb8888));
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(window->ReadPresentedPixels(shown, width, height));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    EXPECT_EQ(shown[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shown[799] & 0xFFFFFF, 0x0000FFu);

    // A 16-bit frame converts on the way.
    std::vector<uint16_t> green(800 * 600, 0x07E0);
    // All six green bits are set and red and blue are zero, with a 2-byte pitch per pixel.
    ASSERT_TRUE(window->PresentPixels(green.data(), 800 * 2, platform::SoftwarePixels::Rgb565));
    ASSERT_TRUE(window->ReadPresentedPixels(shown, width, height));
    EXPECT_EQ(shown[1234] & 0xFF00FF, 0u);
    // Six green bits widen to eight, so full green reads at least 0xFC (63 shifted left by 2)
    // however the low bits are filled. Red and blue must stay zero.
    EXPECT_GE((shown[1234] >> 8) & 0xFF, 0xFCu);
}

TEST(PlatformWindow, FullScreenScalesTheFrameToFitWithBlackBars)
{
    auto window = OpenSoftwareWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->SetFullScreen(true));
    // Throws away whatever messages the mode change queued before the viewport is read.
    Drain(*window);
    const platform::FrameViewport view = window->GetFrameViewport();
    ASSERT_GT(view.drawableWidth, 0);
    // Aspect kept and centred: one pair of bars is empty.
    EXPECT_TRUE(view.x == 0 || view.y == 0);
    EXPECT_NEAR(double(view.width) / view.height, 800.0 / 600.0, 0.01);
    // The bars left and right are equal. For a 1920x1080 drawable, the 4:3 frame becomes 1440x1080
    // at x = 240, and 240*2 + 1440 = 1920. When the bars are top and bottom instead, x is 0 and
    // the width fills the drawable.
    EXPECT_EQ(view.x * 2 + view.width, view.drawableWidth);
    const std::vector<uint32_t> frame = HalfAndHalf();
    ASSERT_TRUE(window->PresentPixels(frame.data(), 800 * 4, platform::SoftwarePixels::Xrgb8888));
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(window->ReadPresentedPixels(shown, width, height));
    ASSERT_EQ(width, view.drawableWidth);
    // The read-back is drawable-sized and row-major, with alpha masked off.
    auto at = [&](int x, int y) { return shown[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; };
    const int middleY = view.y + view.height / 2;
    // Samples a few pixels inside the frame area's left and right edges on its middle row, well
    // within the scaled red and blue halves.
    EXPECT_EQ(at(view.x + 2, middleY), 0xFF0000u);
    EXPECT_EQ(at(view.x + view.width - 3, middleY), 0x0000FFu);
    if (view.x > 0)
    {
        // The pixel just left of the frame area lies in a bar and must be black.
        EXPECT_EQ(at(view.x - 1, middleY), 0u);
    }
    if (view.y > 0)
    {
        EXPECT_EQ(at(view.x + 10, view.y - 1), 0u);
    }
    ASSERT_TRUE(window->SetFullScreen(false));
    // Leaving full screen brings the viewport back to the frame's own width.
    EXPECT_EQ(window->GetFrameViewport().width, 800);
}

TEST(PlatformWindow, KeysBecomeKeyMessagesWithWindowsParameters)
{
    auto window = OpenSoftwareWindow();
    ASSERT_TRUE(window);
    platform::SetInputWindow(window->GetNativeHandle());
    Drain(*window);
    int codes[2] = {};
    // With scripted input on, ScriptKey and ScriptClose feed key and close events to the pump of
    // the window set above.
    platform::SetScriptedInput(true);
    // Returns how many scancodes the virtual key maps to and writes them into codes, which has
    // room for two. Right Shift has exactly one.
    ASSERT_EQ(platform::ScancodesFromVirtualKey(0xA1, codes), 1); // right Shift
    platform::ScriptKey(codes[0], true);
    platform::ScriptKey(codes[0], false);
    ASSERT_EQ(platform::ScancodesFromVirtualKey(0x1B, codes), 1); // Escape
    platform::ScriptKey(codes[0], true);
    platform::ScriptKey(codes[0], true); // held: a repeat
    platform::ScriptClose();
    window->PostQuit();
    // Eight messages are expected. They are Shift down and up, Escape down plus its character, the
    // held Escape down plus another character, then close and the posted quit.
    const std::vector<WindowMessage> got = Drain(*window);
    // Scripted input and the input window are reset before any assertion, so a failed ASSERT,
    // which returns early, cannot leave them set for later tests.
    platform::SetScriptedInput(false);
    platform::SetInputWindow(nullptr);
    ASSERT_EQ(got.size(), 8u);
    // Messages name the generic Shift; lParam holds the scan code and the transition bits.
    EXPECT_EQ(got[0].message, 0x100u);
    EXPECT_EQ(got[0].wParam, 0x10u);
    EXPECT_EQ(uint32_t(got[0].lParam), 0x00360001u);
    EXPECT_EQ(got[1].message, 0x101u);
    // The key-up lParam differs from the key-down one only in its top two bits, the transition
    // bits.
    EXPECT_EQ(uint32_t(got[1].lParam), 0xC0360001u);
    EXPECT_EQ(got[2].message, 0x100u);
    EXPECT_EQ(got[2].wParam, 0x1Bu);
    EXPECT_EQ(uint32_t(got[2].lParam), 0x00010001u);
    EXPECT_EQ(got[3].message, 0x102u); // the character Escape gives
    EXPECT_EQ(got[3].wParam, 0x1Bu);
    // got[4] is the second Escape key-down. It differs from got[2] only by the bit that marks the
    // key as already down.
    EXPECT_EQ(uint32_t(got[4].lParam), 0x40010001u); // the repeat has its previous-state bit
    EXPECT_EQ(got[5].message, 0x102u);
    EXPECT_EQ(got[6].message, 0x10u); // close
    EXPECT_EQ(got[7].message, 0x12u); // the posted quit
}

// A French keyboard: A and Q, Z and W swapped, M where the US semicolon is, punctuation on the
// US M place, and a number row that types symbols unshifted.
int32_t French(int scancode)
{
    // Gives the key found at each place under this layout. Places not listed fall through to SDL's
    // current mapping, so only the listed places differ from US.
    switch (scancode)
    {
    case SDL_SCANCODE_Q:
        return SDLK_a;
    case SDL_SCANCODE_A:
        return SDLK_q;
    case SDL_SCANCODE_W:
        return SDLK_z;
    case SDL_SCANCODE_Z:
        return SDLK_w;
    case SDL_SCANCODE_SEMICOLON:
        return SDLK_m;
    case SDL_SCANCODE_M:
        return SDLK_COMMA;
    case SDL_SCANCODE_1:
        return SDLK_AMPERSAND;
    default:
        return SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    }
}

TEST(PlatformWindow, LettersAndDigitsFollowTheLayoutOtherKeysTheirPlace)
{
    auto window = OpenSoftwareWindow();
    ASSERT_TRUE(window);
    // Each case pairs a virtual key with the scancode that types it on the US layout and on the
    // French one.
    struct Case
    {
        uint32_t virtualKey;
        SDL_Scancode us, fr;
    } cases[] = {
        {'A', SDL_SCANCODE_A, SDL_SCANCODE_Q},
        {'Q', SDL_SCANCODE_Q, SDL_SCANCODE_A},
        {'Z', SDL_SCANCODE_Z, SDL_SCANCODE_W},
        {'W', SDL_SCANCODE_W, SDL_SCANCODE_Z},
        {'M', SDL_SCANCODE_M, SDL_SCANCODE_SEMICOLON},
        {'1', SDL_SCANCODE_1, SDL_SCANCODE_1},
        {0x25, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT},
        {0x20, SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE},
        {0x1B, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE},
        {0x64, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_4},
    };
    for (bool french : {false, true})
    {
        // Null restores the default layout. The French layout stays set after the loop, and both
        // the comma check and the scripted key below rely on that.
        platform::SetLayoutForTests(french ? French : nullptr);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << (french ? "French" : "US") << ", virtual key " << c.virtualKey);
            const SDL_Scancode want = french ? c.fr : c.us;
            int codes[2] = {};
            // Both directions must agree: the virtual key finds the place, and the place maps back
            // to the same virtual key. On French, 'A' is found at the Q place, while '1' stays at
            // the 1 place even though that place types '&' unshifted.
            ASSERT_EQ(platform::ScancodesFromVirtualKey(c.virtualKey, codes), 1);
            EXPECT_EQ(codes[0], int(want));
            EXPECT_EQ(platform::VirtualKeyFromScancode(want), c.virtualKey);
        }
    }
    // This check still runs under the French layout, where the US M place gives a comma.
    EXPECT_EQ(platform::VirtualKeyFromScancode(SDL_SCANCODE_M), 0xBCu) << "the US M place types a comma";

    // A key message names the key the layout puts at its place.
    platform::SetInputWindow(window->GetNativeHandle());
    Drain(*window);
    platform::SetScriptedInput(true);
    // With French set, the Q place types A, so the key-down message must name 'A'.
    platform::ScriptKey(SDL_SCANCODE_Q, true);
    const std::vector<WindowMessage> got = Drain(*window);
    platform::SetScriptedInput(false);
    platform::SetInputWindow(nullptr);
    // The layout is reset before the assertions so a failure cannot leave it set.
    platform::SetLayoutForTests(nullptr);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].message, 0x100u);
    EXPECT_EQ(got[0].wParam, uintptr_t('A'));
}

TEST(PlatformWindow, RefreshRateForPresentsIsTheDesktopsUpTo75Else60)
{
    const int desktop = PlatformWindow::GetDesktopRefreshRate();
    const uint32_t effective = PlatformWindow::GetEffectiveRefreshRate();
    // The desktop rate is used when it lies in 1..75. A rate of 0, or one above 75 such as 144,
    // gives 60.
    if (desktop > 0 && desktop <= 75)
        EXPECT_EQ(effective, uint32_t(desktop));
    else
        EXPECT_EQ(effective, 60u);
}
} // namespace
