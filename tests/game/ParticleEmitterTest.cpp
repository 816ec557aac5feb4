// Particle emitters: fire that never dies out, sprays that do (one update late), the age-rate
// floor, and the window in which an emitter draws.
#include "game/ParticleEmitter.h"
#include "RecordingGraphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Counts the particles whose alive flag is set. The tests use it as the true measure because
// IsAllExpired reports one update late.
int AliveCount(const ParticleEmitter& emitter)
{
    int alive = 0;
    for (int32_t i = 0; i < emitter.GetCount(); ++i)
        alive += emitter.GetParticle(i).alive ? 1 : 0;
    return alive;
}
} // namespace

TEST(ParticleEmitter, FireWithRespawnNeverExpires)
{
    // A fixed seed makes the respawned particles the same on every run.
    std::srand(7);
    RecordingGraphic picture;
    // Fifty particles, with respawn left at its default. The tests below set it off explicitly
    // when they need it off.
    ParticleEmitter fire(&picture, 50, 100, 200, 1, 1, 1, 1, 22, 0);
    for (int frame = 0; frame < 3000; ++frame)
    {
        // The steps alternate between 16 and 17 ms, so the time steps are uneven.
        fire.Update(16 + frame % 2);
        ASSERT_FALSE(fire.IsAllExpired());
        // Each dead particle comes back within the same update, so the count never drops below 50.
        ASSERT_EQ(AliveCount(fire), 50);
    }
}

TEST(ParticleEmitter, WithoutRespawnAllExpiredComesOneUpdateAfterTheLastParticleDies)
{
    for (int32_t waterMode : {0, 1})
    {
        std::srand(11);
        RecordingGraphic picture;
        ParticleEmitter spray(&picture, 2, 0, 0, 1, 1, 1, 1, 22, waterMode);
        spray.SetJetHeight(waterMode ? 64 : 0);
        spray.SetRespawn(false);
        // Starts at -1 so the update that kills the last particle counts as 0. The next update,
        // which sets the flag, brings it to 1.
        int updatesAfterLastDied = -1;
        // The 100000 cap keeps the loop bounded if the flag never comes.
        for (int update = 0; update < 100000 && !spray.IsAllExpired(); ++update)
        {
            const bool aliveBefore = AliveCount(spray) > 0;
            spray.Update(16);
            // The flag tells whether anything was alive when the update began.
            EXPECT_EQ(spray.IsAllExpired(), !aliveBefore);
            if (AliveCount(spray) == 0)
                ++updatesAfterLastDied;
        }
        EXPECT_TRUE(spray.IsAllExpired());
        EXPECT_EQ(updatesAfterLastDied, 1) << "water mode " << waterMode;
    }
}

TEST(ParticleEmitter, SlowParticlesAgeAtTheFloorRateAndExpireAfter2000Ms)
{
    // A very tall emitter makes every particle's own rate tiny, so the floor applies.
    for (int32_t waterMode : {0, 1})
    {
        RecordingGraphic picture;
        // The height of 1e12 makes every particle's own rate tiny, so each one ages at the floor
        // of 0.0005 per ms. At that rate, age 1 arrives after exactly 1 / 0.0005 = 2000 ms.
        ParticleEmitter emitter(&picture, 10, 0, 0, 1, 1, 1, 1, 1e12, waterMode);
        emitter.SetRespawn(false);
        for (int32_t i = 0; i < emitter.GetCount(); ++i)
            EXPECT_DOUBLE_EQ(emitter.GetParticle(i).ageRate, 0.0005);
        emitter.Update(2000);
        EXPECT_EQ(AliveCount(emitter), 10) << "age exactly 1 is not past 1";
        // One more ms takes every age past 1. The flag still lags one update behind.
        emitter.Update(1);
        EXPECT_EQ(AliveCount(emitter), 0);
        EXPECT_FALSE(emitter.IsAllExpired());
        emitter.Update(1);
        EXPECT_TRUE(emitter.IsAllExpired());
    }
}

TEST(ParticleEmitter, RespawnedParticlesStayWithinTheirRules)
{
    std::srand(3);
    RecordingGraphic picture;
    const double spread = 2;
    ParticleEmitter water(&picture, 200, 0, 0, 1, 1, 1, spread, 40, 1);
    water.SetJetHeight(40);
    // Replaces every particle with fresh values, so all 200 are checked as newly respawned.
    water.RespawnAll();
    for (int32_t i = 0; i < water.GetCount(); ++i)
    {
        const Particle& p = water.GetParticle(i);
        EXPECT_TRUE(p.zoom == 0.015 || (p.zoom >= 0 && p.zoom <= 0.4));
        EXPECT_EQ(p.age, 0);
        EXPECT_LE(std::abs(p.speedX), 0.125);
        EXPECT_LE(p.speedY, 0);
        EXPECT_GE(p.speedY, -0.03125);
        EXPECT_LE(std::abs(p.offsetY), 0.5 * spread * 10);
        EXPECT_GE(p.driftY, -0.55);
        // The expected rate is the larger of the floor and sqrt(2) * |speedX| / (40 - 2). For
        // speedX 0.125 that gives 0.1768 / 38, about 0.00465.
        EXPECT_DOUBLE_EQ(p.ageRate, std::max(0.0005, std::sqrt(2 * p.speedX * p.speedX) / (40 - spread)));
    }
}

TEST(ParticleEmitter, DrawsOnlyNearTheViewAndPlacesEachParticle)
{
    RecordingGraphic picture;
    // A 16 by 8 picture makes the centring offsets 8 and 4.
    picture.m_width = 16;
    picture.m_height = 8;
    const double y = 500;
    ParticleEmitter fire(&picture, 5, 100, y, 0.5, 0.25, 1, 1, 22, 0);
    // One update first, so each particle has an offset and an age to draw with.
    fire.Update(100);

    struct Case
    {
        int32_t cameraY;
        bool draws;
    };
    // Drawn while camera y + 600 > y - 64 - height and camera y <= y + 16.
    for (const Case& c : {Case{517, false}, Case{516, true}, Case{-186, false}, Case{-185, true}})
    {
        picture.m_calls.clear();
        fire.Draw(c.cameraY);
        EXPECT_EQ(picture.CallsOf("BlitAlphaRotateScale").size(), c.draws ? 5u : 0u)
            << "camera " << c.cameraY;
    }

    picture.m_calls.clear();
    fire.Draw(300);
    // The six calls are one colour modulation followed by one blit per particle.
    ASSERT_EQ(picture.m_calls.size(), 6u);
    EXPECT_EQ(picture.m_calls[0].operation, "SetColorModulation");
    EXPECT_EQ(picture.m_calls[0].args, (std::vector<double>{0.5, 0.25, 1, 1}));
    for (int32_t i = 0; i < 5; ++i)
    {
        const Particle& p = fire.GetParticle(i);
        const std::vector<double>& a = picture.m_calls[size_t(i) + 1].args;
        EXPECT_EQ(a[0], 0);
        EXPECT_EQ(a[2], 16);
        EXPECT_EQ(a[3], 8);
        // The x position is centred by half the width (8) and truncated to int.
        EXPECT_EQ(a[4], int(100 + p.offsetX - 8));
        // The y position is truncated before the camera's 300 is subtracted.
        EXPECT_EQ(a[5], int(y + p.offsetY - 4) - 300);
        EXPECT_FLOAT_EQ(float(a[7]), float(p.zoom));
        // The alpha is 1 minus the age, so each particle fades as it ages.
        EXPECT_FLOAT_EQ(float(a[8]), float(1 - p.age));
    }
}
