// The mini-game test fixture.
#include "MiniGameFixture.h"

#include "engine/KClock.h"
#include "engine/KInput.h"
#include "engine/KInputScript.h"
#include "game/GGame.h"

#include <sstream>

// Builds on the game fixture, then writes every picture the mini-games load, loads sounds, music
// and play pictures, loads hero pictures for indexes 0 and 1, and creates the hero status and
// health indicator. The pictures must exist before the loads at 367-371, which read them by name.
void MiniGameFixture::SetUp()
{
    GameFixture::SetUp();
    // The clock is switched before anything loads or plays; TearDown puts it back to Real so
    // fixtures that run later do not inherit the virtual clock.
    SetClockSource(ClockSource::Virtual);
    // Sizes as the generated pictures have them: whole cells per row.
    struct Picture
    {
        const char* name;
        int width;
        int height;
    };
    for (const Picture& p : {
             Picture{"health.tga", 256, 256},       Picture{"progressbar.tga", 256, 128},
             Picture{"herowalk.tga", 480, 612},     Picture{"heropush.tga", 460, 800},
             Picture{"herojump.tga", 480, 654},     Picture{"heroclimb.tga", 477, 336},
             Picture{"herocrouch1.tga", 510, 435},  Picture{"herocrouch2.tga", 255, 174},
             Picture{"heroslide.tga", 74, 80},      Picture{"herodie.tga", 528, 1935},
             Picture{"heroidle.tga", 510, 315},     Picture{"herowin.tga", 510, 880},
             Picture{"jhsky.tga", 800, 600},        Picture{"banana.tga", 64, 32},
             Picture{"dino1.tga", 440, 496},        Picture{"trice1.tga", 512, 480},
             Picture{"trice2.tga", 512, 384},       Picture{"tiles1.tga", 512, 512},
             Picture{"tiles2.tga", 512, 512},       Picture{"wheel.tga", 330, 132},
             Picture{"minigamebg2.tga", 1024, 600}, Picture{"debris.tga", 128, 128},
             Picture{"ptero1.tga", 488, 340},       Picture{"ptero2.tga", 488, 340},
             Picture{"fond2.tga", 512, 512},        Picture{"light.tga", 64, 64},
             Picture{"mmgrass.tga", 64, 64},        Picture{"elevator.tga", 256, 260},
         })
        WritePicture(p.name, p.width, p.height);
    // Only the file's presence matters here; its contents are plain text that no test decodes.
    WriteData("jhground.png", "not decoded by the recording picture");

    m_game->LoadSounds();
    m_game->PlayMusic("music1.ogg");
    m_game->LoadPlayPictures();
    GHero::LoadHeroPictures(0);
    GHero::LoadHeroPictures(1);
    m_status = std::make_unique<GHero>(&m_display);
    // Every test starts from three lives and full health; tests that count lives down, such as the
    // pterodactyl test that sets two, change this after SetUp.
    m_status->m_lives = 3;
    m_status->m_health = kFullHealth;
    m_health = std::make_unique<GHealth>(&m_display);
    // An empty script releases every key, so no input carries over from an earlier test.
    HoldKeys("");
}

void MiniGameFixture::TearDown()
{
    // Teardown runs roughly in reverse: the script stops and the status and indicator are released
    // before the hero pictures are freed, and the clock is reset before the base fixture tears
    // down.
    KInputScript::Stop();
    m_health.reset();
    m_status.reset();
    GHero::FreeHeroPictures();
    SetClockSource(ClockSource::Real);
    GameFixture::TearDown();
}

// Builds a script that acts at time 0, e.g. "Right Up" becomes "0: press Right, press Up"; an
// empty or blank string gives "" instead of a bare "0:".
void MiniGameFixture::HoldKeys(const std::string& keys)
{
    std::istringstream names(keys);
    std::string script = "0:";
    std::string name;
    const char* separator = " ";
    while (names >> name)
    {
        script += separator + ("press " + name);
        separator = ", ";
    }
    StartScript(script == "0:" ? "" : script);
}

void MiniGameFixture::StartScript(const std::string& script)
{
    std::string error;
    // An ASSERT inside a helper only leaves this helper; the calling test keeps running, with the
    // failure recorded.
    ASSERT_TRUE(KInputScript::Start(script, error)) << error;
}
