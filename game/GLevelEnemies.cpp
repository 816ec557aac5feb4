// The level's enemies and hazards: dinosaurs walking their ledges and crushed by the wheel or the
// elevator, spiders, acid drips, plants and their shots, fly swarms, and every contact test with
// the hero. Called by GLevel's frame.
#include "game/GLevel.h"

#include "engine/KDiagnostics.h"
#include "game/GGame.h"
#include "game/GLevelGeometry.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The hero's box for hazards: his cell less 14 pixels a side, from 3 pixels above it.
struct HazardBox
{
    // Sizes, not far edges: the box's right edge is left + width and its bottom is top + height.
    int32_t left, top, width, height;
    // Whether it meets the area whose edges are x1..x2 and y1..y2; a box ending on an edge meets
    // it. The area's top is tested against the box's bottom, its bottom against the box's top.
    bool Touches(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        // Example: a box with left 100 and width 20 reaches 120, so an area with x1 120 and x2 150
        // still meets it, because 100 <= 150 and 120 >= 120.
        return left <= x2 && left + width >= x1 && top <= y2 && top + height >= y1;
    }
};

// Reads the cell of the hero's current animation. It trims 14 pixels from each side, so a
// 100-pixel cell gives a 72-pixel box. The box keeps the full cell height but is moved up 3
// pixels, so its bottom sits 3 pixels above the cell's bottom.
HazardBox HeroHazardBox(const GHeroMotion& hero)
{
    const GHeroAnimation& cell = GHero::GetHeroAnimation(hero.animation);
    return {hero.drawX + cell.offsetX + 14, hero.drawY + cell.offsetY - 3, cell.cellWidth - 28,
            cell.cellHeight};
}

// A dinosaur type uses its row and, while a row continues, the following rows and pictures.
struct GDinosaurType
{
    // Number of pictures in this type's own row of the sheet.
    int32_t frames;
    // When true, the animation runs on into the next entry of kDinosaurTypes, which has its own
    // picture.
    bool continues;
    // Pictures per sheet row, used to turn a picture number into a column and a row of the sheet.
    int32_t columns;
    int32_t cellWidth;
    int32_t cellHeight;
    // Added to the dinosaur's position before every contact test, ground probe and draw.
    int32_t offsetX;
    int32_t offsetY;
    // Cut from the right and bottom of the source rectangle. The same amounts are added to the
    // draw position, so the trimmed picture keeps its place.
    int32_t trimRight;
    int32_t trimBottom;
    // Pixels moved per frame while walking. It also sets the picture step: 3.0 advances one
    // picture a frame, any other speed advances half a picture.
    float speed;
};

// Type 1 continues into type 2, so a triceratops of type 1 cycles through 20 + 15 = 35 pictures
// taken from two sheets.
constexpr GDinosaurType kDinosaurTypes[] = {
    {31, false, 4, 110, 62, 0, 2, 0, 0, 3.0f},    // small dinosaur, "dino1.tga"
    {20, true, 4, 128, 96, 0, -32, 0, 27, 1.5f},  // triceratops, "trice1.tga"
    {15, false, 4, 128, 96, 0, -32, 0, 27, 1.5f}, // triceratops, "trice2.tga"
};
// Must equal the number of entries in kDinosaurTypes; DinosaurType asserts every index against it.
constexpr int32_t kDinosaurTypeCount = 3;

const GDinosaurType& DinosaurType(int32_t type)
{
    // The continuation walk in DrawDinosaur calls this for each following row, so this check also
    // stops a continuing chain from running past the end of the table.
    K_ASSERT(type >= 0 && type < kDinosaurTypeCount, __LINE__);
    return kDinosaurTypes[type];
}

double RandomUnit()
{
    // Gives 1001 evenly spaced values from 0.000 to 1.000 inclusive.
    return double(std::rand() % 1001) * 0.001;
}

int32_t SpiderWait()
{
    // Gives 1000 to 5872 in steps of 8, in the units of m_frameTime.
    return std::rand() % 610 * 8 + 1000;
}

int32_t AcidWait()
{
    // Gives 0 to 8982 in steps of 18. A 0 lets the drip start on the next update.
    return std::rand() % 500 * 18;
}

int32_t PlantWait()
{
    // Gives 500 to 5370 in steps of 5.
    return (std::rand() % 975 + 100) * 5;
}

