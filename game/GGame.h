// The game controller, GGame: one per process. It runs the whole game (Run: loading screen,
// menus, story, campaign, endings) and gives every game module its shared services (data
// pictures, the sound table, the music, the gamepad setting) and the status objects it hands to
// levels and mini-games, through GGame::Get().
//
// GGame.cpp holds construction, Run, the loading steps and the services; the screens live in
// GGameScreens.cpp (loading, story, game over, victory), GGameCampaign.cpp and GMainMenu.cpp.
#pragma once

#include "engine/KBitmapFont.h"
#include "engine/KGraphic.h"
#include "engine/KSound.h"
#include "engine/KWidget.h"
#include "engine/KWindow.h"
#include "game/GHealth.h"
#include "game/GHero.h"
#include "game/GSettings.h"
#include "game/GSoundSlot.h"

#include <array>
#include <cstdint>
#include <memory>

class GLevel;
enum class CMinigameKind;

// Told when the campaign begins and ends a level ("map1-1") or a mini-game ("jungle", "ptero",
// "elevator"); the test harness switches its input there.
using GStageHook = void (*)(const char* stage, bool begins, void* context);
// Told when a screen begins: "loading", "menu", "story", "gameover" or "victory".
using GScreenHook = void (*)(const char* screen, void* context);

// How the campaign ended for the menu: back to it, or the window was closed.
enum GVerdict : int32_t
{
    kVerdictMenu,
    kVerdictQuit,
};

// A screen a test run shows straight after the loading screen, before the menu.
enum class GFirstScreen
{
    Menu,
    Story,
    GameOver,
    Victory,
};

class GGame
{
public:
    // Keeps the display and the settings (neither owned) and becomes the process's controller.
    // With a display it also makes the root widget and hands the display the widgets' event
    // dispatch; the frame pacer learns the refresh rate.
    GGame(KWindow* display, GameSettings* settings, int32_t refreshRate);
    ~GGame();
    GGame(const GGame&) = delete;
    GGame& operator=(const GGame&) = delete;

    // The controller of this process; null before it is made and after it is destroyed.
    static GGame* Get();

    // The whole game; returns when the player chose "Exit" or the window was closed.
    void Run();

    // "data\" + name; a picture that cannot be loaded ends the program with "not found".
    std::unique_ptr<KGraphic> LoadDataPicture(const char* fileName, bool highQuality);
    bool IsGamepadOn() const;
    // Once a frame where the gamepad matters: with the setting on, a gamepad plugged in after
    // the start is captured. True on the frame a captured gamepad was found unplugged.
    bool WatchGamepad();
    // The player asked for the gamepad though none was there at the start (the setting then
    // reads off): one plugged in later is still taken up, and turns the setting on.
    void SetGamepadWanted(bool wanted) { m_padWanted = wanted; }

    // The 24 effects of data\sfx\, each its own sound so that repeated files overlap themselves.
    void LoadSounds();
    // Plays effect index (a GSoundSlot) at volume percent of the sound setting; without restart,
    // an effect still playing is left as it is.
    void PlaySound(int32_t index, bool restart, int32_t volume);
    void StopSound(int32_t index);
    // Replaces the music with data\name, looping, at the music setting; the fade is back at 100.
    void PlayMusic(const char* fileName);
    // The music plays at percent of the music setting.
    void SetMusicFade(int32_t percent);
    int32_t GetMusicFade() const { return m_musicFade; }
    bool IsMusicPlaying() const { return m_music != nullptr; }

    // One text label per line of text (split at line feeds) under parent, from (x, y) down,
    // each line height plus gap below the last; y ends below the last line. Centred lines are
    // centred in a band of 1200 pixels from x, whatever the width.
    void AddTextLines(int32_t x, int32_t& y, int32_t width, int32_t gap, KWidget* parent, KBitmapFont* font,
                      int32_t lineHeight, const char* text, bool centred);

