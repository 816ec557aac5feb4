// libFuzzer target: the level INI's values, read by a real level load and played for a few
// frames (the hero walking right, then left) on a small map with a floor, the hero and the wheel.
// Every INI must give a level that loads and plays without undefined behaviour. Inputs that end
// the game with its own message (an empty file, no background picture) are skipped: the
// message ends the process.
#include "FuzzSupport.h"
#include "app/GameSettings.h"
#include "engine/KClock.h"
#include "engine/KHeadless.h"
#include "engine/KIniReader.h"
#include "engine/KInputScript.h"
#include "engine/KRenderers.h"
#include "game/GGame.h"
#include "game/GHero.h"
#include "game/GLevel.h"
#include "game/GLevelMapFile.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Pictures load from nothing and are the size of the largest the level draws.
class FuzzPicture : public KNullGraphic
{
public:
    float GetWidth() override { return 512; }
    float GetHeight() override { return 1024; }
};

std::unique_ptr<KGraphic> MakeFuzzPicture()
{
    return std::make_unique<FuzzPicture>();
}

struct Game
{
    GameSettings settings;
    KHeadlessWindow window;
    std::unique_ptr<GGame> game;
    std::unique_ptr<GLevel> level;
};
Game* g_game = nullptr;

// A 12 x 12 shaft: a floor on the last two rows, the hero in column 1 and the wheel in column 10.
void WriteMap()
{
    constexpr int32_t kColumns = 12, kRows = 12;
    std::vector<GMapLayer> layers(6);
    for (size_t n = 0; n < layers.size(); ++n)
    {
        GMapLayer& layer = layers[n];
        layer.width = kColumns;
        layer.height = kRows;
        layer.codes.assign(size_t(kColumns * kRows), mapfile::kEmptyCell);
        if (n == 0)
            layer.pictureName = "tiles1foredit.tga";
    }
    for (int32_t column = 0; column < kColumns; ++column)
        for (int32_t row = kRows - 2; row < kRows; ++row)
            layers[1].codes[size_t(row * kColumns + column)] = 2;
    layers[5].codes[size_t((kRows - 3) * kColumns + 1)] = 64;
    layers[5].codes[size_t((kRows - 3) * kColumns + 10)] = 74;
    const std::vector<uint8_t> bytes = WriteLevelMap(layers);
    fuzz::WriteScratchFile("data/map1-1.mapd", bytes.data(), bytes.size());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The game reads data\ from its working folder.
    if (mkdir((fuzz::ScratchFolder() + "/data").c_str(), 0755) != 0 ||
        chdir(fuzz::ScratchFolder().c_str()) != 0)
        std::abort();
    WriteMap();
    SetPictureFactory(MakeFuzzPicture);
    SetClockSource(ClockSource::Virtual);
    g_game = new Game;
    g_game->game = std::make_unique<GGame>(nullptr, &g_game->settings, 60);
    GGame& game = *g_game->game;
    game.CreateHeroStatus();
    game.CreateHealth();
    game.LoadSounds();
    game.LoadPlayPictures();
    game.LoadFont();
    GHero::LoadHeroPictures(0);
    GHero::LoadHeroPictures(1);
    g_game->level = std::make_unique<GLevel>(&g_game->window);
    for (int32_t stage = 0; stage < GLevel::GetLoadingStageCount(); ++stage)
        g_game->level->LoadLevelPictures(stage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("data/map1-1.ini", data, size);
    KIniReader ini;
    char image[260];
    if (!ini.Load(path.c_str()) || !ini.GetString("background", "image", image, sizeof(image)) || !image[0])
        return 0;
    GHero& hero = *g_game->game->GetHeroStatus();
    hero.m_lives = 3;
    hero.m_health = kFullHealth;
    std::string error;
    KInputScript::Start("0: press Right\n30: release Right, press Left\n60: release Left, tap Up\n", error);
    GLevel& level = *g_game->level;
    level.BeginPlay(1, 1);
    for (int frame = 0; frame < 90 && level.PlayFrame(); ++frame)
    {
    }
    level.EndPlay();
    KInputScript::Stop();
    return 0;
}