// The picture for each phase, read as phase % 12. Picture 2 shows on every other phase, and
// pictures 0 and 1 take turns in between.
constexpr int32_t kFlyFrames[12] = {2, 0, 2, 1, 2, 0, 2, 1, 2, 0, 2, 1};
} // namespace

// Copies the spawn table into the live dinosaurs, slot for slot. Each slot is cleared first, so an
// unused spawn leaves an inactive dinosaur and no crushed state or frame count carries over from a
// previous life.
void GLevel::PlaceDinosaurs()
{
    for (size_t i = 0; i < kMaxDinosaurs; ++i)
    {
        const GDinosaurSpawn& spawn = m_map.dinosaurs[i];
        GDinosaur& dinosaur = m_enemies.dinosaurs[i];
        dinosaur = GDinosaur{};
        if (!spawn.active)
            continue;
        dinosaur.active = true;
        dinosaur.type = spawn.type;
        dinosaur.x = spawn.x;
        dinosaur.y = spawn.y;
        dinosaur.walksLeft = spawn.walksLeft;
        dinosaur.moving = true;
    }
}

// Zeroes every acid, spider and plant state. Only the ones whose spawn is active get a fresh
// random wait, which staggers when they first move.
void GLevel::ResetEnemies()
{
    // No swarm flies until its lamp is lit again.
    m_enemies.flySwarms.fill(GFlySwarm{});
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        m_enemies.acidDrips[i] = GAcidState{};
        if (m_map.acidDrips[i].active)
            m_enemies.acidDrips[i].wait = AcidWait();
    }
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        m_enemies.spiders[i] = GSpiderState{};
        if (m_map.spiders[i].active)
            m_enemies.spiders[i].wait = SpiderWait();
    }
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        m_enemies.plants[i] = GPlantState{};
        if (m_map.plants[i].active)
            m_enemies.plants[i].wait = PlantWait();
    }
}

// Nothing strikes while the hero walks out of a won level or while the fruit's freeze time runs.
void GLevel::DinosaursTouchHero()
{
    if (m_hero.motion.winWalk || m_enemies.freezeTime != 0)
        return;
    // Dinosaurs measure the hero by his walk cell, whatever he shows.
    const int32_t left = m_hero.motion.drawX + kHeroXO + 4;
    const int32_t top = m_hero.motion.drawY + kHeroYO + 1;
    const int32_t width = kHeroW - 8;
    for (const GDinosaur& dinosaur : m_enemies.dinosaurs)
    {
        // Stops once a die request is pending, so no further dinosaur strikes him in this frame.
        if (m_hero.motion.dieRequest)
            break;
        // A dinosaur with a nonzero death angle is already crushed and is harmless.
        if (!dinosaur.active || dinosaur.deathAngle != 0)
            continue;
        const GDinosaurType& type = DinosaurType(dinosaur.type);
        const int32_t x = int32_t(dinosaur.x) + type.offsetX;
        const int32_t y = dinosaur.y + type.offsetY + 6;
        // The dinosaur's box starts 40 pixels in from its left and ends 20 in from its right.
        // Example: a small dinosaur at x 0 counts only from 40 to 90. The comparisons are strict,
        // so touching edges do not strike.
        if (x + 40 < left + width && x + type.cellWidth - 20 > left && y < top + kHeroH &&
            y + type.cellHeight > top)
            StrikeHero();
    }
}

void GLevel::DinosaursAgainstWheel()
{
    for (GDinosaur& dinosaur : m_enemies.dinosaurs)
    {
        if (!dinosaur.active || dinosaur.deathAngle != 0)
            continue;
        const GDinosaurType& type = DinosaurType(dinosaur.type);
        const int32_t x = int32_t(dinosaur.x) + type.offsetX + 4;
        const int32_t y = dinosaur.y + type.offsetY + 6;
        // The wheel's box is kTileSize wide and runs from 5 to 69 pixels below its y. The
        // dinosaur's box is inset 4 on each side.
        if (!(x < m_wheel.x + kTileSize && x + type.cellWidth - 8 > m_wheel.x && y < m_wheel.y + 69 &&
              y + type.cellHeight > m_wheel.y + 5))
            continue;
        // The dinosaur's bottom, less 6, lies below the wheel's bottom, so the wheel is over it
        // and crushes it. Any other overlap is side contact, which only starts the wheel breaking
        // if it has not begun already.
        if (y + type.cellHeight - 6 > m_wheel.y + 69)
        {
            // The wheel came down on it.
            dinosaur.deathAngle = 3;
            // The sound index is kSoundDinoDie plus the type index.
            GGame::Get()->PlaySound(kSoundDinoDie + dinosaur.type, false, 100);
        }
        else if (m_wheel.breakProgress == 0)
            m_wheel.breaking = true;
    }
}