    KWindow* GetDisplay() const { return m_display; }
    GameSettings* GetSettings() const { return m_settings; }
    GHero* GetHeroStatus() const { return m_heroStatus.get(); }
    GHealth* GetHealth() const { return m_health.get(); }
    GLevel* GetLevel() const { return m_level.get(); }
    KWidget* GetRootWidget() const { return m_root.get(); }
    // The status record (lives and health 0) and the health indicator, made once by the loading
    // steps, or by a harness that plays a level without them.
    void CreateHeroStatus();
    void CreateHealth();
    // "wheel.tga" and "progressbar.tga", the shared pictures a level draws with; the first
    // loading step loads them.
    void LoadPlayPictures();
    KGraphic* GetWheelPicture() const { return m_wheelPicture.get(); }
    KGraphic* GetProgressBarPicture() const { return m_progressBarPicture.get(); }
    // "font.tga" with the game's glyph table: the bitmap font every screen writes with.
    void LoadFont();
    KBitmapFont* GetFont() const { return m_font.get(); }

    // Test entry points: where "Play" starts the campaign, and a screen shown before the menu.
    void SetCampaignStart(int32_t world, int32_t level);
    void SetFirstScreen(GFirstScreen screen) { m_firstScreen = screen; }
    void SetStageHook(GStageHook hook, void* context)
    {
        m_stageHook = hook;
        m_stageContext = context;
    }
    void SetScreenHook(GScreenHook hook, void* context)
    {
        m_screenHook = hook;
        m_screenContext = context;
    }

private:
    // GGame.cpp
    void LoadStep(int32_t step);
    void FreeResources();
    static void PlayClick();
    // GGameScreens.cpp
    void ShowLoadingScreen();
    void ShowIntroStory();
    void ShowGameOver();
    void ShowVictory();
    // GGameCampaign.cpp
    // From world and level on (1-1 for "Play", a world's first level for "Continue").
    GVerdict PlayCampaign(int32_t world, int32_t level);
    int32_t EnterLevel(int32_t world, int32_t level);
    // A mini-game of the campaign after its title card, as a stage; false when the window was
    // closed on the card, else its result.
    bool PlayInterlude(CMinigameKind kind, int32_t& result);
    // The card before a mini-game: its name and keys over its dimmed backdrop, about two
    // seconds or until a key; false when the window was closed.
    bool ShowTitleCard(const char* background, int32_t text);
    void AddCardLines(const char* text, int32_t& y);
    void NotifyStage(const char* stage, bool begins);
    void NotifyScreen(const char* screen);
    // GMainMenu.cpp
    void RunMainMenu();

    KWindow* m_display;
    GameSettings* m_settings;
    int32_t m_refreshRate;
    std::unique_ptr<KWidget> m_root;
    std::array<std::unique_ptr<KSound>, kSoundCount> m_sounds;
    std::unique_ptr<KSound> m_music;
    int32_t m_musicFade = 100;
    std::unique_ptr<GLevel> m_level;
    std::unique_ptr<GHero> m_heroStatus;
    std::unique_ptr<GHealth> m_health;
    std::unique_ptr<KGraphic> m_fontPicture;
    std::unique_ptr<KBitmapFont> m_font;
    // the shared pictures of the loading steps
    std::unique_ptr<KGraphic> m_wheelPicture;
    std::unique_ptr<KGraphic> m_menuLogo;
    std::unique_ptr<KGraphic> m_menuButton;
    std::unique_ptr<KGraphic> m_progressBarPicture;
    std::unique_ptr<KGraphic> m_sliderKnob;
    std::unique_ptr<KGraphic> m_storyBackground;
    std::unique_ptr<KGraphic> m_gameOverBackground;
    std::unique_ptr<KGraphic> m_gameOverTitle;
    std::unique_ptr<KGraphic> m_victoryBackground;
    std::unique_ptr<KGraphic> m_victoryTitle;

    bool m_padWanted = false;
    bool m_padCaptured = false;
    bool m_padConnected = false;
    int32_t m_startWorld = 1;
    int32_t m_startLevel = 1;
    GFirstScreen m_firstScreen = GFirstScreen::Menu;
    GStageHook m_stageHook = nullptr;
    void* m_stageContext = nullptr;
    GScreenHook m_screenHook = nullptr;
    void* m_screenContext = nullptr;
};
