// The main menu over its self-playing level: the dropping logo and rising buttons, the options
// page with the two volume sliders, mouse, keyboard and gamepad navigation, and the loop from
// the menu through the story and the campaign back to the menu.
#include "game/GGame.h"

#include "engine/KInput.h"
#include "engine/KWidgetButton.h"
#include "engine/KWidgetSlider.h"
#include "engine/KWidgetText.h"
#include "game/GAssets.h"
#include "game/GLatch.h"
#include "game/GLevel.h"
#include "game/GProgress.h"
#include "game/GScreenLoop.h"
#include "game/GTexts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Letter spacing shared by the buttons and the option labels, so text widths measured with it
// match the drawn text.
constexpr int32_t kSpacing = -4;
constexpr double kPi = 3.14159265358979323846;

// A slider's value as a volume percent. Rounded, so a setting put on the slider reads back as
// itself: truncating 0.53 x 100 gives 52, and every visit of the menu would lower the volume.
int32_t SliderPercent(const KWidgetSlider& slider)
{
    return int32_t(std::lround(slider.GetValue() * 100.0f));
}

// One showing of the menu: two full-screen pages on the root, the main page with the button column
// and the options page with the sliders. Both stay visible; which one is shown is read from its
// alpha, and a swap runs two 500 ms fades. Destroying the visit destroys the pages and the widgets
// they own.
class GMenuVisit
{
public:
    // With a world reached, "Continue" heads the column.
    GMenuVisit(GGame& game, KWidget* root, KBitmapFont* font, KGraphic* button, KGraphic* progressBar,
               KGraphic* knob, bool withContinue)
        : m_game(game)
    {
        const int32_t w = int32_t(button->GetWidth());
        // The button picture is cut into five equal rows, and one row is a button's height.
        const int32_t h = int32_t(button->GetHeight()) / 5;
        m_buttonWidth = w;
        m_buttonHeight = h;
        // Top margin that centres the options content in a 274-pixel block: buttons 60 high give
        // 107.
        const int32_t m = (274 - h) / 2;
        auto makeButton = [&](KWidget* parent, int32_t x, int32_t y, GText text)
        {
            auto* b = new KWidgetButton(parent, x, y, w, h, 1);
            b->SetImage(button, 0, 0);
            b->SetFont(font, 52);
            b->SetSpacing(kSpacing);
            b->SetText(GetGameText(text));
            b->SetVisible(true);
            return b;
        };
        m_mainPage = std::make_unique<KWidget>(root, 0, 0, 800, 600, 1.0f);
        if (withContinue)
            m_continue = makeButton(m_mainPage.get(), -32767, -32767, kTextContinue);
        m_play = makeButton(m_mainPage.get(), -32767, -32767, kTextPlay);
        m_options = makeButton(m_mainPage.get(), -32767, -32767, kTextOptions);
        m_exit = makeButton(m_mainPage.get(), -32767, -32767, kTextExit);
        if (m_continue)
            m_column.push_back(m_continue);
        m_column.insert(m_column.end(), {m_play, m_options, m_exit});

        // Starts at alpha 0, so only the main page counts as shown until Options is chosen.
        m_optionsPage = std::make_unique<KWidget>(root, 0, 0, 800, 600, 0.0f);
        const int32_t trackWidth = int32_t(progressBar->GetWidth());
        const int32_t trackHeight = int32_t(progressBar->GetHeight());
        auto makeLabel = [&](GText text, int32_t y, int32_t height)
        {
            const int32_t textWidth = font->GetStringWidth(GetGameText(text), kSpacing);
            // Centres the label on the button column's middle, 770 - w / 2. With w 300 and text
            // 200 wide, x is 520 and the centre is 620.
            auto* label = new KWidgetText(m_optionsPage.get(), (w - textWidth + 30) / 2 - w + 755, y,
                                          textWidth, height, 1);
            label->SetFont(font);
            label->SetSpacing(kSpacing);
            label->SetText(GetGameText(text));
            label->SetVisible(true);
        };
        auto makeSlider = [&](int32_t y, int32_t percent)
        {
            // Centred on the button column the same way as the labels.
            auto* slider = new KWidgetSlider(m_optionsPage.get(), (w - trackWidth + 30) / 2 - w + 755, y,
                                             trackWidth, trackHeight, 1);
            slider->SetTrackPicture(progressBar);
            slider->SetKnobPicture(knob, 0, 0, 0, 0);
            slider->SetValue(float(percent * 0.01));
            slider->SetVisible(true);
            return slider;
        };
        GameSettings& settings = *game.GetSettings();
        // The music label, its slider, the effects label, its slider and Done stack down from m at
        // offsets 0, 41, 155, 196 and 326.
        makeLabel(kTextMusic, m, 56);
        m_music = makeSlider(m + 41, settings.musicVolume);
        makeLabel(kTextEffects, m + 155, 64);
        m_effects = makeSlider(m + 196, settings.soundVolume);
        m_done = makeButton(m_optionsPage.get(), 770 - w, m + 326, kTextDone);
        m_mainPage->SetVisible(true);
        m_optionsPage->SetVisible(true);
    }