void GLevel::DinosaursAgainstElevator()
{
    // Levels without an elevator have no elevator square to test.
    if (!m_map.options.elevator)
        return;
    for (GDinosaur& dinosaur : m_enemies.dinosaurs)
    {
        if (!dinosaur.active || dinosaur.deathAngle != 0)
            continue;
        const GDinosaurType& type = DinosaurType(dinosaur.type);
        const int32_t x = int32_t(dinosaur.x) + type.offsetX + 4;
        const int32_t y = dinosaur.y + type.offsetY + 6;
        // Unlike the wheel, the elevator crushes on any overlap with its square of side
        // kElevatorSize, and no sound is played here.
        if (m_mechanisms.elevator.x <= x + type.cellWidth - 8 &&
            x + 8 < m_mechanisms.elevator.x + kElevatorSize && y < m_mechanisms.elevator.y + kElevatorSize &&
            m_mechanisms.elevator.y < y + type.cellHeight)
            dinosaur.deathAngle = 3;
    }
}

// Call once per frame. Each dinosaur either walks or flips, then its picture step is added, then
// it is drawn.
void GLevel::UpdateDinosaurs()
{
    for (GDinosaur& dinosaur : m_enemies.dinosaurs)
    {
        if (!dinosaur.active)
            continue;
        // Taken before this frame's step, so the drawn picture is the one before the advance.
        const int32_t startFrame = int32_t(dinosaur.frame);
        int32_t lift = 0;
        bool upsideDown = false;
        if (dinosaur.deathAngle == 0)
            WalkDinosaur(dinosaur);
        else
            FlipCrushedDinosaur(dinosaur, lift, upsideDown);
        if (dinosaur.moving)
            dinosaur.frame += DinosaurType(dinosaur.type).speed == 3.0f ? 1.0f : 0.5f;
        // FlipCrushedDinosaur clears active once the dinosaur has fallen off the screen, so it is
        // not drawn after that.
        if (dinosaur.active)
            DrawDinosaur(dinosaur, startFrame, lift, upsideDown);
    }
    // Counts the freeze down by the frame time and stops at zero instead of going below it.
    m_enemies.freezeTime = m_frameTime < m_enemies.freezeTime ? m_enemies.freezeTime - m_frameTime : 0;
}

// A live dinosaur walks its ledge and turns where its ground ends; the fruit's freeze holds it.
void GLevel::WalkDinosaur(GDinosaur& dinosaur)
{
    const GDinosaurType& type = DinosaurType(dinosaur.type);
    const GLevelLayer& ground = m_map.layers[kGroundLayer];
    bool groundLeft = false;
    bool groundRight = false;
    // The bottom of its cell, which the ground probes below treat as its feet.
    const int32_t feet = dinosaur.y + type.offsetY + type.cellHeight;
    // Ground is probed only when the feet sit exactly on a row boundary. Otherwise both sides
    // count as empty and an unfrozen dinosaur stands still.
    if (feet % kTileSize == 0)
    {
        const int32_t left = int32_t(dinosaur.x) + type.offsetX;
        const int32_t right = left + type.cellWidth;
        const int32_t row = feet / kTileSize;
        // Probes the row whose top is at its feet, 2 pixels past its left edge and 1 pixel past
        // its right edge. Nothing counts as ground left of x 0 or right of x 768.
        groundLeft = left >= 0 && ground.GetCode((left - 2) / kTileSize, row) != mapfile::kEmptyCell;
        groundRight = right < 768 && ground.GetCode((right + 1) / kTileSize, row) != mapfile::kEmptyCell;
    }
    // Walls are not tested: a dinosaur turns only where its ground ends.
    if (m_enemies.freezeTime != 0)
        dinosaur.moving = false;
    else if (dinosaur.walksLeft)
    {
        // It turns only when the other side has ground. With no ground on either side it stops,
        // and with ground on both sides it keeps its course.
        if (groundLeft)
        {
            dinosaur.x -= type.speed;
            dinosaur.moving = true;
        }
        else if (groundRight)
            dinosaur.walksLeft = false;
        else
            dinosaur.moving = false;
    }
    else
    {
        if (groundRight)
        {
            dinosaur.x += type.speed;
            dinosaur.moving = true;
        }
        else if (groundLeft)
            dinosaur.walksLeft = true;
        else
            dinosaur.moving = false;
    }
}

