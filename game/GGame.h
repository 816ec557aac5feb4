// The game controller, GGame: one per process. This header gives its shared services (data
// pictures, the sound table, the music, the gamepad setting) and the status objects it hands to
// levels and mini-games; every game module may call them through GGame::Get().
#pragma once

#include "app/GameSettings.h"
#include "engine/KBitmapFont.h"
#include "engine/KGraphic.h"
#include "engine/KSound.h"
#include "engine/KWindow.h"
#include "game/GHealth.h"
#include "game/GHero.h"

#include <array>
#include <cstdint>
#include <memory>

constexpr int32_t kSoundCount = 24;

class GGame
{
public:
    // Keeps the display and the settings (neither owned) and becomes the process's controller.
    GGame(KWindow* display, GameSettings* settings, int32_t refreshRate);
    ~GGame();
    GGame(const GGame&) = delete;
    GGame& operator=(const GGame&) = delete;

    // The controller of this process; null before it is made and after it is destroyed.
    static GGame* Get();

    // "data\" + name; a picture that cannot be loaded ends the program with "not found".
    std::unique_ptr<KGraphic> LoadDataPicture(const char* fileName, bool highQuality);
    bool IsGamepadOn() const;

    // The 24 effects of data\sfx\, each its own sound so that repeated files overlap themselves.
    void LoadSounds();
    // Plays effect index at volume percent of the sound setting; without restart, an effect
    // still playing is left as it is.
    void PlaySound(int32_t index, bool restart, int32_t volume);
    void StopSound(int32_t index);
    // Replaces the music with data\name, looping, at the music setting; the fade is back at 100.
    void PlayMusic(const char* fileName);
    // The music plays at percent of the music setting.
    void SetMusicFade(int32_t percent);
    int32_t GetMusicFade() const { return m_musicFade; }

    KWindow* GetDisplay() const { return m_display; }
    GameSettings* GetSettings() const { return m_settings; }
    GHero* GetHeroStatus() const { return m_heroStatus.get(); }
    GHealth* GetHealth() const { return m_health.get(); }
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

private:
    KWindow* m_display;
    GameSettings* m_settings;
    int32_t m_refreshRate;
    std::array<std::unique_ptr<KSound>, kSoundCount> m_sounds;
    std::unique_ptr<KSound> m_music;
    int32_t m_musicFade = 100;
    std::unique_ptr<GHero> m_heroStatus;
    std::unique_ptr<GHealth> m_health;
    std::unique_ptr<KGraphic> m_wheelPicture;
    std::unique_ptr<KGraphic> m_progressBarPicture;
    std::unique_ptr<KGraphic> m_fontPicture;
    std::unique_ptr<KBitmapFont> m_font;
};
