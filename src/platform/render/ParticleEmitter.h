#pragma once
#include "platform/core/Recycled.h"
#include "platform/render/DrawList.h"

#include <glm/vec3.hpp>

namespace platform
{

// How an emitter spawns and ages particles.
struct ParticleSettings
{
    float rate = 20.0f; // particles per second while playing
    float lifetimeMin = 0.6f;
    float lifetimeMax = 1.0f;
    float speedMin = 1.0f;
    float speedMax = 2.5f;
    glm::vec3 direction = glm::vec3(0, 1, 0); // in the emitter's space
    float spreadDegrees = 25.0f;              // half-angle of the cone around direction
    glm::vec3 boxExtents = glm::vec3(0.0f);   // spawn volume, half sizes
    glm::vec3 gravity = glm::vec3(0, -4.0f, 0);
    float drag = 0.0f; // fraction of velocity lost per second
    float startSize = 0.25f;
    float endSize = 0.05f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float spinMax = 2.0f; // radians per second, either way
    int maxParticles = 128;
};

struct Particle
{
    glm::vec3 position = glm::vec3(0.0f);
    glm::vec3 velocity = glm::vec3(0.0f);
    float age = 0.0f;
    float lifetime = 1.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
};

// A CPU particle effect as a plain value: play, stop, burst, step it each frame, and its live
// particles become billboards. It draws on its own seeded generator so effects never disturb the
// game's random stream.
class ParticleEmitter
{
public:
    explicit ParticleEmitter(ParticleSettings settings = {}, uint32_t seed = 1);

    void Play() { m_Playing = true; }
    // Stops spawning; live particles finish unless clear is set.
    void Stop(bool clear = false);
    bool isPlaying() const { return m_Playing; }
    // Spawns count particles now (up to maxParticles alive) from the last transform.
    void Emit(int count);
    // Ages, moves and spawns; transform is the emitter's world matrix this frame.
    void Update(float deltaTime, const glm::mat4& transform);
    void AppendTo(DrawList& list, const std::shared_ptr<const Material>& material, uint32_t layerBit = 1) const;

    size_t aliveCount() const { return m_Particles.size(); }
    const recycled::vector<Particle>& particles() const { return m_Particles; }
    ParticleSettings settings;

private:
    float NextFloat();
    void Spawn();

    recycled::vector<Particle> m_Particles; // effects come and go with pickups
    glm::mat4 m_Transform = glm::mat4(1.0f);
    float m_SpawnDebt = 0.0f;
    uint32_t m_Rng = 1;
    bool m_Playing = false;
};

} // namespace platform
