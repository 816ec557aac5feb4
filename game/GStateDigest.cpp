// Digests of a level's world and of each mini-game's state, for the harness's traces.
#include "game/GStateDigest.h"

#include "game/GHealth.h"
#include "game/GLevel.h"
#include "game/minigames/CElevatorPuzzle.h"
#include "game/minigames/CJungleHunt.h"
#include "game/minigames/CPteroRaid.h"

#include <cstdio>

namespace
{
// Folds the hero's motion fields, then its four arrow flags, then lives and health. The comma
// operator evaluates left to right, so the order here is the order folded, and moving a field
// changes every digest after it.
void AddHero(GDigest& d, const GLevelHero& hero)
{
    const GHeroMotion& m = hero.motion;
    d.Add(m.state), d.Add(m.x), d.Add(m.y), d.Add(m.drawX), d.Add(m.drawY), d.Add(m.speed);
    d.Add(m.facingLeft), d.Add(m.advance), d.Add(m.jumpMoves), d.Add(m.animation), d.Add(m.tick);
    d.Add(m.fallStartY), d.Add(m.jumpAngle), d.Add(m.jumpOffset), d.Add(m.jumpHeight);
    d.Add(m.ladderAtBody), d.Add(m.ladderBelowFeet), d.Add(m.standY), d.Add(m.climbingUp), d.Add(m.sliding);
    d.Add(m.onElevator), d.Add(m.lampColumn), d.Add(m.lampRow), d.Add(m.wheelLeft), d.Add(m.wheelRight);
    d.Add(m.onWheel), d.Add(m.wheelSide), d.Add(m.pushingGap), d.Add(m.damage), d.Add(m.heal);
    d.Add(m.dieRequest), d.Add(m.hurtBlink), d.Add(m.atExitRow), d.Add(m.winWalk), d.Add(m.winPoseDone);
    d.Add(m.idleTime), d.Add(m.placing), d.Add(m.wasFalling);
    d.Add(hero.arrows.up), d.Add(hero.arrows.down), d.Add(hero.arrows.left), d.Add(hero.arrows.right);
    // Without a status, lives and health are skipped rather than folded as zeros, so a hero with
    // and without one digest differently.
    if (hero.status)
        d.Add(hero.status->m_lives), d.Add(hero.status->m_health);
}

// Every wheel field is folded whether or not the wheel is falling, breaking or launched, so values
// left from a finished fall still count.
void AddWheel(GDigest& d, const GWheel& w)
{
    d.Add(w.x), d.Add(w.y), d.Add(w.angle), d.Add(w.velocity), d.Add(w.falling), d.Add(w.fallSpeed);
    d.Add(w.fallStartY), d.Add(w.lastFallSpeed), d.Add(w.bounceHeight), d.Add(w.bounceAngle),
        d.Add(w.breaking);
    d.Add(w.breakProgress), d.Add(w.onElevator), d.Add(w.atExit), d.Add(w.geyser), d.Add(w.geyserHeight);
    d.Add(w.launched);
}

void AddEnemies(GDigest& d, const GLevelEnemies& e)
{
    // Every dinosaur slot is folded, inactive ones too, so the leftover fields of a dead dinosaur
    // still count.
    for (const GDinosaur& x : e.dinosaurs)
    {
        d.Add(x.active), d.Add(x.type), d.Add(x.x), d.Add(x.y), d.Add(x.walksLeft), d.Add(x.moving);
        d.Add(x.frame), d.Add(x.deathAngle);
    }
    d.Add(e.freezeTime);
    for (const GSpiderState& x : e.spiders)
        d.Add(x.state), d.Add(x.wait), d.Add(x.currentY);
    for (const GAcidState& x : e.acidDrips)
        d.Add(x.state), d.Add(x.wait), d.Add(x.dropY), d.Add(x.hit);
    for (const GPlantState& x : e.plants)
        d.Add(x.wait), d.Add(x.shotCounter), d.Add(x.shotX), d.Add(x.shotY);
    for (const GFlySwarm& swarm : e.flySwarms)
    {
        d.Add(swarm.active), d.Add(swarm.centreX), d.Add(swarm.centreY), d.Add(swarm.fromLeft);
        d.Add(swarm.elapsed);
        for (const GFly& f : swarm.flies)
        {
            d.Add(f.baseX), d.Add(f.baseY), d.Add(f.phase), d.Add(f.a), d.Add(f.b), d.Add(f.e), d.Add(f.f);
            d.Add(f.c), d.Add(f.d), d.Add(f.g), d.Add(f.h), d.Add(f.x), d.Add(f.y);
        }
    }
}

void AddMechanisms(GDigest& d, const GLevelMechanisms& m)
{
    d.Add(m.elevator.x), d.Add(m.elevator.y), d.Add(m.elevator.stopY), d.Add(m.elevator.ropeBaseY);
    for (const GLampState& x : m.lamps)
        d.Add(x.scaleAngle), d.Add(x.alphaAngle), d.Add(x.intensity);
    // The jet is folded only as present or absent, never by its address, which need not repeat
    // between runs.
    for (const GGeyserState& x : m.geysers)
        d.Add(x.counter), d.Add(x.wait), d.Add(x.jetHeight), d.Add(x.jet != nullptr);
    const GFruitState& f = m.fruit;
    // eaten is read at each index of offered, so it must be at least as long; the pairs go in
    // interleaved, offered then eaten.
    for (size_t i = 0; i < f.offered.size(); ++i)
        d.Add(f.offered[i]), d.Add(f.eaten[i]);
    d.Add(f.current), d.Add(f.countdown), d.Add(f.life), d.Add(f.alpha), d.Add(f.wobbleAngle);
    d.Add(f.bobAngle), d.Add(f.drawnX), d.Add(f.drawnY), d.Add(f.sparkle), d.Add(f.sparkleAngle);
    d.Add(f.pendingHeal);
}

void AddEmitters(GDigest& d, const KList<ParticleEmitter>& list)
{
    // The count goes in first and marks where this list ends, so moving an emitter from the fire
    // list to the water list changes what is folded.
    d.Add(list.GetCount());
    for (ParticleEmitter* e = list.GetHead(); e; e = list.GetNext(e))
    {
        d.Add(e->GetJetHeight()), d.Add(e->IsAllExpired()), d.Add(e->IsRespawning());
        // Dead particles are folded too, with their alive flag, so a particle's last state before
        // expiry stays in every later digest until it respawns.
        for (int32_t i = 0; i < e->GetCount(); ++i)
        {
            const Particle& p = e->GetParticle(i);
            d.Add(p.alive), d.Add(p.zoom), d.Add(p.age), d.Add(p.ageRate), d.Add(p.speedX), d.Add(p.speedY);
            d.Add(p.driftX), d.Add(p.driftY), d.Add(p.offsetX), d.Add(p.offsetY);
        }
    }
}

void AddDisplays(GDigest& d, const GLevelDisplays& s)
{
    d.Add(s.title), d.Add(s.titleY), d.Add(s.titleSpeed), d.Add(s.fade), d.Add(s.fadeDirection);
    d.Add(s.healthAlpha), d.Add(s.progressAlpha), d.Add(s.livesAlpha);
    // Without a health display its two counters are left out.
    if (s.health)
        d.Add(s.health->GetLossCounter()), d.Add(s.health->GetGainCounter());
    d.Add(s.winBanner.shown), d.Add(s.winBanner.y), d.Add(s.winBanner.speed), d.Add(s.winBanner.bounceHeight);
    d.Add(s.winBanner.bounceAngle), d.Add(s.jumpHint.angle), d.Add(s.jumpHint.alpha);
}

// The cells: switches, lamps and bridges change them while the level plays.
void AddCells(GDigest& d, const GLevelMap& map)
{
    // Only the first layerCount layers are read, each cell code in storage order.
    for (int32_t i = 0; i < map.layerCount; ++i)
        for (int32_t code : map.layers[size_t(i)].codes)
            d.Add(code);
}

void AddBox(GDigest& d, const CBox& b)
{
    d.Add(b.x1), d.Add(b.y1), d.Add(b.x2), d.Add(b.y2);
}
} // namespace

