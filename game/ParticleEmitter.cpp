// Particle emitters: respawn rules for fire and water, motion, expiry and drawing.
#include "game/ParticleEmitter.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The floor on ageRate: a particle's age rises by at least 0.0005 a millisecond, so it lives at
// most a little over 2000 ms.
constexpr double kMinAgeRate = 0.0005;

// A fresh random number from 0 to 1 in steps of 0.001.
double Random()
{
    // rand() % 1001 gives 0 to 1000, so both 0 and 1 can come out.
    return double(std::rand() % 1001) * 0.001;
}

double RandomZoom()
{
    // About 15 draws in 1001 give the smallest zoom; the rest draw again for 0 to 0.4, so the
    // count of rand() calls depends on the first result.
    if (Random() < 0.015)
        return 0.015;
    return Random() * 0.4;
}
} // namespace

ParticleEmitter::ParticleEmitter(KGraphic* picture, int32_t count, double x, double y, double red,
                                 double green, double blue, double spread, double height, int32_t waterMode)
    : m_picture(picture), m_x(x), m_y(y), m_red(float(red)), m_green(float(green)), m_blue(float(blue)),
      m_spread(spread), m_height(height), m_waterMode(waterMode), m_count(count < 0 ? 0 : count),
      m_particles(new Particle[size_t(m_count)])
{
    RespawnAll();
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::RespawnAll()
{
    for (int32_t i = 0; i < m_count; ++i)
        Respawn(m_particles[size_t(i)]);
}

void ParticleEmitter::Respawn(Particle& p)
{
    // Each Random() is its own draw, in the order the rules give them.
    if (m_waterMode == 0)
    {
        p.zoom = RandomZoom();
        p.age = 0;
        p.speedX = (Random() - 0.5) * 0.005;
        p.speedY = Random() * -0.0625;
        p.offsetX = (Random() - 0.5) * m_spread * 10;
        p.offsetY = (Random() - 0.5) * m_spread * 2;
        // Ages a particle by its speed over the rise it may cover: speedY -0.0625, speedX 0,
        // height 100 and spread 10 give about 0.00069 a millisecond, so roughly 1440 ms; a height
        // below the spread gives a negative rate that the floor replaces.
        p.ageRate = std::sqrt(p.speedX * p.speedX + p.speedY * p.speedY) / (m_height - m_spread);
        if (p.ageRate <= kMinAgeRate)
            p.ageRate = kMinAgeRate;
        p.driftX = 0;
        p.driftY = -(Random() * 0.35);
    }
    else
    {
        // The jet's share of the full height scales the rise; a jet height of 0 leaves speedY at
        // zero.
        const double t = double(m_jetHeight) / m_height;
        p.zoom = RandomZoom();
        p.age = 0;
        p.speedX = (Random() - 0.5) * 0.25;
        p.speedY = Random() * t * 0.125 * -0.25;
        p.offsetX = (Random() - 0.5) * m_spread * 10;
        p.offsetY = (Random() - 0.5) * m_spread * (m_jetHeight != 0 ? 10 : 2);
        // The water's age rate comes from speedX alone, as |speedX| times the square root of 2.
        p.ageRate = std::sqrt(2 * p.speedX * p.speedX) / (m_height - m_spread);
        if (p.ageRate <= kMinAgeRate)
            p.ageRate = kMinAgeRate;
        p.driftX = 0;
        p.driftY = -(Random() * (m_jetHeight != 0 ? 0.55 : 0.35));
    }
    p.alive = true;
}

void ParticleEmitter::Update(int32_t elapsedMs)
{
    const double d = double(elapsedMs);
    // Counted before the particles move, so the last one's expiry shows one update later.
    bool allExpired = true;
    for (int32_t i = 0; i < m_count; ++i)
    {
        Particle& p = m_particles[size_t(i)];
        if (!p.alive)
            continue;
        allExpired = false;
        p.offsetX += d * p.speedX;
        p.offsetY += d * p.speedY;
        p.offsetX += p.driftX;
        p.offsetY += p.driftY;
        p.age += d * p.ageRate;
        if (p.age > 1)
        {
            // Without respawning the particle dies, and the update after the last death sets
            // m_allExpired.
            if (m_respawn)
                Respawn(p);
            else
                p.alive = false;
        }
    }
    m_allExpired = allExpired;
}

void ParticleEmitter::Draw(int32_t cameraY)
{
    // Draws only when the span from 64 plus the height above m_y to 16 below it meets the
    // 600-pixel view starting at cameraY.
    if (!(cameraY + 600 > m_y - 64 - m_height && cameraY <= m_y + 16))
        return;
    m_picture->SetColorModulation(m_red, m_green, m_blue, 1);
    const float w = m_picture->GetWidth();
    const float h = m_picture->GetHeight();
    for (int32_t i = 0; i < m_count; ++i)
    {
        const Particle& p = m_particles[size_t(i)];
        if (!p.alive)
            continue;
        const int32_t dx = int32_t(m_x + p.offsetX - w * 0.5);
        const int32_t dy = int32_t(m_y + p.offsetY - h * 0.5) - cameraY;
        // Opacity falls from 1 to 0 as age goes from 0 to 1.
        m_picture->BlitAlphaRotateScale(0, 0, w, h, int16_t(dx), int16_t(dy), 0, float(p.zoom),
                                        float(1 - p.age), false, false);
    }
}
