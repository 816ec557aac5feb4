// The level's mechanisms: the elevator with its rope and cabin, the lamps and their switches,
// the geysers with their spray and jets, the cushions' reset, and the fruit with its offer cycle,
// healing and sparkle. Called by GLevel's frame.
#include "game/GLevel.h"

#include "engine/KDiagnostics.h"
#include "game/GGame.h"
#include "game/GLevelGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// A fresh draw from 0 to 1 in steps of 0.001.
double RandomUnit()
{
    return double(std::rand() % 1001) * 0.001;
}

constexpr int32_t kFruitCountdown = 100;
constexpr int32_t kFruitLifeOnScreen = 1500;
constexpr int32_t kFruitFreezeMs = 5000;
constexpr float kFadeStep = 0.085f;
constexpr float kFullTurn = 6.28f;
constexpr int32_t kLampSwarmMs = 3000;
} // namespace

// Lamps are switched through SwitchLamp, so ResetMechanisms must run after the back layer's codes
// and the lamp table are loaded; cells with code 12 or 20 go back to code 4, and every back-layer
// counter is cleared.
void GLevel::ResetMechanisms()
{
    if (m_map.options.cushions)
    {
        GLevelLayer& back = m_map.layers[kBackLayer];
        for (int32_t row = 0; row < back.height; ++row)
            for (int32_t column = 0; column < back.width; ++column)
            {
                const int32_t code = back.GetCode(column, row);
                if (code == 12 || code == 20)
                    SetCellCode(kBackLayer, column, row, 4);
            }
        for (GTileDraw& draw : back.draws)
            draw.counter = 0;
    }

    for (int32_t i = 0; i < m_map.lampCount; ++i)
    {
        const GLamp& lamp = m_map.lamps[size_t(i)];
        GLampState& state = m_mechanisms.lamps[size_t(i)];
        // The state is cleared for inactive lamps too, so no index keeps values from an earlier
        // run.
        state = GLampState{};
        if (!lamp.active)
            continue;
        // Switched once from on, so every lamp starts off.
        SetCellCode(kBackLayer, lamp.x / kTileSize, lamp.switchY / kTileSize, kTileSwitchOn);
        // SwitchLamp turns the On code just set into Off.
        SwitchLamp(lamp.x / kTileSize, lamp.switchY / kTileSize);
    }

    // The whole fruit cycle, including the eaten and offered flags, goes back to GFruitState's
    // defaults.
    m_mechanisms.fruit = GFruitState{};
}

void GLevel::ResetGeysers()
{
    for (int32_t i = 0; i < m_map.geyserCount; ++i)
    {
        GGeyserState& state = m_mechanisms.geysers[size_t(i)];
        state = GGeyserState{};
        // rand() % 610 * 30 + 5000 gives a wait of 5000 to 23270 in steps of 30, which
        // UpdateGeysers counts down by m_frameTime.
        state.wait = std::rand() % 610 * 30 + 5000;
    }
}

void GLevel::SwitchLamp(int32_t column, int32_t row)
{
    const int32_t code = m_map.layers[kBackLayer].GetCode(column, row);
    // Only a switch cell may be toggled; any other code fails the assertion.
    K_ASSERT(code == kTileSwitchOff || code == kTileSwitchOn, __LINE__);
    SetCellCode(kBackLayer, column, row, code == kTileSwitchOff ? kTileSwitchOn : kTileSwitchOff);
}

void GLevel::UpdateElevator()
{
    if (!m_map.options.elevator)
        return;
    GElevator& e = m_mechanisms.elevator;
    GGame* game = GGame::Get();
    // It only goes down, and only under the hero's feet.
    if (m_hero.motion.onElevator && e.y < e.stopY)
    {
        game->PlaySound(kSoundElevator, false, 50);
        // The hero's position and drawn position move with the cabin, one pixel per call, so the
        // hero stays standing on it.
        e.y += 1;
        m_hero.motion.y += 1;
        m_hero.motion.drawY += 1;
        if (m_wheel.onElevator)
            m_wheel.y += 1;
    }
    else
        game->StopSound(kSoundElevator);

    KGraphic* tiles = m_map.tilePicture.get();
    // The rope starts at its base, but never higher than the tile-row offset of the camera; with
    // m_cameraY 100 that is -36.
    const int32_t top = std::max(e.ropeBaseY - m_cameraY, -(m_cameraY % kTileSize));
    const int32_t bottom = std::min(e.y - m_cameraY, kScreenHeight);
    if (top < kScreenHeight)
        for (int32_t screenY = top; screenY < bottom + kTileSize; screenY += kTileSize)
        {
            // Each piece is at most one tile, and the last is cut so the rope ends at bottom + 64;
            // with top 0 and bottom 100 the pieces are 64, 64 and 36 pixels long.
            const int32_t length = std::min(kTileSize, bottom + kTileSize - screenY);
            tiles->BlitAlpha(384, 256, 448, float(256 + length), int16_t(e.x + 80), int16_t(screenY), false,
                             false);
        }
    if (bottom < kScreenHeight)
        tiles->BlitAlpha(320, 64, 512, 256, int16_t(e.x + kPlayfieldLeft), int16_t(bottom), false, false);
}