uint64_t DigestLevelWorld(const GLevel& level)
{
    GDigest d;
    // The level's identity and timing go first, then each part in a fixed order; the fire list
    // precedes the water list.
    d.Add(level.GetWorld()), d.Add(level.GetLevel()), d.Add(level.GetCameraY()), d.Add(level.GetEnding());
    d.Add(level.GetLoopCount()), d.Add(level.GetFrameTime());
    AddHero(d, level.GetHero());
    AddWheel(d, level.GetWheel());
    AddEnemies(d, level.GetEnemies());
    AddMechanisms(d, level.GetMechanisms());
    AddEmitters(d, level.GetFireList());
    AddEmitters(d, level.GetWaterList());
    AddDisplays(d, level.GetDisplays());
    AddCells(d, level.GetMap());
    return d.Get();
}

uint64_t DigestMinigame(const CJungleHuntState& s)
{
    GDigest d;
    d.Add(s.distance), d.Add(s.speed), d.Add(s.heroX), d.Add(s.heroY), d.Add(s.speedY), d.Add(s.runFrame);
    // The hero box goes in as x1, y1, x2, y2 between jumpFrame and crouching, and every rock slot
    // follows, active or not.
    d.Add(s.jumpFrame), AddBox(d, s.heroBox), d.Add(s.crouching), d.Add(s.hit), d.Add(s.refill),
        d.Add(s.lost);
    d.Add(s.won), d.Add(s.fade), d.Add(s.groundScroll), d.Add(s.skyScroll), d.Add(s.dinoX),
        d.Add(s.dinoTrigger);
    d.Add(s.dinoFrame), d.Add(s.bananaCounter), d.Add(s.bananaX), d.Add(s.bananaOpacity), d.Add(s.bananaSway);
    d.Add(s.bananaBob), d.Add(s.pendingHeal), d.Add(s.ringRadius), d.Add(s.ringX), d.Add(s.ringY);
    d.Add(s.ringAngle);
    for (const CJungleRock& r : s.rocks)
    {
        d.Add(r.active), d.Add(r.x), d.Add(r.y), d.Add(r.speedX), d.Add(r.speedY), d.Add(r.angle);
        AddBox(d, r.box);
    }
    return d.Get();
}