// Crushed: it flips over, rising by at most its own height, then falls off the screen. lift is
// how far it is drawn above its position this frame.
void GLevel::FlipCrushedDinosaur(GDinosaur& dinosaur, int32_t& lift, bool& upsideDown)
{
    // The flip height is its y, capped at 160.
    const int32_t rise = dinosaur.y < 160 ? dinosaur.y : 160;
    if (dinosaur.deathAngle < 225)
    {
        // Drawn rise * sin(angle) above its position. It peaks at 90 degrees, where it turns
        // upside down. Starting at 3 and adding 3 a frame, it reaches 225 after 74 frames.
        lift = -int32_t(rise * SinDegrees(dinosaur.deathAngle));
        upsideDown = dinosaur.deathAngle >= 90;
        dinosaur.deathAngle += 3;
    }
    else
    {
        // 359 marks that the jump below has been made, so the position shift happens only once.
        if (dinosaur.deathAngle != 359)
        {
            dinosaur.deathAngle = 359;
            // sin(225) is negative, so y grows by about 0.707 * rise. This matches the lift last
            // drawn at 225, so the picture does not jump.
            dinosaur.y -= int32_t(rise * SinDegrees(225));
        }
        const int32_t a = int32_t(rise * -0.707107);
        const int32_t b = int32_t(rise * -0.886604);
        // A constant drop each frame of about 0.18 * rise. Example: rise 160 gives a = -113 and b
        // = -141, so lift is -28 and y grows by 28 every frame.
        lift = b - a;
        dinosaur.y -= lift;
        upsideDown = true;
        // It is dropped once its y is more than a screen height below the camera.
        if (dinosaur.y - m_cameraY > kScreenHeight)
            dinosaur.active = false;
    }
    dinosaur.moving = false;
}

// The frame is counted over the type's row and the rows it continues into, each its own picture.
void GLevel::DrawDinosaur(const GDinosaur& dinosaur, int32_t frame, int32_t lift, bool upsideDown)
{
    const GDinosaurType& type = DinosaurType(dinosaur.type);
    int32_t total = 0;
    // Adds up the pictures over the type's row and every row it continues into. Type 1 gives 20 +
    // 15 = 35.
    for (int32_t row = dinosaur.type;; ++row)
    {
        total += DinosaurType(row).frames;
        if (!DinosaurType(row).continues)
            break;
    }
    // Example: type 1 at frame 27 gives n = 27. That passes row 1's 20 pictures, leaving n = 7 in
    // row 2.
    int32_t n = frame % total;
    int32_t row = dinosaur.type;
    while (n >= DinosaurType(row).frames)
    {
        K_ASSERT(DinosaurType(row).continues, __LINE__);
        n -= DinosaurType(row).frames;
        ++row;
    }
    const GDinosaurType& cell = DinosaurType(row);
    // Continuing that example with 4 columns of 128 by 96, picture 7 is taken from x 384 and y 96.
    const float sourceX = float(n % cell.columns * cell.cellWidth);
    const float sourceY = float(n / cell.columns * cell.cellHeight);
    // The sheet is chosen by the row reached, but the draw position uses the dinosaur's own type's
    // offsets and trims. walksLeft mirrors the picture and upsideDown flips it.
    m_pictures.dinosaurs[size_t(row)]->BlitAlpha(
        sourceX, sourceY, sourceX + float(cell.cellWidth - cell.trimRight),
        sourceY + float(cell.cellHeight - cell.trimBottom),
        int16_t(int32_t(dinosaur.x) + type.offsetX + type.trimRight + kPlayfieldLeft),
        int16_t(dinosaur.y + type.offsetY + type.trimBottom + 6 + lift - m_cameraY), dinosaur.walksLeft,
        upsideDown);
}

