// The level's heaviest fixture frame, map9-1: fire, two lamps with a swarm, a geyser jet, a
// spider, an acid drip, two plants, two dinosaurs, fruit and the wheel, all on screen. Measured
// once with pictures that draw nothing (the frame's logic alone) and once on the software
// renderer under SDL's dummy video driver (logic and drawing).
#include "app/GameSettings.h"
#include "engine/KClock.h"
#include "engine/KFile.h"
#include "engine/KFramePacer.h"
#include "engine/KHeadless.h"
#include "engine/KInputScript.h"
#include "engine/KRenderers.h"
#include "game/GGame.h"
#include "game/GLevel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// A picture that keeps its size and draws nothing: the frame without its drawing.
class NullPicture : public KNullGraphic
{
public:
    bool LoadPicture(const char* fileName, bool, bool) override
    {
        // The renderer's own loader gives the size the level's layout reads.
        SetPictureFactory(nullptr);
        std::unique_ptr<KGraphic> real = CreatePicture();
        SetPictureFactory(NullPicture::Make);
        if (!real || !real->LoadPicture(fileName, false, true))
            return false;
        m_width = real->GetWidth();
        m_height = real->GetHeight();
        return true;
    }
    float GetWidth() override { return m_width; }
    float GetHeight() override { return m_height; }

    static std::unique_ptr<KGraphic> Make();

private:
    float m_width = 0;
    float m_height = 0;
};

std::unique_ptr<KGraphic> NullPicture::Make()
{
    return std::make_unique<NullPicture>();
}

// The level running in its fixture folder, brought to its heaviest state.
void RunHeavyFrames(benchmark::State& state, bool draw)
{
    const char* build = std::getenv("GRAVOLITH_BUILD_DIR");
    const std::string folder = std::string(build ? build : ".") + "/fixtures";
    if (chdir(folder.c_str()) != 0)
    {
        state.SkipWithError("no fixtures folder: set GRAVOLITH_BUILD_DIR to the build folder");
        return;
    }
    SetClockSource(ClockSource::Virtual);
    GameSettings settings;
    std::unique_ptr<KWindow> display = CreateDisplay(KRenderer::Software);
    if (!display || !display->CreateGameWindow(800, 600, 32, true, "Gravolith"))
    {
        state.SkipWithError("the software display could not be opened");
        return;
    }
    if (!draw)
        SetPictureFactory(NullPicture::Make);
    RegisterArchive("data.gpk");
    {
        GGame game(display.get(), &settings, 60);
        game.LoadSounds();
        game.LoadPlayPictures();
        game.LoadFont();
        game.CreateHeroStatus();
        game.CreateHealth();
        game.PlayMusic("music2.ogg");
        GHero::LoadHeroPictures(0);
        GHero::LoadHeroPictures(1);
        game.GetHeroStatus()->m_lives = 3;
        game.GetHeroStatus()->m_health = kFullHealth;
        auto level = std::make_unique<GLevel>(display.get());
        for (int32_t stage = 0; stage < GLevel::GetLoadingStageCount(); ++stage)
            level->LoadLevelPictures(stage);
        std::string error;
        KInputScript::Start("0: release Up\n", error);
        level->BeginPlay(9, 1);
        // The hero lights his lamp on the first frame and the other one on the second; then every
        // hazard starts at once, and he waits on the right.
        GHeroMotion& hero = level->GetHero().motion;
        level->PlayFrame();
        hero.x = hero.drawX = 500;
        level->PlayFrame();
        hero.x = hero.drawX = 660;
        // Nothing may end the attempt and no hazard rests, so every frame stays the heavy one.
        auto keepAlive = [&]
        {
            for (GGeyserState& geyser : level->GetMechanisms().geysers)
                geyser.wait = 0;
            for (GSpiderState& spider : level->GetEnemies().spiders)
                spider.wait = 0;
            for (GAcidState& drip : level->GetEnemies().acidDrips)
                drip.wait = 0;
            for (GPlantState& plant : level->GetEnemies().plants)
                plant.wait = 0;
            hero.dieRequest = false;
            hero.damage = 0;
            if (hero.state == kHeroDying)
            {
                hero.state = kHeroStanding;
                hero.animation = kHeroWalk;
            }
            game.GetHeroStatus()->m_health = kFullHealth;
        };
        for (int i = 0; i < 160; ++i)
        {
            level->PlayFrame();
            keepAlive();
        }
        for (auto _ : state)
        {
            level->PlayFrame();
            keepAlive();
        }
        level->EndPlay();
        KInputScript::Stop();
    }
    SetPictureFactory(nullptr);
    display->Terminate();
}

void HeavyFrameLogic(benchmark::State& state)
{
    RunHeavyFrames(state, false);
}

void HeavyFrameWithDrawing(benchmark::State& state)
{
    RunHeavyFrames(state, true);
}
} // namespace

BENCHMARK(HeavyFrameLogic)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(HeavyFrameWithDrawing)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_MAIN();
