#pragma once
// A burst of particles from the object's position: each flies off in a random direction, falls
// with gravity, shrinks and fades over its lifetime. Simulated on the CPU in scaled time and
// drawn as camera-facing quads, every burst of a camera in one instanced call.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace platform::render {

struct ParticleSettings {
    int count = 24;
    float speed = 4;          // world units per second at emission
    float speedSpread = 0.5f; // each particle's speed varies by up to this fraction
    float lifetime = 0.6f;    // seconds
    float lifetimeSpread = 0.3f;
    Color color{1, 0.85f, 0.3f, 1};
    Color endColor{1, 0.4f, 0.1f, 0};
    float size = 0.25f; // world units across at birth
    float endSize = 0.05f;
    Vec3 gravity{0, 0, 0};
    bool playOnEnable = false;
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleBurst final : public Component {
public:
    ParticleBurst() = default;
    explicit ParticleBurst(const ParticleSettings& settings) : m_Settings(settings) {}

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    ParticleSettings& Settings() { return m_Settings; }
    const ParticleSettings& Settings() const { return m_Settings; }

    // Emits settings.count particles (or `count`), added to any still alive.
    void Play();
    void Emit(int count);
    void Clear() { m_Particles.clear(); }
    bool IsAlive() const { return !m_Particles.empty(); }
    size_t AliveCount() const { return m_Particles.size(); }
    std::span<const Particle> Particles() const { return m_Particles; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

private:
    ParticleSettings m_Settings;
    std::vector<Particle> m_Particles;
    bool m_Registered = false;
};

} // namespace platform::render