void GLevel::UpdateSpiders()
{
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        const GHangingSpawn& spider = m_map.spiders[i];
        if (!spider.active)
            continue;
        GSpiderState& state = m_enemies.spiders[i];
        // Screen y of the top of its swing, 24 pixels below its spawn.
        const int32_t top = spider.y - m_cameraY + 24;
        // Screen y of the lowest point of its swing, 96 pixels above its floor.
        const int32_t bottom = spider.floorY - m_cameraY - 96;
        double angle = 0;
        int32_t frame = 0;
        // While waiting it hangs at the top with its step count held at 0.
        if (state.wait > m_frameTime)
        {
            state.wait -= m_frameTime;
            state.state = 0;
        }
        else
        {
            state.wait = 0;
            const int32_t s = state.state;
            state.state = s + 1;
            // One drop and climb takes 350 steps, after which a new random wait begins.
            if (state.state == 350)
            {
                state.state = 0;
                state.wait = SpiderWait();
            }
            // Down for 180 frames, 80 at the bottom, up for 90.
            if (s < 180)
                angle = s * 0.5;
            else if (s < 260)
            {
                // Over the 80 steps at the bottom, the picture number runs from 0 to 19, four
                // steps per picture.
                angle = 90;
                frame = (s - 180) / 4;
            }
            else
                angle = s - 170;
        }
        // Eased by the sine. Example: top 100, bottom 300 and angle 30 give 100 + 200 * 0.5 = 200.
        const int32_t screenY = int32_t(top + (bottom - top) * SinDegrees(angle));
        // The thread runs from the top of the swing down to 48 pixels below the spider's picture
        // top.
        m_pictures.spider->DrawRectangle(float(spider.x + 34), float(top), float(spider.x + 36),
                                         float(screenY + 48), 1, 1, 1, 0.3f);
        const float sourceX = float(frame % 4 * 123);
        const float sourceY = float(frame / 4 * 96);
        m_pictures.spider->BlitAlpha(sourceX, sourceY, sourceX + 123, sourceY + 96, int16_t(spider.x - 29),
                                     int16_t(screenY), false, false);
        // Kept in level coordinates for SpidersTouchHero.
        state.currentY = m_cameraY + screenY;
    }
}

void GLevel::UpdateAcidDrips()
{
    GGame* game = GGame::Get();
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        const GHangingSpawn& drip = m_map.acidDrips[i];
        if (!drip.active)
            continue;
        GAcidState& state = m_enemies.acidDrips[i];
        if (state.wait > m_frameTime)
        {
            state.wait -= m_frameTime;
            continue;
        }
        state.wait = 0;
        const int32_t top = drip.y - m_cameraY + 34;
        const int32_t floor = drip.floorY - m_cameraY;
        // A drip whose span is wholly off screen does not advance.
        if (!(top < kScreenHeight && floor > 0))
            continue;
        const int32_t c = state.state;
        // The first 72 steps form the drop over pictures 0 to 8, eight steps each, laid out four
        // to a row of 60 by 41.
        if (c < 72)
        {
            const int32_t k = c / 8;
            K_ASSERT(k <= 8, __LINE__);
            const float sourceX = float(k % 4 * 60);
            const float sourceY = float(k / 4 * 41);
            m_pictures.acidDrip->BlitAlpha(sourceX, sourceY, sourceX + 60, sourceY + 41, int16_t(drip.x + 2),
                                           int16_t(top), false, false);
            state.state = c + 1;
            continue;
        }
        // From step 72 the drop falls 7 pixels per step. Step 72 gives 7.
        const int32_t fallen = (c - 71) * 7;
        // The fall ends 28 pixels above the floor, measured from the drip's top.
        const int32_t room = floor - top - 28;
        if (fallen < room)
        {
            const int32_t dropScreenY = top + 24 + fallen;
            m_pictures.acidDrop->BlitAlpha(0, 0, 13, 15, int16_t(drip.x + 26), int16_t(dropScreenY), false,
                                           false);
            state.state = c + 1;
            // The drop's level y, which AcidTouchesHero tests.
            state.dropY = m_cameraY + dropScreenY;
            continue;
        }
        // Each 32 pixels the drop would have fallen past its room is one splash picture. A splash
        // sound, chosen from three starting at kSoundDrop, plays while k is 0.
        const int32_t k = (fallen - room) / 32;
        if (k == 0)
            game->PlaySound(kSoundDrop + std::rand() / 185 % 3, false, 100);
        // After splash pictures 0 to 4 the drip resets, waits again and clears its hit, so the
        // next drop can hurt.
        if (k >= 5)
        {
            state.state = 0;
            state.wait = AcidWait();
            state.dropY = 0;
            state.hit = false;
            continue;
        }
        const float sourceX = float(k % 2 * 32);
        const float sourceY = float(k / 2 * 16);
        m_pictures.acidSplash->BlitAlpha(sourceX, sourceY, sourceX + 32, sourceY + 16, int16_t(drip.x + 16),
                                         int16_t(floor - 16), false, false);
        state.state = c + 1;
        // The splash keeps a hurting position 16 pixels above the floor.
        state.dropY = drip.floorY - 16;
    }
}