uint64_t DigestMinigame(const CPteroRaidState& s)
{
    GDigest d;
    d.Add(s.fade), d.Add(s.distance), d.Add(s.speed), d.Add(s.heroX), d.Add(s.runFrame), d.Add(s.hit);
    d.Add(s.won), d.Add(s.lost), d.Add(s.refill), d.Add(s.spawnTimer);
    // Every pterodactyl and rock slot is folded, inactive ones too, and each rock's pieces follow
    // it, so a rock still breaking adds its pieces' cells and heights.
    for (const CPterodactyl& p : s.pterodactyls)
    {
        d.Add(p.active), d.Add(p.x), d.Add(p.y), d.Add(p.wingPhase), d.Add(p.speed);
        d.Add(p.dropCountdown);
    }
    for (const CFallingRock& r : s.rocks)
    {
        d.Add(r.active), d.Add(r.x), d.Add(r.y), d.Add(r.fallSpeed), d.Add(r.breakCounter);
        for (const CRockPiece& piece : r.pieces)
            d.Add(piece.cell), d.Add(piece.offsetX), d.Add(piece.speedX), d.Add(piece.height);
    }
    return d.Get();
}

uint64_t DigestMinigame(const CElevatorPuzzleState& s)
{
    GDigest d;
    // lamps, target and flicker are read at the same index, so target and flicker must be at least
    // as long as lamps; each index adds its three values together.
    for (size_t i = 0; i < s.lamps.size(); ++i)
        d.Add(s.lamps[i]), d.Add(s.target[i]), d.Add(s.flicker[i]);
    d.Add(s.triceratopsX), d.Add(s.triceratopsFrame), d.Add(s.state), d.Add(s.fade), d.Add(s.heroX);
    d.Add(s.heroY), d.Add(s.speedY), d.Add(s.direction), d.Add(s.runFrame), d.Add(s.jumpFrame);
    d.Add(s.elevatorY), d.Add(s.elevatorSpeed), d.Add(s.wheelFrame), d.Add(s.won), d.Add(s.caught);
    return d.Get();
}

// Gives a double in %a form, which shows every bit of the value; a float passed in widens to
// double without loss, so it prints exactly too.
std::string ExactFloat(double value)
{
    // 64 characters hold any double's %a text with room to spare; longer text would be cut by
    // snprintf.
    char text[64];
    std::snprintf(text, sizeof(text), "%a", value);
    return text;
}
