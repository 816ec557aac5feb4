// The controller's own screens: the loading screen with its staged loading and animation, the
// story, the game-over screen and the victory screen with its sliding credits; and AddTextLines.
#include "game/GGame.h"

#include "engine/KInput.h"
#include "engine/KWidgetButton.h"
#include "engine/KWidgetText.h"
#include "game/GAssets.h"
#include "game/GLevel.h"
#include "game/GScreenLoop.h"
#include "game/GTexts.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// The glyph spacing that every text call in this file passes to the font and to its text widgets.
constexpr int32_t kSpacing = -4;
constexpr double kPi = 3.14159265358979323846;

// Takes degrees, as every animation here steps its angles in degrees: 90 gives 1 and 180 gives
// about 0.
double SinDegrees(double degrees)
{
    return std::sin(degrees * kPi / 180.0);
}

// A title or line that drops from above to its resting y, then bounces once and rests.
struct GDropBounce
{
    // Drawn at y - offset: y falls to rest, and offset lifts the drawing during the bounce.
    int32_t y = 0;
    int32_t rest = 0;
    // Pixels per Step while falling, truncated when added; it grows by 0.75 a step until it
    // reaches 20, so the drop goes 2, 2, 3, 4, 5 pixels and on.
    float speed = 2;
    bool bouncing = false;
    bool idle = false;
    float angle = 0;
    int32_t offset = 0;

    // One animation step per call; each caller calls it at most once a frame.
    void Step()
    {
        if (idle)
            return;
        if (bouncing)
        {
            // The bounce is the positive half of a sine of height 20 at 11 degrees a step; the
            // first negative offset, about -2 at 187 degrees, ends it, so it lasts 17 steps and
            // peaks at 19 pixels at 88 degrees.
            angle += 11;
            offset = int32_t(SinDegrees(angle) * 20);
            if (offset < 0)
            {
                bouncing = false;
                idle = true;
                offset = 0;
            }
            return;
        }
        if (y < rest)
        {
            y += int32_t(speed);
            if (speed < 20)
                speed += 0.75f;
        }
        // Also taken on the step that overshoots, so y never ends past rest; a start already at or
        // past rest bounces at once.
        if (y >= rest)
        {
            y = rest;
            bouncing = true;
            angle = 0;
        }
    }
};

// Left, Up, Down, Right, Space, Return, Escape, either mouse button, or the gamepad's button 1.
bool IsSkipInputHeld(bool gamepad)
{
    // Tests held state rather than new presses, so a key still held from the screen before counts
    // at once.
    for (int32_t key : {kKeyLeft, kKeyUp, kKeyDown, kKeyRight, kKeySpace, kKeyReturn, kKeyEscape})
        if (KInput::IsKeyDown(key))
            return true;
    return KInput::IsLeftButtonDown() || KInput::IsRightButtonDown() ||
           (gamepad && KInput::IsJoystickButtonDown(0, 1));
}
} // namespace