void GLevel::UpdatePlants()
{
    GGame* game = GGame::Get();
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        const GPlantSpawn& plant = m_map.plants[i];
        if (!plant.active)
            continue;
        GPlantState& state = m_enemies.plants[i];
        // Shots fly at the plant's mouth, 17 pixels above its y.
        const int32_t mouth = plant.y - 17;
        // While waiting, the shot's position is held at 0,0 and its counter is cleared.
        if (state.wait > m_frameTime)
        {
            state.wait -= m_frameTime;
            state.shotCounter = 0;
            state.shotX = 0;
            state.shotY = 0;
        }
        else
        {
            const int32_t shotScreenY = mouth - m_cameraY - 3;
            // The shot sound plays only on a shot's first step, and only when the mouth is on
            // screen.
            if (state.shotCounter == 0 && shotScreenY > -8 && shotScreenY < kScreenHeight)
                game->PlaySound(kSoundPlantShot, true, 70);
            state.wait = 0;
            // The shot moves 7 pixels a step. Facing right it starts 91 pixels (13 * 7) right of
            // the plant; facing left it starts 5 pixels to its left.
            const int32_t x = plant.facesRight ? plant.x + (state.shotCounter + 13) * 7
                                               : plant.x - state.shotCounter * 7 - 5;
            // Once it leaves x -6 to 800 it is not drawn, and a new wait begins.
            if (x > -6 && x < 800)
            {
                state.shotX = x;
                state.shotY = mouth;
                m_pictures.plant->BlitAlphaRotateScale(104, 113, 126, 121, int16_t(x), int16_t(shotScreenY),
                                                       0, 1, 1, plant.facesRight, false);
            }
            else
                state.wait = PlantWait();
            state.shotCounter += 1;
        }
        // The plant itself is drawn every frame, 40 pixels above its y, whether or not it is
        // shooting.
        m_pictures.plant->BlitAlphaRotateScale(0, 0, 103, 128, int16_t(plant.x),
                                               int16_t(plant.y - m_cameraY - 40), 0, 1, 1, plant.facesRight,
                                               false);
    }
}

void GLevel::StartFlySwarm(GFlySwarm& swarm)
{
    swarm.active = true;
    swarm.elapsed = 0;
    for (GFly& fly : swarm.flies)
    {
        // Each fly gets a rest point 30 to 60 pixels from the swarm's centre, at a random angle.
        const double radius = (1 + RandomUnit()) * 30;
        const double angle = RandomUnit() * 359;
        fly.baseX = int32_t(radius * CosDegrees(angle));
        fly.baseY = int32_t(radius * SinDegrees(angle));
        fly.phase = std::rand() % 631;
        // a, b, e and f are 4.5 to 8.0. They multiply the phase and set how fast each wave turns.
        fly.a = RandomUnit() * 3.5 + 4.5;
        fly.b = RandomUnit() * 3.5 + 4.5;
        fly.e = RandomUnit() * 3.5 + 4.5;
        fly.f = RandomUnit() * 3.5 + 4.5;
        // c, d, g and h are 15 to 45. They are the wave heights, so a fly strays at most 90 pixels
        // from its rest point on each axis.
        fly.c = RandomUnit() * 30 + 15;
        fly.d = RandomUnit() * 30 + 15;
        fly.g = RandomUnit() * 30 + 15;
        fly.h = RandomUnit() * 30 + 15;
        // Far off the playfield, so a fly not yet placed by UpdateFlySwarms cannot touch the hero.
        fly.x = -32767;
        fly.y = 0;
    }
    GGame::Get()->PlaySound(kSoundFlies, false, 100);
}

