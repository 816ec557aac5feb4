// Making and setting up a mini-game, the same for the campaign and the harness.
#include "game/minigames/CMinigameSetup.h"

#include "game/GAssets.h"
#include "game/GGame.h"
#include "game/GLevel.h"
#include "game/minigames/CElevatorPuzzle.h"
#include "game/minigames/CJungleHunt.h"
#include "game/minigames/CPteroRaid.h"

namespace
{
// One entry per kind, looked up by kind or by name; the elevator puzzle's null tiles mean
// RunMinigame loads none for it.
constexpr CMinigameInfo kMinigames[] = {
    {CMinigameKind::JungleHunt, "jungle", PictureFile("tiles1.tga"), MusicFile("music1.ogg"),
     PictureFile("jhsky.tga"), kTextJungleCard},
    {CMinigameKind::PteroRaid, "ptero", PictureFile("tiles2.tga"), MusicFile("music2.ogg"),
     PictureFile("minigamebg2.tga"), kTextPteroCard},
    {CMinigameKind::ElevatorPuzzle, "elevator", nullptr, MusicFile("music3.ogg"), PictureFile("fond2.tga"),
     kTextElevatorCard},
};

// The level's loading stage that holds the dinosaurs.
constexpr int32_t kDinosaurStage = 2;
} // namespace

// A kind that is not listed falls back to the first entry, the jungle hunt's.
const CMinigameInfo& GetMinigameInfo(CMinigameKind kind)
{
    for (const CMinigameInfo& info : kMinigames)
        if (info.kind == kind)
            return info;
    return kMinigames[0];
}

const char* GetMinigameName(CMinigameKind kind)
{
    return GetMinigameInfo(kind).name;
}

// The match is exact and case-sensitive; on false, kind is left as it was.
bool ParseMinigameName(const std::string& name, CMinigameKind& kind)
{
    for (const CMinigameInfo& info : kMinigames)
        if (name == info.name)
        {
            kind = info.kind;
            return true;
        }
    return false;
}

std::unique_ptr<CMinigame> MakeMinigame(CMinigameKind kind, const CMinigameParts& parts)
{
    switch (kind)
    {
    case CMinigameKind::JungleHunt:
        return std::make_unique<CJungleHunt>(parts);
    case CMinigameKind::PteroRaid:
        return std::make_unique<CPteroRaid>(parts);
    case CMinigameKind::ElevatorPuzzle:
        return std::make_unique<CElevatorPuzzle>(parts);
    }
    // Reached only for a value outside the three kinds.
    return nullptr;
}

int32_t RunMinigame(GGame& game, KWindow* display, CMinigameKind kind, const CMinigameHooks& hooks)
{
    const CMinigameInfo& info = GetMinigameInfo(kind);
    CMinigameParts parts;
    parts.display = display;
    parts.status = game.GetHeroStatus();
    parts.health = game.GetHealth();
    parts.wheel = game.GetWheelPicture();
    parts.level = game.GetLevel();
    // Played without the loading screen, the jungle hunt still needs a level's dinosaur.
    std::unique_ptr<GLevel> ownLevel;
    // A level the game already has is used as it is; ownLevel lives until this function returns,
    // after Run, because the hunt only borrows it.
    if (kind == CMinigameKind::JungleHunt && !parts.level)
    {
        ownLevel = std::make_unique<GLevel>(display);
        ownLevel->LoadLevelPictures(kDinosaurStage);
        parts.level = ownLevel.get();
    }
    // Owned here like ownLevel; the mini-game keeps only the raw pointer.
    std::unique_ptr<KGraphic> tiles;
    if (info.tiles)
        tiles = game.LoadDataPicture(info.tiles, false);
    parts.tiles = tiles.get();

    // begin runs after the pictures are loaded and before the mini-game is made, so whatever it
    // sets reaches the constructor.
    if (hooks.begin && !hooks.begin())
        return CMinigame::kFailed;
    std::unique_ptr<CMinigame> minigame = MakeMinigame(kind, parts);
    if (hooks.made)
        hooks.made(*minigame);
    // Locals are destroyed in reverse order after Run returns: first the mini-game, then the tiles
    // and the level it borrowed.
    return minigame->Run();
}
