/*
 * Simulates particles on the CPU and turns the live ones into billboards. Update moves and expires
 * particles before it spawns new ones, while Emit spawns at once; both go through Spawn, which
 * places particles with the matrix kept from the last Update. The settings are read afresh on each
 * call, so changes to them also reach particles already alive, as with gravity, drag, size and
 * colour.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace platform
{

// The generator's shifts and xors would keep a zero state at zero forever, so seed 0 becomes 1.
ParticleEmitter::ParticleEmitter(ParticleSettings s, uint32_t seed) : settings(s), m_Rng(seed ? seed : 1)
{
    m_Particles.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
}

// Dropping the spawn debt keeps a later Play from starting with a leftover fraction.
void ParticleEmitter::Stop(bool clear)
{
    m_Playing = false;
    m_SpawnDebt = 0.0f;
    if (clear)
        m_Particles.clear();
}

// A xorshift step; the top 24 bits fit a float exactly, so the result is in [0, 1) and never
// rounds up to 1.
float ParticleEmitter::NextFloat()
{
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 17;
    m_Rng ^= m_Rng << 5;
    return float(m_Rng >> 8) / float(1u << 24);
}

void ParticleEmitter::Spawn()
{
    // When full, this returns before drawing any random numbers.
    if (static_cast<int>(m_Particles.size()) >= settings.maxParticles)
        return;
    Particle p;
    glm::vec3 local = settings.boxExtents * glm::vec3(NextFloat() * 2 - 1, NextFloat() * 2 - 1, NextFloat() * 2 - 1);
    p.position = glm::vec3(m_Transform * glm::vec4(local, 1.0f));

    // A direction inside the cone: tilt away from the axis, then turn around it.
    glm::vec3 axis = glm::length(settings.direction) > 1e-6f ? glm::normalize(settings.direction) : glm::vec3(0, 1, 0);
    // Crossing with a nearly parallel vector gives almost zero length, which can't be normalized,
    // so a steep axis uses x instead of y.
    glm::vec3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                                             : glm::normalize(glm::cross(axis, glm::vec3(1, 0, 0)));
    glm::vec3 up = glm::cross(side, axis);
    // The square root stops directions bunching at the axis: a draw of 0.25 tilts by half the
    // spread.
    float tilt = glm::radians(settings.spreadDegrees) * std::sqrt(NextFloat());
    float turn = NextFloat() * 6.2831853f;
    glm::vec3 dir = axis * std::cos(tilt) + (side * std::cos(turn) + up * std::sin(turn)) * std::sin(tilt);
    float speed = settings.speedMin + (settings.speedMax - settings.speedMin) * NextFloat();
    // With w = 0 the matrix's translation is left out, but its rotation and scale apply.
    p.velocity = glm::vec3(m_Transform * glm::vec4(dir * speed, 0.0f));
    // The floor keeps AppendTo's division by lifetime valid.
    p.lifetime = std::max(0.01f, settings.lifetimeMin + (settings.lifetimeMax - settings.lifetimeMin) * NextFloat());
    p.rotation = NextFloat() * 6.2831853f;
    p.spin = (NextFloat() * 2 - 1) * settings.spinMax;
    m_Particles.push_back(p);
}

void ParticleEmitter::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleEmitter::Update(float dt, const glm::mat4& transform)
{
    m_Transform = transform;
    // Clamped so that strong drag or a long step stops a particle instead of reversing it.
    float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (Particle& p : m_Particles)
    {
        p.age += dt;
        p.velocity = (p.velocity + settings.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expiring first frees room under maxParticles for this step's spawns.
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!m_Playing || dt <= 0.0f)
        return;
    // Carries fractions between steps: rate 20 at dt 0.016 adds 0.32, so the fourth step reaches
    // 1.28, spawns one and keeps 0.28.
    m_SpawnDebt += settings.rate * dt;
    while (m_SpawnDebt >= 1.0f)
    {
        // Paid even when Spawn finds no room, so no backlog bursts out later.
        m_SpawnDebt -= 1.0f;
        Spawn();
    }
}

void ParticleEmitter::AppendTo(DrawList& list, const std::shared_ptr<const Material>& material, uint32_t layerBit) const
{
    for (const Particle& p : m_Particles)
    {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Billboard b;
        b.position = p.position;
        b.size = settings.startSize + (settings.endSize - settings.startSize) * t;
        b.rotation = p.rotation;
        b.color = Color::Lerp(settings.startColor, settings.endColor, t);
        b.material = material;
        b.layerBit = layerBit;
        list.AddBillboard(b);
    }
}

} // namespace platform