// Draws black frames, makes the level object and fades in, then runs the loading steps while a
// hero pushes a wheel, and ends with the wheel falling and the title music starting. Each phase
// returns at once when the loop's BeginFrame reports false.
void GGame::ShowLoadingScreen()
{
    NotifyScreen("loading");
    auto load = [this](const char* name, bool highQuality)
    {
        std::unique_ptr<KGraphic> picture = LoadDataPicture(name, highQuality);
        picture->SetTextureFilter(true);
        return picture;
    };
    std::unique_ptr<KGraphic> background = load(PictureFile("loadingbg.jpg"), true);
    std::unique_ptr<KGraphic> ground = load(PictureFile("loadingground.tga"), true);
    std::unique_ptr<KGraphic> anim = load(PictureFile("loadinganim.tga"), false);
    GScreenLoop loop(m_display);
    const char* loading = GetGameText(kTextLoading);
    // Measured once so the word can be drawn ending at x 652.
    const int32_t textWidth = m_font->GetStringWidth(loading, kSpacing);

    // A black screen while the level object is made.
    for (int32_t i = 0; i < 2; ++i)
    {
        m_display->SetView(0, 0, 0, 1.0f, true);
        background->Blit(0, 0, 800, 600, 0, 0, false, false);
        // The fade picture's opaque black rectangle covers the background, so both frames show
        // black.
        loop.GetFadePicture()->DrawRectangle(0, 0, 800, 600, 0, 0, 0, 1);
        m_display->FlipBackBuffer(true, true);
    }
    // The level object exists from here; its loading stage count decides how many marks the wheel
    // is pushed through.
    m_level = std::make_unique<GLevel>(m_display);
    const int32_t stages = GLevel::GetLoadingStageCount();
    m_display->SetBrightness(1.0f);
    loop.RestartClock();

    // The hero's x; the wheel is drawn 42 pixels ahead of it, and both move one pixel per roll.
    int32_t x = 264;
    float wheelY = 390;
    float wheelAngle = 0;
    int32_t frame = 0;
    int32_t textOffset = 0;
    bool showText = true;
    // Back to front: background, the ground's back strip, the rotating wheel, the hero's frame,
    // the ground's front strip at the same place, then the word. Hero frames are 64 by 70 cells in
    // rows of eight: frame 13 is the cell at (320, 70).
    auto draw = [&]
    {
        background->Blit(0, 0, 800, 600, 0, 0, false, false);
        ground->BlitAlpha(0, 0, 321, 52, 241, 406, false, false);
        anim->BlitAlphaRotateScale(270, 297, 306, 333, int16_t(x + 42), int16_t(wheelY), wheelAngle, 1, 1,
                                   false, false);
        const float cellX = float(64 * (frame % 8));
        const float cellY = float(70 * (frame / 8));
        anim->BlitAlphaRotateScale(cellX, cellY, cellX + 64, cellY + 70, int16_t(x), 360, 0, 1, 1, false,
                                   false);
        ground->BlitAlpha(0, 52, 321, 104, 241, 406, false, false);
        if (showText)
        {
            m_font->SetFontAlpha(1);
            m_font->DrawStringLeft(loading, 652 - textWidth, 508 + textOffset, kSpacing);
        }
    };
    auto roll = [&]
    {
        x += 1;
        // 36 frames, so frames 0 to 35 fill four and a half rows of the sheet.
        frame = (frame + 1) % 36;
        wheelAngle -= 2;
    };

    // Fade in on the still picture.
    while (!loop.IsFadedIn())
    {
        if (!loop.BeginFrame())
            return;
        draw();
        loop.EndFrame();
    }

    // The loading steps, one whenever the hero has pushed the wheel to the next mark.
    const int32_t steps = stages + 5;
    // Equal to x, so the first frame of this loop loads step 0 before any roll.
    int32_t target = 264;
    int32_t k = 234;
    int32_t step = 0;
    while (step < steps)
    {
        if (!loop.BeginFrame())
            return;
        if (x < target)
            roll();
        else
        {
            // The next mark lies 234 * (step + 1) / steps pixels past 264, by integer division;
            // with 12 steps the marks fall at 283, 303, 322 and on, and the last step sets 498
            // just before the loop ends.
            target = 264 + k / steps;
            // k is 234 times (step + 1), below 1404 only for steps 0 to 4: those run the
            // controller's LoadStep, and steps 5 on load the level's pictures from stage 0.
            if (k < 1404)
                LoadStep(step);
            else
                m_level->LoadLevelPictures(step - 5);
            // The hero shows frame 5 on each frame a step loads.
            frame = 5;
            step += 1;
            k += 234;
        }
        draw();
        loop.EndFrame();
    }

    // Over the edge: the wheel drops, the word bounces up and falls off, and all fades out.
    float fallSpeed = 2;
    bool bouncing = false;
    float bounceAngle = 0;
    int32_t previousOffset = 0;
    float textSpeed = 0;
    bool textFalling = false;
    while (!loop.IsDone())
    {
        if (!loop.BeginFrame())
            return;
        // The hero rolls on to x 502; then he stands at frame 0 and the wheel falls, its speed
        // starting at 2 and growing by 0.75 a frame until it reaches 20.
        if (x < 502)
            roll();
        else
        {
            frame = 0;
            wheelY += fallSpeed;
            if (fallSpeed < 20)
                fallSpeed += 0.75f;
        }
        // The word's bounce starts once wheelY + 36 passes 508, the word's y.
        if (!bouncing && wheelY + 36 > 508)
        {
            bouncing = true;
            bounceAngle = 7.5f;
        }
        if (bouncing)
        {
            if (bounceAngle < 180)
            {
                previousOffset = textOffset;
                // A half sine of height 50 lifts the word from 7.5 degrees in steps of 7; the last
                // step, at 175.5 degrees, leaves it 3 pixels up.
                textOffset = -int32_t(SinDegrees(bounceAngle) * 50);
                bounceAngle += 7;
            }
            else
            {
                if (!textFalling)
                {
                    textFalling = true;
                    // The fall starts with the last frame's change in offset, so the word keeps
                    // its speed: from 9 up to 3 up gives 6 pixels a frame downward, growing by 1.5
                    // a frame.
                    textSpeed = float(textOffset - previousOffset);
                }
                textOffset += int32_t(textSpeed);
                textSpeed += 1.5f;
            }
        }
        // Taken once, before the fade-out: when the wheel's y reaches 600 and the word's y passes
        // 640; the word is hidden for the fade.
        if (!loop.IsFadingOut() && wheelY >= 600 && 508 + textOffset > 640)
        {
            PlayMusic(MusicFile("title.ogg"));
            loop.StartFadeOut();
            showText = false;
        }
        draw();
        loop.EndFrame();
    }
}

