// The single-level harness: the objects PlayLevel needs, the frame loop in its pieces so each
// frame can be traced, screenshots through the present hook, and recorded moves as input.
#include "app/LevelHarness.h"

#include "app/GameSettings.h"
#include "app/Screenshot.h"
#include "engine/KClock.h"
#include "engine/KFile.h"
#include "engine/KFramePacer.h"
#include "engine/KInput.h"
#include "engine/KInputScript.h"
#include "engine/KPresentHook.h"
#include "engine/KRenderers.h"
#include "game/GGame.h"
#include "game/GLevel.h"
#include "game/GLevelMapFile.h"
#include "game/GStateDigest.h"
#include "game/GTexts.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

const char* const kLevelTraceHeader =
    "frame state x y drawx drawy animation tick health lives wheelx wheely velocity falling breaking ending "
    "world";

namespace
{
constexpr int32_t kRefreshRate = 60;

// What the present hook sees; frames must be sorted for the binary search, and the grabber belongs
// to RunLevelHarness, which removes the hook before it goes.
struct ScreenshotState
{
    std::vector<uint32_t> frames;
    std::string folder;
    uint32_t frame = 0; // the frame being presented: presents counted from 0, paused ones too
    KGraphic* grabber = nullptr;
    ScreenshotKey screenshotKey;
};

// The screenshot numbers count presents, while the trace numbers count loop turns, so the two
// agree only when each turn presents exactly once.
void TakeScreenshot(void* context)
{
    auto* state = static_cast<ScreenshotState*>(context);
    const uint32_t frame = state->frame++;
    if (std::binary_search(state->frames.begin(), state->frames.end(), frame))
    {
        char name[1024];
        // Five digits padded with zeros: frame 42 gives "frame-00042.png"; past 99999 the name
        // just grows.
        std::snprintf(name, sizeof(name), "%s/frame-%05u.png", state->folder.c_str(), frame);
        if (!state->grabber->SaveScreenshot(name, kShotPng, 0, 0))
            std::fprintf(stderr, "gravolith: could not write %s\n", name);
    }
    GGame* game = GGame::Get();
    // Comes after the harness's own shot, so the key's note never shows in one.
    state->screenshotKey.OnPresent(game ? game->GetFont() : nullptr, GetGameText(kTextScreenshotSaved));
}

void WriteTrace(std::FILE* out, uint32_t frame, const GLevel& level, const GHero& status)
{
    std::fprintf(out, "%u %s\n", frame, LevelTraceColumns(level, status).c_str());
}

// An empty file gives true and no bytes, which RecordedMovesToScript turns into an empty script.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// One frame of the menu's background level, cleared and presented as the menu does.
bool PlayMenuFrame(KWindow& display, GLevel& level)
{
    // The frame's start is marked before the step, so the pacing below measures the whole frame.
    MarkFrameStart();
    display.SetView(0, 0, 0, 1, true);
    level.ReplayStep();
    PaceFrame();
    display.FlipBackBuffer(true, true);
    // False once the window is asked to quit, which ends the harness's loop.
    return !display.IsQuit();
}

// Called once OpenHarnessDisplay has registered data.gpk; the path keeps the data's backslash
// form.
bool LevelExists(int32_t world, int32_t level)
{
    char name[64];
    std::snprintf(name, sizeof(name), "data\\map%d-%d.ini", world, level);
    KFile file;
    return file.Open(name, kFileModeRead) == kFileOk;
}

// The levels the data holds, world by world: "1-1 to 1-8, 2-1 to 2-8, ...".
std::string ListLevels()
{
    std::string list;
    // Up to 1000 probes, worlds 0 to 9 and levels 0 to 99; only each world's first and last level
    // are named, so levels 1, 2 and 5 read "1-1 to 1-5".
    for (int32_t world = 0; world <= 9; ++world)
    {
        int32_t first = -1, last = -1;
        for (int32_t level = 0; level <= 99; ++level)
            if (LevelExists(world, level))
            {
                if (first < 0)
                    first = level;
                last = level;
            }
        if (first < 0)
            continue;
        if (!list.empty())
            list += ", ";
        list += std::to_string(world) + "-" + std::to_string(first);
        // A world with a single level, say 3-4, reads just "3-4".
        if (last != first)
            list += " to " + std::to_string(world) + "-" + std::to_string(last);
    }
    return list;
}

// Recorded moves win over an input script; with neither, input is left alone and the run still
// goes on.
bool StartInput(const LevelHarnessOptions& options)
{
    std::string error;
    if (!options.recordedMoves.empty())
    {
        std::vector<uint8_t> records;
        std::string script;
        if (!ReadFileBytes(options.recordedMoves, records) ||
            !RecordedMovesToScript(records, script, error) || !KInputScript::Start(script, error))
        {
            std::fprintf(stderr, "gravolith: %s: %s\n", options.recordedMoves.c_str(),
                         error.empty() ? "cannot be read" : error.c_str());
            return false;
        }
        return true;
    }
    if (!options.inputScript.empty() && !KInputScript::StartFile(options.inputScript.c_str(), error))
    {
        std::fprintf(stderr, "gravolith: %s: %s\n", options.inputScript.c_str(), error.c_str());
        return false;
    }
    return true;
}
} // namespace

