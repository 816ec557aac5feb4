// The level test fixture.
#include "LevelFixture.h"

#include "engine/KClock.h"
#include "engine/KInputScript.h"

namespace
{
// Each is written as a 512x512 picture in SetUp; winlevel.tga is then rewritten at 400x120, and
// the later write is the one loaded.
const char* const kPictures[] = {
    "border.tga",     "bonus.tga",       "fire.tga",        "light.tga",     "aciddrop.tga", "aciddrip.tga",
    "acidsplash.tga", "spider.tga",      "plant.tga",       "fly.tga",       "geyser.tga",   "winlevel.tga",
    "dino1.tga",      "trice1.tga",      "trice2.tga",      "herowalk.tga",  "heropush.tga", "herojump.tga",
    "heroclimb.tga",  "herocrouch1.tga", "herocrouch2.tga", "heroslide.tga", "herodie.tga",  "heroidle.tga",
    "herowin.tga",    "wheel.tga",       "progressbar.tga", "health.tga",    "font.tga"};

// Maps the characters of the tests' rows to tile codes, with '.' leaving a cell empty; appended to
// every level source.
const char* const kLegend = "@legend\n"
                            ". = empty\n# = 2\n= = 0\n| = 6\n~ = 25\nC = 4\n/ = 21\nL = 23\nG = 43\nF = 29\n"
                            "H = 64\nW = 74\nD = 65\nS = 73\nA = 77\nP = 75\nQ = 76\n"
                            "0 = 66\n1 = 67\n2 = 68\n3 = 69\n4 = 70\n5 = 71\n";
} // namespace

// Every picture file is written before anything loads it, and the clock is virtual before play.
// Lives and health are set after the status exists, and the level's pictures are loaded through
// every stage before any test body runs.
void LevelFixture::SetUp()
{
    GameFixture::SetUp();
    for (const char* name : kPictures)
        WritePicture(name, 512, 512);
    WritePicture("winlevel.tga", 400, 120);
    WritePicture("tiles1.tga", 512, 1024);
    WritePicture("back.tga", 768, 1536);
    SetClockSource(ClockSource::Virtual);
    m_game->CreateHeroStatus();
    m_game->CreateHealth();
    m_game->LoadSounds();
    m_game->PlayMusic("music1.ogg");
    m_game->LoadPlayPictures();
    m_game->LoadFont();
    GHero::LoadHeroPictures(0);
    GHero::LoadHeroPictures(1);
    Status().m_lives = 3;
    Status().m_health = kFullHealth;
    m_level = std::make_unique<GLevel>(&m_window);
    for (int32_t stage = 0; stage < GLevel::GetLoadingStageCount(); ++stage)
        m_level->LoadLevelPictures(stage);
}

void LevelFixture::TearDown()
{
    KInputScript::Stop();
    m_level.reset();
    SetClockSource(ClockSource::Real);
    GameFixture::TearDown();
}

void LevelFixture::MakeLevel(const std::string& ini, const std::vector<std::vector<std::string>>& layers,
                             int world, int level)
{
    std::string source = "[background]\nimage=back.tga\n" + ini;
    // Starts the legend on its own line when ini does not end in a newline.
    if (!source.empty() && source.back() != '\n')
        source += '\n';
    source += kLegend;
    // Every layer takes the height of layer 0; an empty layers list throws from at().
    const size_t height = layers.at(0).size();
    // At least five layers are written, all 12 columns wide: given two, layers 2 to 4 come out as
    // empty rows; given six, all six are written.
    for (size_t n = 0; n < std::max<size_t>(layers.size(), 5); ++n)
    {
        source += "@layer " + std::to_string(n) + " 12x" + std::to_string(height) +
                  (n == 0 ? " tiles1foredit.tga" : "") + "\n";
        const std::vector<std::string> rows =
            n < layers.size() && !layers[n].empty() ? layers[n] : Rows(int(height), "............");
        for (const std::string& row : rows)
            source += row + "\n";
    }
    // World 1, level 1 compiles to map1-1.
    CompileLevel("map" + std::to_string(world) + "-" + std::to_string(level), source);
}

void LevelFixture::Begin(const std::string& script, int world, int level)
{
    std::string error;
    // An empty script becomes one that releases Up on frame 0, so a script is always running
    // during play.
    ASSERT_TRUE(KInputScript::Start(script.empty() ? "0: release Up\n" : script, error)) << error;
    m_level->BeginPlay(world, level);
}

bool LevelFixture::Frames(int count)
{
    bool going = true;
    // Stops at the first frame PlayFrame reports false, and returns that result.
    for (int i = 0; i < count && going; ++i)
        going = m_level->PlayFrame();
    return going;
}

std::vector<GraphicCall> LevelFixture::TakeCalls(const std::string& name, const std::string& operation)
{
    RecordingGraphic* picture = FindPicture(name);
    if (!picture)
        return {};
    std::vector<GraphicCall> calls = picture->CallsOf(operation);
    // Clearing makes the next take see only calls made since this one; a picture never made gives
    // none.
    picture->m_calls.clear();
    return calls;
}

std::vector<std::string> Rows(int n, const std::string& row)
{
    return std::vector<std::string>(size_t(n), row);
}

std::vector<std::string> Grid(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> grid;
    for (const std::vector<std::string>& part : parts)
        grid.insert(grid.end(), part.begin(), part.end());
    return grid;
}
