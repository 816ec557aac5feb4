// The game controller: its construction and destruction, Run, the loading steps, and the
// services every game module calls: data pictures, the 24 sound effects with their volume rule,
// the one music stream with its fade, and the gamepad setting. The checks of module GGame live here.
#include "game/GGame.h"

#include "engine/KDiagnostics.h"
#include "engine/KFile.h"
#include "engine/KFramePacer.h"
#include "engine/KInput.h"
#include "engine/KRenderers.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/PlatformProcess.h"
#include "game/GAssets.h"
#include "game/GLevel.h"
#include "game/GPause.h"

#include <algorithm>

#include <cstdio>

namespace
{
GGame* g_game = nullptr;

// Whether a data file can be opened, from the archives or the disk.
bool DataFileExists(const char* name)
{
    KFile file;
    return file.Open(name, kFileModeRead) == kFileOk;
}
} // namespace

GGame::GGame(KWindow* display, GameSettings* settings, int32_t refreshRate)
    : m_display(display), m_settings(settings), m_refreshRate(refreshRate)
{
    // The controller's state is module-wide: a second one would share it.
    K_ASSERT(g_game == nullptr, __LINE__);
    g_game = this;
    if (m_display)
    {
        m_root = std::make_unique<KWidget>(m_display);
        m_display->SetEventHandler(KWidget::DispatchEvent);
        GPause::InstallHook(m_display);
    }
    // Both displays hold every present to the refresh themselves (the software one always, the
    // OpenGL one through the swap interval or, where that is refused, its own wait), so the
    // pacer only keeps the rate.
    SetPacerRefreshRate(uint32_t(std::max(refreshRate, 0)));
    SetPacerVerticalBlank(true);
    ResetFramePacer();
}

GGame::~GGame()
{
    FreeResources();
    m_music.reset();
    if (m_display)
    {
        m_display->SetEventHandler(nullptr);
        GPause::RemoveHook(m_display);
    }
    m_root.reset();
    KWidget::SetPressHandler(nullptr);
    g_game = nullptr;
}

void GGame::FreeResources()
{
    // The level and the mini-games hold the status objects only while the controller lives.
    m_level.reset();
    m_health.reset();
    m_heroStatus.reset();
    GHero::FreeHeroPictures();
    for (std::unique_ptr<KSound>& sound : m_sounds)
        sound.reset();
    m_victoryTitle.reset();
    m_victoryBackground.reset();
    m_gameOverTitle.reset();
    m_gameOverBackground.reset();
    m_storyBackground.reset();
    m_sliderKnob.reset();
    m_progressBarPicture.reset();
    m_menuButton.reset();
    m_menuLogo.reset();
    m_wheelPicture.reset();
    if (m_font)
        m_font->SetFontPicture(nullptr);
    m_font.reset();
    m_fontPicture.reset();
}

void GGame::Run()
{
    const int32_t archive = RegisterArchive("data.gpk");
    // Loose files under data\ may stand in for the archive; when not even the font, the first
    // file read, can be found, the archive is what is missing or damaged.
    // Named with the folder it was looked for in, so the player knows where it should be.
    if (!DataFileExists(DataPath("data\\font.tga")))
        ShowFatalError(archive == kFileOk || DataFileExists("data.gpk") ? kMsgCorrupted : kMsgNotFound,
                       (platform::GetCurrentFolder() + "/data.gpk").c_str());
    LoadFont();
    ShowLoadingScreen();
    if (m_display->IsQuit())
        return;
    switch (m_firstScreen)
    {
    case GFirstScreen::Story:
        ShowIntroStory();
        break;
    case GFirstScreen::GameOver:
        ShowGameOver();
        break;
    case GFirstScreen::Victory:
        ShowVictory();
        break;
    case GFirstScreen::Menu:
        break;
    }
    if (m_firstScreen != GFirstScreen::Menu && !m_display->IsQuit())
        PlayMusic(MusicFile("title.ogg"));
    if (!m_display->IsQuit())
        RunMainMenu();
}

void GGame::SetCampaignStart(int32_t world, int32_t level)
{
    m_startWorld = world;
    m_startLevel = level;
}

void GGame::PlayClick()
{
    // Every button press clicks, once the sounds are there.
    if (g_game && g_game->m_sounds[kSoundClick])
        g_game->PlaySound(kSoundClick, true, 100);
}

void GGame::LoadStep(int32_t step)
{
    auto load = [this](const char* name, bool highQuality)
    {
        std::unique_ptr<KGraphic> picture = LoadDataPicture(name, highQuality);
        picture->SetTextureFilter(true);
        return picture;
    };
    switch (step)
    {
    case 0:
        m_wheelPicture = load(PictureFile("wheel.tga"), false);
        m_menuLogo = load(PictureFile("menulogo.tga"), true);
        m_menuButton = load(PictureFile("menubuttonbg.tga"), true);
        m_progressBarPicture = load(PictureFile("progressbar.tga"), true);
        m_sliderKnob = load(PictureFile("slider.tga"), true);
        m_storyBackground = load(PictureFile("begin.jpg"), true);
        break;
    case 1:
        m_gameOverBackground = load(PictureFile("gameover.tga"), true);
        m_gameOverTitle = load(PictureFile("gameotxt.tga"), true);
        m_victoryBackground = load(PictureFile("wingamebg.tga"), true);
        m_victoryTitle = load(PictureFile("wingametxt.tga"), true);
        break;
    case 2:
        LoadSounds();
        KWidget::SetPressHandler(PlayClick);
        break;
    case 3:
        CreateHeroStatus();
        GHero::LoadHeroPictures(0);
        break;
    case 4:
        GHero::LoadHeroPictures(1);
        K_ASSERT(m_heroStatus != nullptr, 1902);
        CreateHealth();
        break;
    default:
        ReportAssertion(__FILE__, 1911);
    }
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
    m_wheelPicture = LoadDataPicture(PictureFile("wheel.tga"), false);
    m_wheelPicture->SetTextureFilter(true);
    m_progressBarPicture = LoadDataPicture(PictureFile("progressbar.tga"), true);
    m_progressBarPicture->SetTextureFilter(true);
}

void GGame::LoadFont()
{
    m_fontPicture = LoadDataPicture(PictureFile("font.tga"), true);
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

bool GGame::WatchGamepad()
{
    if (!m_settings->gamepad && !m_padWanted)
        return false;
    const bool connected = platform::IsJoystickConnected(0);
    const bool unplugged = m_padCaptured && m_padConnected && !connected;
    // Captured again on each arrival: the device may be a new one.
    if (connected && !m_padConnected)
    {
        m_padCaptured = KInput::CaptureJoystick(0);
        if (m_padCaptured)
            m_settings->gamepad = true;
    }
    m_padConnected = connected;
    return unplugged;
}

void GGame::LoadSounds()
{
    for (int32_t i = 0; i < kSoundCount; ++i)
    {
        char path[260];
        std::snprintf(path, sizeof(path), "data\\sfx\\%s", kSoundFiles[size_t(i)]);
        m_sounds[size_t(i)] = std::make_unique<KSound>();
        m_sounds[size_t(i)]->LoadSample(path, 100, 0, 1);
        m_sounds[size_t(i)]->SetVolume(100);
    }
    m_sounds[kSoundRockFall]->SetVolume(80);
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
