// The shape the three mini-games share: each is made from the parts the campaign hands it, played
// once with Run, and gives its result. The frame's end (observer, pause, fade, present) is the
// same in all three and lives here. CMinigameSetup.h makes and plays them.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KWindow.h"
#include "game/GHealth.h"
#include "game/GHero.h"

#include <cstdint>
#include <functional>

class GLevel;

enum class CMinigameKind
{
    JungleHunt,
    PteroRaid,
    ElevatorPuzzle,
};

// What a mini-game is handed; none of it is the mini-game's.
struct CMinigameParts
{
    KWindow* display = nullptr;
    GHero* status = nullptr;
    GHealth* health = nullptr;
    KGraphic* tiles = nullptr; // the world's tiles: the jungle hunt's and the raid's ground edges
    KGraphic* wheel = nullptr; // the jungle hunt's rocks
    GLevel* level = nullptr;   // the jungle hunt borrows its first dinosaur picture
};

class CMinigame
{
public:
    static constexpr int32_t kPassed = 3;
    static constexpr int32_t kFailed = 1;

    explicit CMinigame(const CMinigameParts& parts)
        : m_display(parts.display), m_status(parts.status), m_health(parts.health)
    {
    }
    virtual ~CMinigame() = default;
    CMinigame(const CMinigame&) = delete;
    CMinigame& operator=(const CMinigame&) = delete;

    // Plays to the end: kPassed; kFailed when the last life was lost or the window was closed;
    // kResultLeftToMenu when the player left for the main menu from the pause.
    virtual int32_t Run() = 0;

    // Called once a frame just before it is presented (the harness's trace and screenshots).
    void SetFrameObserver(std::function<void()> observer) { m_observer = std::move(observer); }

protected:
    // The first frame is next: pause requests made before it are forgotten.
    void BeginFrames();
    // A frame's end: the observer, the pause, the fade as the display's brightness, the present.
    // False when the player left for the main menu from the pause; the frame is then not shown.
    bool PresentFrame(float fade);
    // The run is over: nothing asks for a pause any more. Returns the run's result.
    int32_t EndFrames(bool won);

    KWindow* m_display;
    GHero* m_status;
    GHealth* m_health;

private:
    std::function<void()> m_observer;
    bool m_leftToMenu = false;
};
