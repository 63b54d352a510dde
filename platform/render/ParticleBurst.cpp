/*
 * Simulates short-lived particles in world space. Emit appends them with randomised direction,
 * speed and lifetime, Update moves and ages them and drops the expired ones, and SizeOf and
 * ColorOf derive the look from age alone. Enabling registers the burst with the Renderer, and
 * disabling removes it and discards its live particles.
 */
#include "platform/render/ParticleBurst.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace platform::render {

void ParticleBurst::OnEnable() {
    GetEngine().Service<Renderer>().AddParticles(*this);
    m_Registered = true;
    if (m_Settings.playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    if (Renderer* renderer = GetEngine().FindService<Renderer>()) renderer->RemoveParticles(*this);
    m_Registered = false;
    m_Particles.clear();
}

void ParticleBurst::Play() {
    Emit(m_Settings.count);
}

void ParticleBurst::Emit(int count) {
    if (count <= 0) return;
    // The origin is read once and stored in each particle, so those already emitted do not follow
    // the object when it moves.
    Vec3 origin = GetTransform().Position();
    m_Particles.reserve(m_Particles.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Uniform on the sphere: z uniform in [-1, 1], angle uniform around it.
        float z = Random::Range(-1.0f, 1.0f);
        float a = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
        // Rounding could push 1 - z * z just below zero, and sqrt would then give NaN.
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir{r * std::cos(a), r * std::sin(a), z};
        // With speed 4 and spread 0.5 the result lies between 2 and 6.
        float speed = m_Settings.speed * (1 + Random::Range(-m_Settings.speedSpread, m_Settings.speedSpread));
        float life =
            m_Settings.lifetime * (1 + Random::Range(-m_Settings.lifetimeSpread, m_Settings.lifetimeSpread));
        // The floor of 0.001 seconds keeps the divisions by lifetime in SizeOf and ColorOf away
        // from zero, even when a spread above 1 makes life negative.
        m_Particles.push_back({origin, dir * speed, 0, std::max(life, 1e-3f)});
    }
}

void ParticleBurst::Update() {
    if (m_Particles.empty()) return;
    float dt = GetEngine().GetTime().DeltaTime();
    Vec3 g = m_Settings.gravity;
    for (Particle& p : m_Particles) {
        p.age += dt;
        // Velocity is updated before position, so the step already moves with this frame's
        // gravity.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleBurst::SizeOf(const Particle& p) const {
    // At half its lifetime a particle that goes from size 0.25 to 0.05 measures 0.15.
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return m_Settings.size + (m_Settings.endSize - m_Settings.size) * t;
}

Color ParticleBurst::ColorOf(const Particle& p) const {
    return Color::Lerp(m_Settings.color, m_Settings.endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

} // namespace platform::render
