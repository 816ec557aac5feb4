// The game controller: its construction, the one instance of the process, and the services
// every game module calls: data pictures, the 24 sound effects with their volume rule, the one
// music stream with its fade, and the gamepad setting. The checks of module GGame live here.
#include "game/GGame.h"

#include "app/Diagnostics.h"
#include "app/Renderers.h"

#include <cstdio>

namespace
{
GGame* g_game = nullptr;

// Index by index; rockfall and click appear twice so that each can sound over itself.
constexpr const char* kSoundFiles[kSoundCount] = {
    "rockfall.ogg",    "roll.ogg",        "climb1.ogg",   "wood03.ogg",    "jump.wav",     "dinodie1.ogg",
    "dinodie2.ogg",    "appearfruit.ogg", "fruit1.ogg",   "ouch.wav",      "drop1.ogg",    "drop2.ogg",
    "drop3.ogg",       "click.ogg",       "rockdrop.ogg", "rockfall.ogg",  "waterjet.ogg", "flue.ogg",
    "menuappears.ogg", "death.ogg",       "click.ogg",    "rockbreak.ogg", "oeuf.wav",     "rusty.ogg",
};
} // namespace

GGame::GGame(KWindow* display, GameSettings* settings, int32_t refreshRate)
    : m_display(display), m_settings(settings), m_refreshRate(refreshRate)
{
    // The controller's state is module-wide: a second one would share it.
    K_ASSERT(g_game == nullptr, __LINE__);
    g_game = this;
}

GGame::~GGame()
{
    // The level and mini-games hold the status objects only while the controller lives.
    m_health.reset();
    m_heroStatus.reset();
    GHero::FreeHeroPictures();
    m_wheelPicture.reset();
    m_progressBarPicture.reset();
    m_font.reset();
    m_fontPicture.reset();
    for (std::unique_ptr<KSound>& sound : m_sounds)
        sound.reset();
    m_music.reset();
    g_game = nullptr;
}

GGame* GGame::Get()
{
    return g_game;
}

void GGame::CreateHeroStatus()
{
    m_heroStatus = std::make_unique<GHero>(m_display);
}

void GGame::CreateHealth()
{
    m_health = std::make_unique<GHealth>(m_display);
}

void GGame::LoadPlayPictures()
{
    m_wheelPicture = LoadDataPicture("wheel.tga", false);
    m_wheelPicture->SetTextureFilter(true);
    m_progressBarPicture = LoadDataPicture("progressbar.tga", true);
    m_progressBarPicture->SetTextureFilter(true);
}

void GGame::LoadFont()
{
    m_fontPicture = LoadDataPicture("font.tga", true);
    m_fontPicture->SetTextureFilter(true);
    m_font = std::make_unique<KBitmapFont>();
    m_font->SetFontPicture(m_fontPicture.get());
    m_font->SetGlyphTable(KBitmapFont::GetGameGlyphTable());
}

std::unique_ptr<KGraphic> GGame::LoadDataPicture(const char* fileName, bool highQuality)
{
    char path[260];
    std::snprintf(path, sizeof(path), "data\\%s", fileName);
    std::unique_ptr<KGraphic> picture = CreatePicture();
    if (!picture || !picture->LoadPicture(path, highQuality, true))
    {
        picture.reset();
        ShowFatalError(kMsgNotFound, fileName);
    }
    return picture;
}

bool GGame::IsGamepadOn() const
{
    return m_settings->gamepad;
}

void GGame::LoadSounds()
{
    for (int32_t i = 0; i < kSoundCount; ++i)
    {
        char path[260];
        std::snprintf(path, sizeof(path), "data\\sfx\\%s", kSoundFiles[i]);
        m_sounds[size_t(i)] = std::make_unique<KSound>();
        m_sounds[size_t(i)]->LoadSample(path, 100, 0, 1);
        m_sounds[size_t(i)]->SetVolume(100);
    }
    m_sounds[0]->SetVolume(80);
}

void GGame::PlaySound(int32_t index, bool restart, int32_t volume)
{
    // A negative index would read before the table as surely as one above 23 reads past it.
    K_ASSERT(index >= 0 && index < kSoundCount, 303);
    KSound* sound = m_sounds[size_t(index)].get();
    K_ASSERT(sound != nullptr, 304);
    if (!restart && sound->IsPlaying())
        return;
    sound->SetVolume(volume * m_settings->soundVolume / 100);
    sound->Play();
}

void GGame::StopSound(int32_t index)
{
    K_ASSERT(index >= 0 && index < kSoundCount, __LINE__);
    KSound* sound = m_sounds[size_t(index)].get();
    K_ASSERT(sound != nullptr, __LINE__);
    if (sound->IsPlaying())
        sound->Stop();
}

void GGame::PlayMusic(const char* fileName)
{
    // Destroying the old stream stops it and its refill thread.
    m_music.reset();
    m_musicFade = 100;
    char path[260];
    std::snprintf(path, sizeof(path), "data\\%s", fileName);
    m_music = std::make_unique<KSound>();
    m_music->LoadStream(path);
    m_music->SetVolume(m_settings->musicVolume);
    m_music->PlayStream(true);
}

void GGame::SetMusicFade(int32_t percent)
{
    K_ASSERT(m_music != nullptr, __LINE__);
    m_musicFade = percent;
    m_music->SetVolume(percent * m_settings->musicVolume / 100);
}