    // An exact 1 means no fade is running. Mid-fade neither page counts as shown, so keyboard
    // moves and Escape wait for the fade to end.
    bool IsMainShown() const { return m_mainPage->GetAlpha() == 1.0f; }
    bool IsOptionsShown() const { return m_optionsPage->GetAlpha() == 1.0f; }

    int32_t GetButtonCount() const { return int32_t(m_column.size()); }

    void PlaceButtons(int32_t top)
    {
        // Buttons are right-aligned at 770 and spaced their height plus 20 pixels apart.
        for (size_t i = 0; i < m_column.size(); ++i)
            m_column[i]->SetRect(770 - m_buttonWidth, top + int32_t(i) * (m_buttonHeight + 20), m_buttonWidth,
                                 m_buttonHeight);
    }

    // Clicks and slider changes; true with the verdict once "Continue", "Play" or "Exit" was chosen.
    bool TakeClicks(bool& play, bool& continues)
    {
        // Every button is checked on each call and a later one overrides, so Play and Exit in the
        // same frame end as Exit.
        bool leave = false;
        if (m_continue && m_continue->WasClicked())
        {
            leave = true;
            play = true;
            continues = true;
        }
        if (m_play->WasClicked())
        {
            leave = true;
            play = true;
        }
        if (m_options->WasClicked())
        {
            m_mainPage->StartFade(1, 0, 0, 500);
            m_mainPage->SetAlpha(0.99999f); // no longer counts as fully shown
            m_optionsPage->StartFade(0, 1, 0, 500);
            m_game.PlaySound(kSoundMenuAppears, false, 100);
        }
        if (m_exit->WasClicked())
        {
            leave = true;
            play = false;
        }
        GameSettings& settings = *m_game.GetSettings();
        // Rounded percents go into the settings. With music playing, the current fade is set again
        // so that it applies the new volume setting.
        if (m_music->WasChanged())
        {
            settings.musicVolume = SliderPercent(*m_music);
            if (m_game.IsMusicPlaying())
                m_game.SetMusicFade(m_game.GetMusicFade());
        }
        if (m_effects->WasChanged())
            settings.soundVolume = SliderPercent(*m_effects);
        if (m_done->WasClicked())
        {
            m_mainPage->StartFade(0, 1, 0, 500);
            m_optionsPage->StartFade(1, 0, 0, 500);
            m_optionsPage->SetAlpha(0.99999f);
            m_game.PlaySound(kSoundMenuAppears, false, 100);
        }
        return leave;
    }

    // Keyboard focus back where a page begins, once that page is fully shown.
    void Refocus()
    {
        // Set after a keyboard click, since a click may swap pages; the focus moves only once that
        // page's fade has ended.
        if (!m_refocusPending)
            return;
        if (IsMainShown())
        {
            KWidget::SetHover(m_play);
            m_refocusPending = false;
        }
        else if (IsOptionsShown())
        {
            KWidget::SetHover(m_music->GetKnob());
            m_refocusPending = false;
        }
    }