bool RecordedMovesToScript(const std::vector<uint8_t>& records, std::string& script, std::string& error)
{
    // The low bits of an action pick the key by index: 0 up, 1 down, 2 left, 3 right.
    static constexpr int32_t kInputKeys[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
    // Each record is two little-endian 32-bit words, the delay and then the action.
    if (records.size() % 8 != 0)
    {
        error = "the length is not a multiple of 8 bytes";
        return false;
    }
    script.clear();
    // As the menu replays them: a record acts once its delay has passed since the previous one,
    // in the first frame at the earliest; a delay of 0 acts in the same frame.
    uint64_t frame = 0;
    for (size_t at = 0; at < records.size(); at += 8)
    {
        const uint32_t delay = ReadLittleEndian32(&records[at]);
        const uint32_t action = ReadLittleEndian32(&records[at + 4]);
        // Records (delay 0, press) and (delay 5, release) give frames 1 and 6, written below as
        // script frames 0 and 5.
        frame = at == 0 ? std::max<uint64_t>(delay, 1) : frame + delay;
        // The top bit says press (set) or release (clear); the other 31 bits are the key's index.
        const uint32_t input = action & 0x7fffffffu;
        // The frame is kept in 64 bits so a long sum of delays cannot wrap; one beyond 32 bits is
        // refused with the same message.
        if (input > 3 || frame > UINT32_MAX)
        {
            error = "record " + std::to_string(at / 8) + " is not a move of the arrow keys";
            return false;
        }
        script += std::to_string(frame - 1) + ": " + ((action & 0x80000000u) ? "press " : "release ") +
                  KInputScript::GetKeyName(kInputKeys[input]) + "\n";
    }
    return true;
}

// Mirrors RecordedMovesToScript's reading: each move's delay, then its action, least significant
// byte first; no moves give an empty file.
bool WriteRecordedMoves(const std::string& path, const std::vector<GMenuMove>& moves)
{
    std::vector<uint8_t> bytes;
    for (const GMenuMove& move : moves)
        for (const uint32_t value : {move.delay, move.action})
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(uint8_t(value >> shift));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // Checked after close, so a file that would not open and a write that failed are both caught.
    if (!out)
    {
        std::fprintf(stderr, "gravolith: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<KWindow> OpenHarnessDisplay(const LevelHarnessOptions& options, GameSettings& settings)
{
    InitClock();
    if (options.virtualClock)
        SetClockSource(ClockSource::Virtual, options.clockStep);
    // The result is not needed: a missing file keeps the defaults.
    LoadGameSettings(settings);
    // The renderer comes from the options alone and the setting merely mirrors it; nothing in the
    // harness writes the settings back.
    settings.opengl = options.renderer == KRenderer::OpenGL;
    std::unique_ptr<KWindow> display = CreateDisplay(options.renderer);
    if (!display || !display->CreateGameWindow(800, 600, 32, true, "Gravolith"))
    {
        std::fprintf(stderr, "gravolith: the display could not be opened\n");
        return nullptr;
    }
    // The archive is registered only once the window exists, so a failure leaves nothing to
    // unregister.
    RegisterArchive("data.gpk");
    return display;
}

// Sixteen columns, matching the header after "frame"; the world digest is 16 hex digits padded
// with zeros, and the velocity is written through ExactFloat.
std::string LevelTraceColumns(const GLevel& level, const GHero& status)
{
    const GHeroMotion& h = level.GetHero().motion;
    const GWheel& w = level.GetWheel();
    char line[256];
    std::snprintf(line, sizeof(line), "%d %d %d %d %d %d %d %d %d %d %d %s %d %d %d %016" PRIx64, h.state,
                  h.x, h.y, h.drawX, h.drawY, h.animation, h.tick, status.m_health, status.m_lives, w.x, w.y,
                  ExactFloat(w.velocity).c_str(), int(w.falling), int(w.breaking), level.GetEnding(),
                  DigestLevelWorld(level));
    return line;
}

bool OpenHarnessTrace(const std::string& path, std::FILE*& trace)
{
    // Cleared first, so an empty path leaves no trace and true.
    trace = nullptr;
    if (path == "-")
        trace = stdout;
    else if (!path.empty() && !(trace = std::fopen(path.c_str(), "w")))
    {
        std::fprintf(stderr, "gravolith: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int RunLevelHarness(const LevelHarnessOptions& options)
{
    GameSettings settings;
    std::unique_ptr<KWindow> display = OpenHarnessDisplay(options, settings);
    if (!display)
        return 1;
    // Checked after the display is open so the probe can find levels inside the archive; on
    // failure the levels present are listed.
    if (!LevelExists(options.world, options.level))
    {
        const std::string levels = ListLevels();
        std::fprintf(stderr, "gravolith: there is no level %d-%d here; %s\n", options.world, options.level,
                     levels.empty() ? "this folder holds no levels (is data.gpk there?)"
                                    : ("the levels are " + levels).c_str());
        display->Terminate();
        return 2;
    }
    // The back ends wait for the refresh themselves; the pacer stays out of the way.
    SetPacerRefreshRate(kRefreshRate);
    SetPacerVerticalBlank(true);

    if (!StartInput(options))
        return 1;
    std::FILE* trace = nullptr;
    if (!OpenHarnessTrace(options.tracePath, trace))
        return 1;
    // Only the file gets the header; its lines then start from frame 0.
    if (trace)
        std::fprintf(trace, "%s\n", kLevelTraceHeader);

    int32_t result = 0;
    bool recordLost = false;
    {
        // The game lives in this block so it is gone before the trace is closed and the display
        // terminated.
        GGame game(display.get(), &settings, kRefreshRate);
        game.LoadSounds();
        game.LoadPlayPictures();
        game.LoadFont();
        game.CreateHeroStatus();
        game.CreateHealth();
        GHero::LoadHeroPictures(0);
        GHero::LoadHeroPictures(1);
        GHero& status = *game.GetHeroStatus();
        // The level starts with full lives and health, whatever any save holds.
        status.m_lives = kMaxLives;
        status.m_health = kFullHealth;
        char music[32];
        // World 2 plays "music2.ogg".
        std::snprintf(music, sizeof(music), "music%d.ogg", options.world);
        game.PlayMusic(music);

        auto level = std::make_unique<GLevel>(display.get());
        // Every loading stage is done up front, before the first frame.
        for (int32_t stage = 0; stage < GLevel::GetLoadingStageCount(); ++stage)
            level->LoadLevelPictures(stage);

        ScreenshotState shots;
        shots.frames = options.screenshotFrames;
        std::sort(shots.frames.begin(), shots.frames.end());
        shots.folder = options.screenshotFolder;
        // The grabber lives until the block ends, after the hook is removed below.
        std::unique_ptr<KGraphic> grabber = CreatePicture();
        shots.grabber = grabber.get();
        SetPresentHook(TakeScreenshot, &shots);

        if (options.menuReplay)
        {
            // As the main menu does: its recorded moves, and no fade, ending or title.
            level->LoadMenuMoves();
            level->LoadLevel(options.world, options.level);
        }
        else
            level->BeginPlay(options.world, options.level);
        std::vector<GMenuMove> recorded;
        // Menu replay records nothing, so a record path given with it gets an empty file.
        if (!options.recordPath.empty() && !options.menuReplay)
            level->SetMoveRecorder(&recorded);
        for (uint32_t frame = 0;; ++frame)
        {
            // False when the level ends or the window closes.
            const bool going = options.menuReplay ? PlayMenuFrame(*display, *level) : level->PlayFrame();
            if (trace)
                WriteTrace(trace, frame, *level, status);
            // The frame is traced before the check, so a stop after 3 traces frames 0, 1 and 2 and
            // then stops.
            if (!going || (options.stopAfter != 0 && frame + 1 >= options.stopAfter))
                break;
        }
        if (options.menuReplay)
            level->UnloadLevel();
        else
            result = level->EndPlay();
        // Detached before the vector is written, so the level can add nothing more to it.
        level->SetMoveRecorder(nullptr);
        if (!options.recordPath.empty() && !WriteRecordedMoves(options.recordPath, recorded))
            recordLost = true;
        SetPresentHook(nullptr, nullptr);
        KInputScript::Stop();
    }
    if (trace && trace != stdout)
        std::fclose(trace);
    // With the trace on standard output this line comes after the last trace line, set apart by
    // its "result" word.
    std::printf("result %d\n", result);
    display->Terminate();
    // The level's own result never changes the exit status; only a lost recording makes it 1.
    return recordLost ? 1 : 0;
}
