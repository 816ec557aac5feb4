// Fire and geyser water: a listable cloud of small copies of one picture that drift, fade and
// are replaced. The level owns its emitters in two KLists and updates and draws each once a frame.
#pragma once

#include "engine/KGraphic.h"
#include "engine/KList.h"

#include <cstdint>
#include <memory>

struct Particle
{
    bool alive = false;
    double zoom = 0;
    double age = 0;     // 0 to 1
    double ageRate = 0; // per millisecond
    double speedX = 0;  // pixels per millisecond
    double speedY = 0;
    double driftX = 0; // pixels per update
    double driftY = 0;
    double offsetX = 0; // pixels from the emitter position
    double offsetY = 0;
};

class ParticleEmitter : public KObjectListable
{
public:
    // The picture is not owned. Every particle starts alive.
    ParticleEmitter(KGraphic* picture, int32_t count, double x, double y, double red, double green,
                    double blue, double spread, double height, int32_t waterMode);
    ~ParticleEmitter() override;

    virtual void RespawnAll();
    virtual void Update(int32_t elapsedMs);
    virtual void Respawn(Particle& particle);
    void Draw(int32_t cameraY);

    void SetJetHeight(int32_t pixels) { m_jetHeight = pixels; }
    // The level switches respawning off for a spray or a finished jet, so it dies out.
    void SetRespawn(bool respawn) { m_respawn = respawn; }
    int32_t GetJetHeight() const { return m_jetHeight; }
    bool IsRespawning() const { return m_respawn; }
    bool IsAllExpired() const { return m_allExpired; }
    int32_t GetCount() const { return m_count; }
    const Particle& GetParticle(int32_t index) const { return m_particles[size_t(index)]; }

private:
    KGraphic* m_picture;
    double m_x;
    double m_y;
    bool m_respawn = true;
    bool m_allExpired = false;
    float m_red;
    float m_green;
    float m_blue;
    double m_spread;
    double m_height;
    int32_t m_waterMode;
    int32_t m_jetHeight = 0;
    int32_t m_count;
    std::unique_ptr<Particle[]> m_particles;
};