    // Keyboard and gamepad drive the same widgets the mouse uses. Arrows move the hover, Left and
    // Right move volumes, Space, Return or gamepad button 1 click, and Escape backs out.
    void ReadKeys()
    {
        const bool pad = m_game.IsGamepadOn();
        const bool up = KInput::IsKeyDown(kKeyUp) || (pad && KInput::IsJoystickUp(0));
        const bool down = KInput::IsKeyDown(kKeyDown) || (pad && KInput::IsJoystickDown(0));
        const bool left = KInput::IsKeyDown(kKeyLeft) || (pad && KInput::IsJoystickLeft(0));
        const bool right = KInput::IsKeyDown(kKeyRight) || (pad && KInput::IsJoystickRight(0));
        const bool press = KInput::IsKeyDown(kKeySpace) || KInput::IsKeyDown(kKeyReturn) ||
                           (pad && KInput::IsJoystickButtonDown(0, 1));
        const bool escape = KInput::IsKeyDown(kKeyEscape);
        KWidget* focus = KWidget::GetHovered();
        KWidget* musicKnob = m_music->GetKnob();
        KWidget* effectsKnob = m_effects->GetKnob();

        // Up from the top, or from no button, goes to the bottom; Down from the bottom to the top.
        const auto place = std::find(m_column.begin(), m_column.end(), focus);
        // On the options page, Up and Down cycle through the music knob, the effects knob and
        // Done. From any other widget, Up goes to Done and Down to the music knob.
        if (m_up.Begins(up))
        {
            if (IsMainShown())
                KWidget::SetHover(place != m_column.end() && place != m_column.begin() ? *(place - 1)
                                                                                       : m_column.back());
            else if (IsOptionsShown())
                KWidget::SetHover(focus == effectsKnob ? musicKnob
                                  : focus == m_done    ? effectsKnob
                                                       : static_cast<KWidget*>(m_done));
        }
        if (m_down.Begins(down))
        {
            if (IsMainShown())
                KWidget::SetHover(place != m_column.end() && place + 1 != m_column.end() ? *(place + 1)
                                                                                         : m_column.front());
            else if (IsOptionsShown())
                KWidget::SetHover(focus == musicKnob     ? effectsKnob
                                  : focus == effectsKnob ? static_cast<KWidget*>(m_done)
                                                         : musicKnob);
        }
        // Read again so that Left and Right act on the focus that was just moved.
        focus = KWidget::GetHovered();

        GameSettings& settings = *m_game.GetSettings();
        // Left and Right step by 1 on every frame they are held, not once per press, so 100 held
        // frames sweep the whole range. Both are clamped to 0 and 100.
        if (left)
        {
            if (focus == musicKnob)
            {
                settings.musicVolume = std::max(settings.musicVolume - 1, 0);
                m_music->SetValue(float(settings.musicVolume * 0.01));
            }
            else if (focus == effectsKnob)
            {
                settings.soundVolume = std::max(settings.soundVolume - 1, 0);
                m_effects->SetValue(float(settings.soundVolume * 0.01));
            }
        }
        if (right)
        {
            // Kept: Right asks the knob's state where Left asks the focus.
            if (musicKnob->GetState() == kWidgetHovered)
            {
                settings.musicVolume = std::min(settings.musicVolume + 1, 100);
                m_music->SetValue(float(settings.musicVolume * 0.01));
                m_music->WasChanged();
                if (m_game.IsMusicPlaying())
                    m_game.SetMusicFade(m_game.GetMusicFade());
            }
            else if (effectsKnob->GetState() == kWidgetHovered)
            {
                settings.soundVolume = std::min(settings.soundVolume + 1, 100);
                m_effects->SetValue(float(settings.soundVolume * 0.01));
                m_effects->WasChanged();
            }
        }

        const bool pressBegins = m_press.Begins(press);
        const bool onButton = std::find(m_column.begin(), m_column.end(), focus) != m_column.end();
        // A press starting on a column button or Done shows that button pressed. The click fires
        // on release, so holding the key does not repeat it.
        if (pressBegins && (onButton || focus == m_done))
        {
            // The cast holds because the focus was just found in the column or is Done.
            m_keyPressed = static_cast<KWidgetButton*>(focus);
            m_keyPressed->SetState(kWidgetPressed);
        }
        else if (!press && m_keyPressed)
        {
            m_keyPressed->SetState(kWidgetNormal);
            m_keyPressed->Click();
            m_keyPressed = nullptr;
            m_refocusPending = true;
        }

        const bool escapeBegins = m_escape.Begins(escape);
        if (escapeBegins && (IsMainShown() || IsOptionsShown()))
        {
            // Escape presses Exit on the main page and Done on the options page, so it leaves the
            // menu or goes back to its main page.
            m_escapePressed = IsMainShown() ? m_exit : m_done;
            KWidget::SetHover(m_escapePressed);
            m_escapePressed->SetState(kWidgetPressed);
        }
        else if (!escape && m_escapePressed)
        {
            m_escapePressed->SetState(kWidgetNormal);
            m_escapePressed->Click();
            // Only Done swaps pages; Exit ends the visit, so it needs no new focus.
            if (m_escapePressed == m_done)
                m_refocusPending = true;
            m_escapePressed = nullptr;
        }
    }

private:
    GGame& m_game;
    int32_t m_buttonWidth = 0;
    int32_t m_buttonHeight = 0;
    std::unique_ptr<KWidget> m_mainPage;
    std::unique_ptr<KWidget> m_optionsPage;
    KWidgetButton* m_continue = nullptr; // the widgets are owned by their pages
    KWidgetButton* m_play = nullptr;
    KWidgetButton* m_options = nullptr;
    KWidgetButton* m_exit = nullptr;
    KWidgetButton* m_done = nullptr;
    KWidgetSlider* m_music = nullptr;
    KWidgetSlider* m_effects = nullptr;
    std::vector<KWidgetButton*> m_column; // the main page's buttons, top down
    GLatch m_up;
    GLatch m_down;
    GLatch m_press;
    GLatch m_escape;
    // Set by a keyboard click and cleared by Refocus once a page is fully shown.
    bool m_refocusPending = false;
    // The button a keyboard press holds down until release; null when there is none.
    KWidgetButton* m_keyPressed = nullptr;
    // The button Escape holds down until release; null when there is none.
    KWidgetButton* m_escapePressed = nullptr;
};
} // namespace