void GLevel::UpdateLamps()
{
    KGraphic* tiles = m_map.tilePicture.get();
    const GLevelLayer& back = m_map.layers[kBackLayer];
    for (int32_t i = 0; i < m_map.lampCount; ++i)
    {
        const GLamp& lamp = m_map.lamps[size_t(i)];
        if (!lamp.active)
            continue;
        GLampState& state = m_mechanisms.lamps[size_t(i)];
        const int32_t code = back.GetCode(lamp.x / kTileSize, lamp.switchY / kTileSize);
        K_ASSERT(code == kTileSwitchOff || code == kTileSwitchOn, __LINE__);
        const bool lit = code == kTileSwitchOn;

        if (lit)
        {
            m_pictures.light->SetColorModulation(0.3f, 0.3f, 0.3f, 1);
            // Both angles stay in 0 to 180 degrees, so their sines are never negative: the scale
            // stays between 0.95 and 1, and the alpha between 0 and 0.01 times fade times
            // intensity.
            m_pictures.light->BlitAlphaRotateScale(0, 0, 256, 256, int16_t(lamp.x - 80),
                                                   int16_t(lamp.lampY - m_cameraY - 64), 0,
                                                   float(0.95 + 0.05 * SinDegrees(state.scaleAngle)),
                                                   float(0.01 * SinDegrees(state.alphaAngle) *
                                                         double(m_displays.fade) * double(state.intensity)),
                                                   false, false);
            // Each call advances the angles by a random 0 to 7 and 0 to 5 degrees, which makes the
            // glow flicker.
            state.scaleAngle = float(double(state.scaleAngle) + RandomUnit() * 7);
            state.alphaAngle = float(double(state.alphaAngle) + RandomUnit() * 5);
            if (state.scaleAngle >= 180)
                state.scaleAngle -= 180;
            if (state.alphaAngle >= 180)
                state.alphaAngle -= 180;
        }

        // Brightness uses the intensity from before this call's step, giving 0.5 to 1 times the
        // fade.
        const float brightness = (state.intensity * 0.5f + 0.5f) * m_displays.fade;
        // Intensity moves 0.05 per call, so a lamp takes 20 calls to go fully on or off after its
        // switch flips.
        state.intensity =
            lit ? std::min(state.intensity + 0.05f, 1.0f) : std::max(state.intensity - 0.05f, 0.0f);

        const int32_t column = lamp.x / kTileSize;
        const int32_t row = lamp.lampY / kTileSize;
        // This guards the draws index for a lamp lying right of or below the layer.
        if (column < back.width && row < back.height)
        {
            // The lamp's own back tile is drawn again at the lamp's brightness, so the tile dims
            // and brightens with the switch.
            const GTileDraw& draw = back.draws[size_t(row) * size_t(back.width) + size_t(column)];
            // A switch with no lamp above it has nothing to redraw.
            if (draw.sourceX != -1)
            {
                tiles->SetColorModulation(brightness, brightness, brightness, 1);
                tiles->BlitAlphaRotateScale(draw.sourceX, draw.sourceY, draw.sourceX + kTileSize,
                                            draw.sourceY + kTileSize, int16_t(lamp.x + kPlayfieldLeft),
                                            int16_t(lamp.lampY - m_cameraY + draw.adjustment), 0, 1, 1, false,
                                            false);
            }
        }

        if (lit)
        {
            // Fly swarms are indexed by the lamp's index, so each lamp has its own swarm.
            GFlySwarm& swarm = m_enemies.flySwarms[size_t(i)];
            if (!swarm.active)
                StartFlySwarm(swarm);
            swarm.elapsed += m_frameTime;
            // The swarm flies in from the far side of the playfield.
            const int32_t startX = lamp.x <= 350 ? 950 : -300;
            // The swarm moves from startX to the lamp in integer steps over 3000 ms; for a lamp at
            // x 200 after 1500 ms, 950 + (200 - 950) * 1500 / 3000 = 575, plus 32 gives 607.
            swarm.centreX =
                (swarm.elapsed < kLampSwarmMs ? startX + (lamp.x - startX) * swarm.elapsed / kLampSwarmMs
                                              : lamp.x) +
                32;
            swarm.centreY = lamp.lampY + 70;
            swarm.fromLeft = startX < 0;
        }
    }
    // The tile picture is shared with later drawing, so its colour modulation is reset after the
    // lamps.
    if (tiles)
        tiles->SetColorModulation(1, 1, 1, 1);
}