// Plays the story music and drops four lines, one under the other, over 8000 milliseconds of hold
// counted only while faded in; a skip input empties the hold, so the next faded-in frame begins
// the fade-out.
void GGame::ShowIntroStory()
{
    NotifyScreen("story");
    PlayMusic(MusicFile("music1.ogg"));
    GScreenLoop loop(m_display);
    m_display->SetBrightness(1.0f);
    int32_t hold = 8000;
    constexpr GText kLines[4] = {kTextStory1, kTextStory2, kTextStory3, kTextStory4};
    constexpr int32_t kStartBelow[4] = {0, 6000, 4000, 2000}; // hold time left under which line i drops
    int32_t current = 0;
    GDropBounce line;
    line.y = -256;
    line.rest = 72;

    while (!loop.IsDone())
    {
        if (!loop.BeginFrame())
            return;
        if (IsSkipInputHeld(IsGamepadOn()))
            hold = 0;
        if (loop.IsFadedIn())
        {
            hold -= int32_t(loop.GetFrameTime());
            if (hold <= 0)
            {
                hold = 0;
                loop.StartFadeOut();
            }
            if (line.idle && current < 3 && hold < kStartBelow[current + 1])
            {
                current += 1;
                line = GDropBounce{};
                line.y = -256;
                // Line i rests at 72 + 64 i, the y at which it is drawn once later lines have
                // started.
                line.rest = 72 + 64 * current;
            }
            line.Step();
        }
        m_storyBackground->Blit(0, 0, 800, 600, 0, 0, false, false);
        m_font->SetFontAlpha(1);
        for (int32_t j = 0; j < current; ++j)
            m_font->DrawStringRight(GetGameText(kLines[j]), 750, 72 + 64 * j, kSpacing);
        m_font->DrawStringRight(GetGameText(kLines[current]), 750, line.y - line.offset, kSpacing);
        loop.EndFrame();
    }
}