// Each pass is one visit: health and lives are restored, and the menu's recorded moves and level
// 0, 0 are loaded for the self-playing level. The visit then runs until a choice is made. Returns
// on Exit, on a closed window or on a quit verdict; otherwise the campaign's end brings back the
// title music and a new visit.
void GGame::RunMainMenu()
{
    for (;;)
    {
        NotifyScreen("menu");
        m_heroStatus->m_health = kFullHealth;
        m_heroStatus->m_lives = kMaxLives;
        m_level->LoadMenuMoves();
        m_level->LoadLevel(0, 0);
        m_display->SetBrightness(1.0f);
        KWidget::UpdateAndDrawAll(0);
        KWidget::UpdateAndDrawAll(0);

        const int32_t logoWidth = int32_t(m_menuLogo->GetWidth());
        const int32_t logoHeight = int32_t(m_menuLogo->GetHeight());
        const int32_t buttonHeight = int32_t(m_menuButton->GetHeight()) / 5;
        // The logo's rest height, which centres it vertically on the 600-pixel screen.
        const int32_t logoRest = (600 - logoHeight) / 2;
        const int32_t reached = LoadReachedWorld();

        bool play = false;
        bool continues = false;
        {
            GMenuVisit visit(*this, m_root.get(), m_font.get(), m_menuButton.get(),
                             m_progressBarPicture.get(), m_sliderKnob.get(), reached != 0);
            // A fourth button raises the column by half a step, so it stays centred.
            const int32_t columnRest =
                (560 - 3 * buttonHeight) / 2 - (visit.GetButtonCount() - 3) * (buttonHeight + 20) / 2;
            KWidget::SetInputEnabled(false);
            bool firstLanding = true;
            m_display->SetSoftwarePointer(true);
            GScreenLoop loop(m_display);

            // The logo starts just above the screen and falls 2 pixels a frame, gaining 0.75 a
            // frame up to 20.
            int32_t logoY = -logoHeight;
            float dropSpeed = 2;
            int32_t amplitude = 0;
            float angle = 0;
            bool leaving = false;
            while (!loop.IsDone())
            {
                if (!loop.BeginFrame(!leaving))
                    return; // closed: the window ends the game from here
                // Leaving, the screen fades only once the logo falls at full speed.
                if (leaving && dropSpeed >= 20)
                {
                    loop.MoveFade();
                    if (IsMusicPlaying())
                        SetMusicFade(int32_t(loop.GetFade() * 100));
                }
                int32_t offset = 0;
                if (leaving)
                {
                    // dropSpeed is 0 once the landing bounce has ended, so leaving restarts the
                    // fall at 2 and plays the sound.
                    if (dropSpeed == 0)
                    {
                        dropSpeed = 2;
                        PlaySound(kSoundMenuAppears, false, 100);
                    }
                    logoY += int32_t(dropSpeed);
                    if (dropSpeed < 20)
                        dropSpeed += 0.75f;
                }
                else if (loop.IsFadedIn())
                {
                    // The landing bounce is 20 pixels times the sine of an angle growing 11
                    // degrees a frame. It is over once the sine turns negative, after 17 frames.
                    if (amplitude != 0)
                    {
                        angle += 11;
                        offset = int32_t(std::sin(angle * kPi / 180.0) * amplitude);
                        if (offset < 0)
                        {
                            angle = 0;
                            dropSpeed = 0;
                            amplitude = 0;
                            offset = 0;
                            if (firstLanding)
                            {
                                // Mouse clicks count once the logo has landed.
                                firstLanding = false;
                                KWidget::SetInputEnabled(true);
                            }
                        }
                    }
                    else if (logoY < logoRest)
                    {
                        logoY += int32_t(dropSpeed);
                        // The speed is exactly 2 only on the first falling frame, so the sound
                        // plays once per drop.
                        if (dropSpeed == 2)
                            PlaySound(kSoundMenuAppears, false, 100);
                        if (dropSpeed < 20)
                            dropSpeed += 0.75f;
                        if (logoY >= logoRest)
                        {
                            logoY = logoRest;
                            amplitude = 20;
                            angle = 0;
                        }
                    }
                }
                // The column rises from the bottom edge as the logo falls to its rest.
                const int32_t top =
                    (logoY - offset + logoHeight) * (columnRest - 600) / (logoRest + logoHeight) + 600;
                // The column's top is linear in the logo's drawn position. The logo just above the
                // screen puts it at 600, and the logo at rest puts it at columnRest, which is 150
                // with four 60-pixel buttons. Bouncing and leaving carry the column along.
                visit.PlaceButtons(top);

                // The menu's level plays one replayed frame under a 35% black veil before the logo
                // and widgets are drawn.
                m_level->ReplayStep();
                loop.GetFadePicture()->DrawRectangle(0, 0, 800, 600, 0, 0, 0, 0.35f);
                m_menuLogo->BlitAlphaRotateScale(0, 0, float(logoWidth), float(logoHeight), 10,
                                                 int16_t(logoY - offset), 0, 1, 1, false, false);
                KWidget::UpdateAndDrawAll(0);

                bool chosePlay = false;
                bool choseContinue = false;
                // Only the first choice counts. Clicks while leaving are ignored, and the fade out
                // runs on until the loop is done.
                if (visit.TakeClicks(chosePlay, choseContinue) && !leaving)
                {
                    leaving = true;
                    play = chosePlay;
                    continues = choseContinue;
                    loop.StartFadeOut();
                }
                visit.Refocus();
                WatchGamepad();
                visit.ReadKeys();
                loop.EndFrame();
            }
        }
        // The visit's pages are gone by here. The level is unloaded, and sounds its replay may
        // have started are stopped.
        m_level->UnloadLevel();
        for (int32_t sound : {kSoundStep, kSoundRoll, kSoundJump, kSoundClimb, kSoundOuch})
            StopSound(sound);
        m_display->SetSoftwarePointer(false);
        // Input comes back on even when the menu was left by keyboard before the logo landed,
        // so later screens' buttons answer the mouse.
        KWidget::SetInputEnabled(true);
        if (!play)
            return;
        // "Continue" goes straight to the first level of the world reached, with its music.
        if (!continues)
            ShowIntroStory();
        // Continue starts at level 1 of the reached world; Play starts from m_startWorld and
        // m_startLevel.
        const GVerdict verdict =
            continues ? PlayCampaign(reached, 1) : PlayCampaign(m_startWorld, m_startLevel);
        if (verdict == kVerdictQuit || m_display->IsQuit())
            return;
        PlayMusic(MusicFile("title.ogg"));
    }
}