// The jet's drops thin out well below a wheel that rides it: a column of water from the vent
// to the jet's top, or up to the wheel it holds, shows what lifts the wheel. Drawing only.
void GLevel::DrawGeyserColumn(int32_t index, int32_t base, int32_t jet)
{
    // Taking the smaller y makes the column reach whichever is higher: the jet's top, or 40 pixels
    // below the wheel's top.
    int32_t top = base - jet;
    if (m_wheel.geyser == index)
        top = std::min(top, m_wheel.y + kTileSize - 24);
    const float width = m_pictures.geyser->GetWidth();
    const float height = m_pictures.geyser->GetHeight();
    const float centre = float(m_map.geysers[size_t(index)].x + 50);
    m_pictures.geyser->SetColorModulation(0.65f, 1, 1, 1);
    // The picture is stretched to 1.5 times its width, centred 50 pixels right of the geyser, from
    // the column's top down to 5 pixels above the vent.
    m_pictures.geyser->BlitStretch(0, 0, width, height, centre - width * 0.75f, float(top - m_cameraY),
                                   centre + width * 0.75f, float(base - 5 - m_cameraY), 0.9f, 0);
}

void GLevel::UpdateGeysers()
{
    GGame* game = GGame::Get();
    for (int32_t i = 0; i < m_map.geyserCount; ++i)
    {
        const GGeyser& geyser = m_map.geysers[size_t(i)];
        if (!geyser.active)
            continue;
        GGeyserState& state = m_mechanisms.geysers[size_t(i)];
        const int32_t base = geyser.y + kTileSize;
        // While a geyser waits, its step and jet height stay 0, so no wheel can ride it.
        if (state.wait > m_frameTime)
        {
            state.wait -= m_frameTime;
            state.counter = 0;
            state.jetHeight = 0;
            continue;
        }
        // c is this call's step in the cycle: steps 0 to 199 each add a one-shot spray, 150 plays
        // the sound and starts the jet, and 285 ends the cycle.
        const int32_t c = state.counter;
        state.counter = c + 1;
        state.wait = 0;
        state.jetHeight = 0;
        // The cycle runs whether or not the vent is near the screen, but particles, drawing and
        // jetHeight happen only while the vent lies between the screen's top and 128 pixels below
        // its bottom.
        if (base - m_cameraY - 128 < kScreenHeight && base - m_cameraY > 0)
        {
            if (c < 200)
            {
                auto* spray = new ParticleEmitter(m_pictures.geyser.get(), 2, geyser.x + 50, base - 5, 0.65,
                                                  1, 1, 1, 16, 1);
                spray->SetRespawn(false);
                m_waterList.AddToTail(spray);
            }
            if (c == 150)
                game->PlaySound(kSoundWaterJet, false, 100);
            if (c >= 150)
            {
                // The angle runs 0 to 88 degrees over steps 150 to 194, then 90 to 180 over steps
                // 195 to 285, so the jet rises to 128 pixels and falls back to 0; at step 170 the
                // angle is 40 and the jet is about 82.
                const double angle = c < 195 ? (c - 150) * 2 : c - 195 + 90;
                const int32_t top = int32_t(double(base) - 128 * SinDegrees(angle));
                const int32_t jet = base - top;
                if (!state.jet)
                {
                    state.jet = new ParticleEmitter(m_pictures.geyser.get(), 100, geyser.x + 50, base - 5,
                                                    0.65, 1, 1, 1, 16, 1);
                    state.jet->SetRespawn(true);
                    m_waterList.AddToTail(state.jet);
                }
                state.jet->SetJetHeight(jet);
                DrawGeyserColumn(i, base, jet);
                // The wheel rides the jet only once it has risen a little.
                if (c >= 155)
                    state.jetHeight = jet;
            }
        }
        // At step 285 the angle is 180 and the jet is back to 0; a new wait is drawn the same way
        // as in ResetGeysers.
        if (c >= 285)
        {
            state.counter = 0;
            state.wait = std::rand() % 610 * 30 + 5000;
            // The water list deletes the jet once its last drops are gone.
            if (state.jet)
                state.jet->SetRespawn(false);
            state.jet = nullptr;
        }
    }
}