void GLevel::UpdateFlySwarms()
{
    // Swarms share their index with the lamps, and only the first lampCount are visited.
    for (int32_t i = 0; i < m_map.lampCount; ++i)
    {
        GFlySwarm& swarm = m_enemies.flySwarms[size_t(i)];
        if (!m_map.lamps[size_t(i)].active || !swarm.active)
            continue;
        for (GFly& fly : swarm.flies)
        {
            const double p = fly.phase;
            // Two cosine waves are summed across and two sine waves down. fmod keeps each angle
            // below 360 degrees as the phase grows.
            fly.x = swarm.centreX + fly.baseX +
                    int32_t(fly.c * CosDegrees(std::fmod((p + 45) * fly.a, 360))) +
                    int32_t(fly.g * CosDegrees(std::fmod((p + 45) * fly.e, 360)));
            fly.y = swarm.centreY + fly.baseY + int32_t(fly.d * SinDegrees(std::fmod(p * fly.b, 360))) +
                    int32_t(fly.h * SinDegrees(std::fmod(p * fly.f, 360)));
            const int32_t n = kFlyFrames[fly.phase % 12];
            const float sourceX = float(n % 2 * 32);
            const float sourceY = float(n / 2 * 24);
            m_pictures.fly->BlitAlphaRotateScale(sourceX, sourceY, sourceX + 32, sourceY + 24, int16_t(fly.x),
                                                 int16_t(fly.y - m_cameraY), 0, 1, 1, swarm.fromLeft, false);
            // Advances once per frame; it also steps the picture through kFlyFrames.
            fly.phase += 1;
        }
    }
}

void GLevel::FliesTouchHero()
{
    const HazardBox hero = HeroHazardBox(m_hero.motion);
    for (int32_t i = 0; i < m_map.lampCount; ++i)
    {
        const GFlySwarm& swarm = m_enemies.flySwarms[size_t(i)];
        if (!m_map.lamps[size_t(i)].active || !swarm.active)
            continue;
        // StrikeHero is called once for every fly that touches him, not once per swarm.
        for (const GFly& fly : swarm.flies)
            if (hero.Touches(fly.x, fly.y, fly.x + 32, fly.y + 24))
                StrikeHero();
    }
}

void GLevel::AcidTouchesHero()
{
    const HazardBox hero = HeroHazardBox(m_hero.motion);
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        const GHangingSpawn& drip = m_map.acidDrips[i];
        GAcidState& state = m_enemies.acidDrips[i];
        // Only a drop that is falling or splashing and has not yet hurt him counts.
        if (!drip.active || state.wait != 0 || state.dropY == 0 || state.hit)
            continue;
        // The area is a line at drip.x with y1 = dropY + 8 and y2 = dropY. So the hero's box must
        // cover drip.x and reach from dropY down to dropY + 8.
        if (hero.Touches(drip.x, state.dropY + 8, drip.x, state.dropY))
        {
            // One drop hurts once, however long he stands under it.
            state.hit = true;
            HurtHero();
            GGame::Get()->PlaySound(kSoundOuch, false, 100);
        }
    }
}

void GLevel::SpidersTouchHero()
{
    const HazardBox hero = HeroHazardBox(m_hero.motion);
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        const GHangingSpawn& spider = m_map.spiders[i];
        const GSpiderState& state = m_enemies.spiders[i];
        if (!spider.active || state.wait != 0 || state.currentY == 0)
            continue;
        // The spider counts from 3 to 67 pixels right of its x, and down 96 pixels from its
        // current y.
        if (hero.Touches(spider.x + 3, state.currentY, spider.x + 67, state.currentY + 96))
            StrikeHero();
    }
}

void GLevel::PlantShotsTouchHero()
{
    const HazardBox hero = HeroHazardBox(m_hero.motion);
    for (size_t i = 0; i < kMaxObjects; ++i)
    {
        const GPlantState& state = m_enemies.plants[i];
        // A waiting plant has no shot in flight.
        if (!m_map.plants[i].active || state.wait != 0)
            continue;
        // The shot counts as 5 by 1 pixels.
        if (hero.Touches(state.shotX, state.shotY, state.shotX + 5, state.shotY + 1))
        {
            // The shot is not used up: it hurts again every frame it overlaps him.
            HurtHero();
            // No ouch once the hurt has left a die request pending.
            if (!m_hero.motion.dieRequest)
                GGame::Get()->PlaySound(kSoundOuch, false, 100);
        }
    }
}