// Drops the title once faded in, keeps the screen for 7000 milliseconds of faded-in time or until
// a skip input, then fades out with the music.
void GGame::ShowGameOver()
{
    NotifyScreen("gameover");
    PlayMusic(MusicFile("gameover.ogg"));
    GScreenLoop loop(m_display);
    m_display->SetBrightness(1.0f);
    int32_t hold = 7000;
    const int32_t titleWidth = int32_t(m_gameOverTitle->GetWidth());
    const int32_t titleHeight = int32_t(m_gameOverTitle->GetHeight());
    GDropBounce title;
    title.y = -titleHeight;
    // Centres the title in the top 486 pixels.
    title.rest = (486 - titleHeight) / 2;
    bool landed = false;

    while (!loop.IsDone())
    {
        if (!loop.BeginFrame())
            return;
        if (loop.IsFadedIn())
        {
            if (!IsSkipInputHeld(IsGamepadOn()) && hold > 0)
                hold -= int32_t(loop.GetFrameTime());
            else
                loop.StartFadeOut();
        }
        // The music follows the screen fade, in percent.
        if (loop.IsFadingOut())
            SetMusicFade(int32_t(loop.GetFade() * 100));
        // Latched, so the title keeps moving through the fade-out.
        landed = landed || loop.IsFadedIn();
        if (landed)
            title.Step();

        m_gameOverBackground->Blit(0, 0, 800, 600, 0, 0, false, false);
        const int32_t titleY = title.y - title.offset;
        m_gameOverTitle->BlitAlphaRotateScale(0, 0, float(titleWidth), float(titleHeight),
                                              int16_t((800 - titleWidth) / 2), int16_t(titleY), 0, 1, 1,
                                              false, false);
        // The line rises from the bottom edge in step with the falling title.
        const int32_t h = titleHeight;
        const int32_t r = title.rest;
        // At the start (title.y = -h, no offset) the line sits at 600; at rest it is 42 pixels
        // below the title's bottom. With h = 100 the rest is 193 and the line ends at 600 - 265 *
        // 293 / 293 = 335.
        const int32_t lineY = 600 + ((h + r - 558) * (title.y + h - title.offset)) / (h + r);
        m_font->SetFontAlpha(1);
        m_font->DrawStringCentered(GetGameText(kTextGameOver), 0, 800, lineY, kSpacing);
        loop.EndFrame();
    }
}