void GLevel::EatFruit()
{
    GFruitState& f = m_mechanisms.fruit;
    // Only a fruit that has fully faded in can be eaten, and never by a dying hero.
    if (f.current < 0 || f.alpha != 1 || m_hero.motion.state == kHeroDying)
        return;
    const int32_t left = m_hero.motion.drawX + kHeroXO + 4;
    const int32_t top = m_hero.motion.drawY + kHeroYO + 1;
    const int32_t fx = int32_t(f.drawnX) + 16;
    const int32_t fy = int32_t(f.drawnY) + 16;
    // The fruit's 32-pixel box, set 16 pixels into its tile, is tested for overlap with the hero's
    // box, which is 72 pixels wide and kHeroH tall.
    if (!(fx < left + 72 && fx + 32 > left && fy < top + kHeroH && fy + 32 > top))
        return;
    const GFruitSpawn& fruit = m_map.fruit[size_t(f.current)];
    // Kind 0 freezes the enemies, kind 1 queues a full health's worth of healing, and the other
    // kinds queue what the hero is missing; UpdateFruit pays the healing out.
    if (fruit.kind == 0)
        m_enemies.freezeTime = kFruitFreezeMs;
    else if (fruit.kind == 1)
        f.pendingHeal = kFullHealth;
    else
        f.pendingHeal = kFullHealth - m_hero.status->m_health;
    // eaten stays set until ResetMechanisms, so PickFruit never offers this fruit again.
    f.eaten[size_t(f.current)] = true;
    f.current = -1;
    // A sparkle of 1 starts UpdateFruit's sparkle ring, and the countdown does not tick while the
    // ring runs.
    f.sparkle = 1;
    f.countdown = kFruitCountdown;
    GGame::Get()->PlaySound(kSoundFruit, false, 100);
}

void GLevel::PickFruit()
{
    GFruitState& f = m_mechanisms.fruit;
    int32_t count = 0;
    // The table counts up to its first inactive entry; UpdateFruit calls this only when fruit[0]
    // is active, so count is at least 1 before the modulo.
    while (count < int32_t(kMaxObjects) && m_map.fruit[size_t(count)].active)
        ++count;
    int32_t index = 0;
    bool fresh = false;
    for (int32_t draw = 0; draw < 32 && !fresh; ++draw)
    {
        // Up to 32 draws look for a fruit not yet offered in this round.
        index = std::rand() / 752 % count;
        fresh = !f.offered[size_t(index)];
    }
    if (!fresh)
    {
        // Every fruit has been offered: a new round of offers begins.
        f.offered.fill(false);
        index = std::rand() / 752 % count;
    }
    f.offered[size_t(index)] = true;

    const GFruitSpawn& fruit = m_map.fruit[size_t(index)];
    // A fruit that is eaten, or that would be of no use, is not shown: kind 1 when lives are full,
    // kind 2 or more when health is full. It still counts as offered, and the countdown starts
    // again.
    if (f.eaten[size_t(index)] || (fruit.kind == 1 && m_hero.status->m_lives == kMaxLives) ||
        (fruit.kind >= 2 && m_hero.status->m_health == kFullHealth))
    {
        f.current = -1;
        f.countdown = kFruitCountdown;
        return;
    }
    f.current = index;
    // Alpha starts at 0, so the fruit fades in and cannot be eaten until alpha reaches 1.
    f.alpha = 0;
    f.wobbleAngle = 0;
    f.bobAngle = 0;
    f.drawnX = 0;
    f.drawnY = 0;
    f.sparkle = 0;
    f.pendingHeal = 0;
    const int32_t screenY = fruit.y - m_cameraY - 16;
    // Only a fruit that appears on screen plays the sound and stays for the long time.
    if (screenY > -64 && screenY < kScreenHeight)
    {
        GGame::Get()->PlaySound(kSoundFruitAppears, false, 100);
        f.life = kFruitLifeOnScreen;
    }
    else
        f.life = kFruitCountdown;
}

