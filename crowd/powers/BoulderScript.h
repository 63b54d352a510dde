#pragma once
// The earth power's boulder (template "Powers/EarthBoulder", tagged "Boulder"): a dynamic body
// that rolls on the ground and keeps its speed through a crowd as long as its heading holds,
// so that it ploughs through the enemies; each enemy it newly touches loses DamagePercent of
// its base maximum health (the unit's own rule). Into a hole it slides, sinks and is harmless.
// It stays under the debris node until the level is cleared.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

namespace platform::audio {
class AudioSource;
}
namespace platform::physics {
class CircleCollider2D;
class Rigidbody2D;
} // namespace platform::physics
class HoleScript;

namespace Powers {

class BoulderScript final : public platform::Component, public platform::physics::IContactListener {
public:
    static constexpr float HoleSlide = 1.3f;
    static constexpr float SlideSeconds = 0.5f;
    static constexpr float SinkSeconds = 3;

    // Template values.
    float defaultDamagePercent = 0.3f;
    // The rolling look: the body turns the boulder's own node about z, so the roll turns this.
    platform::Handle<platform::Object> model;

    float damageMultiplier = 1;

    float DamagePercent() const { return defaultDamagePercent * damageMultiplier; }
    void Init(float multiplier);
    bool InHole() const { return m_InHole; }
    // Radius from the collider and the node's scale; the boulder rests at z = −Radius.
    float Radius() const { return m_Radius; }
    platform::physics::Rigidbody2D* Body() const { return m_Body.Get(); }
    // The sink has run its course.
    bool Sunk() const { return m_InHole && m_HoleTime >= SlideSeconds + SinkSeconds; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    void StepFall();

    platform::Handle<platform::physics::Rigidbody2D> m_Body;
    platform::Handle<platform::physics::CircleCollider2D> m_Collider;
    platform::Handle<platform::audio::AudioSource> m_Audio;
    platform::Handle<HoleScript> m_Hole;
    platform::Vec3 m_LastVel;
    platform::Vec3 m_FallStart;
    platform::Vec3 m_FallEnd;
    float m_Dot = 0;
    float m_Circumference = 0;
    float m_Radius = 0;
    float m_HoleTime = 0;
    float m_Drop = 0;
    bool m_InHole = false;
};

} // namespace Powers