// Shows the title growing and rising, five text blocks sliding past in a loop, and a button fading
// in; a click on it once faded in starts the fade-out, with the music fading along.
void GGame::ShowVictory()
{
    NotifyScreen("victory");
    const int32_t buttonWidth = int32_t(m_menuButton->GetWidth());
    const int32_t buttonHeight = int32_t(m_menuButton->GetHeight()) / 5;
    KWidget::UpdateAndDrawAll(0);
    KWidget::UpdateAndDrawAll(0);

    // The container slides the five blocks past, one every 1200 pixels.
    auto container = std::make_unique<KWidget>(m_root.get(), -600, 0, 8400, 600, 0.0f);
    // Block b's lines are centred on x 1600 + 1200 b of the container, so the block is centred on
    // screen when the container's x is -1200 - 1200 b.
    for (int32_t b = 0; b < 5; ++b)
    {
        int32_t y = 236;
        AddTextLines(1000 + 1200 * b, y, 800, 0, container.get(), m_font.get(), 64,
                     GetGameText(kVictoryBlocks[b]), true);
    }
    container->SetVisible(true);
    auto done = std::make_unique<KWidgetButton>(m_root.get(), (800 - buttonWidth) / 2, 590 - buttonHeight,
                                                buttonWidth, buttonHeight, 0.0f);
    done->SetImage(m_menuButton.get(), 0, 0);
    done->SetFont(m_font.get(), 52);
    done->SetSpacing(kSpacing);
    done->SetText(GetGameText(kTextDone));
    done->SetVisible(true);
    done->StartFade(0, 1, 1000, 500);

    GScreenLoop loop(m_display);
    m_display->SetBrightness(1.0f);
    const float titleWidth = m_victoryTitle->GetWidth();
    const float titleHeight = m_victoryTitle->GetHeight();
    int32_t titleY = 190;
    float titleAngle = 0;
    float titleZoom = 0;
    float titleAlpha = 0;
    // Milliseconds before the first slide; each later stop holds 5000.
    int32_t pause = 1000;
    int32_t slideX = -600;

    while (!loop.IsDone())
    {
        if (!loop.BeginFrame())
            break;
        const uint32_t dt = loop.GetFrameTime();
        if (loop.IsFadedIn() && done->WasClicked())
            loop.StartFadeOut();
        if (loop.IsFadingOut())
            SetMusicFade(int32_t(loop.GetFade() * 100));
        if (loop.GetFade() >= 0.5f)
        {
            // The zoom is 2 sin of an angle stepping by 2 degrees up to 149: the title swells to
            // twice its size at 90 degrees and settles near 1.03, while rising 2 pixels a frame
            // from 190 to 40.
            titleZoom = float(2 * SinDegrees(titleAngle));
            titleAngle = titleAngle < 149 ? titleAngle + 2 : 149;
            titleY = titleY > 40 ? titleY - 2 : 40;
            titleAlpha = std::min(titleAlpha + float(dt) * GScreenLoop::kFadePerMs, 1.0f);
        }
        if (pause > 0)
            pause = std::max(pause - int32_t(dt), 0);
        else
        {
            // 20 pixels a frame from -600, so the slide hits each multiple of 1200 exactly and
            // wraps from -7200 back to -600.
            slideX -= 20;
            if (slideX <= -7200)
                slideX = -600;
            container->SetRect(slideX, 0, 8400, 600);
            // Stops at -1200, -2400 up to -6000, each centring one block.
            if (-slideX % 1200 == 0)
                pause = 5000;
        }
        float alpha = 0;
        if (slideX < -599)
        {
            // Position within the 1200-pixel cycle: 600 when a block is centred gives alpha 1, and
            // 0 or 1200, half-way between blocks, give 0; at -900, b is 300 and alpha 0.5.
            const int32_t b = (-slideX - 600) % 1200;
            alpha = b <= 600 ? float(b) / 600 : float(1200 - b) / 600;
        }
        container->SetAlpha(alpha);

        m_victoryBackground->Blit(0, 0, 800, 600, 0, 0, false, false);
        m_victoryTitle->BlitAlphaRotateScale(0, 0, titleWidth, titleHeight,
                                             int16_t((800 - int32_t(titleWidth)) / 2), int16_t(titleY), 0,
                                             titleZoom, titleAlpha, false, false);
        KWidget::UpdateAndDrawAll(0);
        loop.EndFrame();
    }
}

// Labels are made with new under parent. Text ending in a line feed gives a last, empty label; a
// line longer than KWidgetText::kMaxText is cut to that length.
void GGame::AddTextLines(int32_t x, int32_t& y, int32_t width, int32_t gap, KWidget* parent,
                         KBitmapFont* font, int32_t lineHeight, const char* text, bool centred)
{
    const char* start = text;
    for (;;)
    {
        const char* end = std::strchr(start, '\n');
        std::string line(start, end ? size_t(end - start) : std::strlen(start));
        if (line.size() > KWidgetText::kMaxText)
            line.resize(KWidgetText::kMaxText);
        // Measured after the cut, so centring uses the width actually shown.
        const int32_t lineWidth = font->GetStringWidth(line.c_str(), kSpacing);
        auto* label =
            new KWidgetText(parent, centred ? x + (1200 - lineWidth) / 2 : x, y, width, lineHeight, 1);
        label->SetFont(font);
        label->SetSpacing(kSpacing);
        label->SetText(line.c_str());
        label->SetVisible(true);
        y += gap + lineHeight;
        if (!end)
            break;
        start = end + 1;
    }
}