void GLevel::UpdateFruit()
{
    GFruitState& f = m_mechanisms.fruit;
    GHero& status = *m_hero.status;

    if (f.pendingHeal != 0)
    {
        // Healing is paid out 4 per call, while pendingHeal drops by 4 until it reaches 0.
        f.pendingHeal = f.pendingHeal <= 4 ? 0 : f.pendingHeal - 4;
        status.m_health += 4;
        // With kFullHealth - 2 and 4 added, the hero gains a life and keeps 2 health if a life is
        // free; otherwise health is capped at full.
        if (status.m_health > kFullHealth)
        {
            // Healing past full health gives a life while there is room for one.
            if (status.m_lives < kMaxLives)
            {
                status.m_lives += 1;
                status.m_health -= kFullHealth;
                m_displays.health->StartGainAnimation();
            }
            else
                status.m_health = kFullHealth;
        }
    }

    // A level whose first fruit entry is inactive runs no fruit cycle, which also keeps
    // PickFruit's count above 0.
    if (!m_map.fruit[0].active)
        return;

    if (f.current < 0)
    {
        if (f.countdown != 0 && f.sparkle == 0)
            --f.countdown;
        if (f.countdown == 0)
            PickFruit();
    }

    if (f.current >= 0)
    {
        const GFruitSpawn& fruit = m_map.fruit[size_t(f.current)];
        // At 0.085 per call a fruit fades in within 12 calls, and during its last 12 calls of life
        // it fades out, reaching 0 as life reaches 0.
        f.alpha = f.life > 12 ? std::min(f.alpha + kFadeStep, 1.0f) : std::max(f.alpha - kFadeStep, 0.0f);
        f.wobbleAngle += 0.05f;
        if (f.wobbleAngle > kFullTurn)
            f.wobbleAngle = 0;
        f.bobAngle += 0.04f;
        if (f.bobAngle > kFullTurn)
            f.bobAngle = 0;
        f.drawnX = float(fruit.x);
        // The fruit bobs up and down by 16 pixels around its spawn y.
        f.drawnY = float(double(fruit.y) + 16 * std::cos(double(f.bobAngle)));
        if (f.life != 0)
            --f.life;
        if (f.life == 0)
        {
            f.current = -1;
            f.countdown = kFruitCountdown;
        }
        else
        {
            const float screenY = f.drawnY - float(m_cameraY);
            if (screenY > -64 && screenY < kScreenHeight)
            {
                const float sourceX = float(64 * fruit.kind);
                m_pictures.bonus->BlitAlphaRotateScale(
                    sourceX, 0, sourceX + 64, 64, int16_t(int32_t(f.drawnX)), int16_t(int32_t(screenY)),
                    float(30 * std::cos(double(f.wobbleAngle))), 1, f.alpha, false, false);
            }
        }
    }

    if (f.sparkle != 0)
    {
        // The ring's radius starts at 1 and grows by 2 per call until it reaches 100, about 50
        // calls.
        if (f.sparkle >= 100)
            f.sparkle = 0;
        else
        {
            f.sparkleAngle += 0.05f;
            if (f.sparkleAngle > kFullTurn)
                f.sparkleAngle = 0;
            const double turn = double(f.sparkleAngle);
            // Nine sparkles, an eighth of a turn apart.
            for (int32_t k = 0; k * 0.785 <= 6.28; ++k)
            {
                const double a = k * 0.785;
                // Each sparkle sits on a circle whose radius is the sparkle value, around the
                // fruit tile's centre, which is 32 pixels into the tile.
                const int32_t x = int32_t(std::cos(a + turn) * f.sparkle + double(f.drawnX) + 32);
                const int32_t y = int32_t(std::sin(a + turn) * f.sparkle + double(f.drawnY) + 32);
                m_pictures.bonus->BlitAlphaRotateScale(423, 9, 439, 25, int16_t(x), int16_t(y - m_cameraY),
                                                       float(std::cos(turn)), 1, 1, false, false);
            }
            f.sparkle += 2;
        }
    }
}
