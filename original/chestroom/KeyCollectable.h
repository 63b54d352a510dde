#pragma once
// A chest-room key on the track of a classic level. It shows only where the keys manager lets
// a key spawn (never in survival); the first own unit to touch it collects it, once.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

#include <string_view>

namespace platform::audio {
class AudioSource;
}
namespace platform::render {
class ParticleBurst;
}

namespace Original {

class KeyCollectable final : public platform::Component, public platform::physics::IContactListener {
public:
    static constexpr std::string_view COLLECT_TRIGGER = "Collect";
    static constexpr std::string_view IDLE_ANIMATION = "KeyIdle";

    platform::Handle<platform::audio::AudioSource> audioSource;
    // The key's sensor; the one on this object when not set.
    platform::Handle<platform::physics::Collider2D> trigger;
    platform::Handle<platform::render::ParticleBurst> ParticleGetKey;
    platform::Handle<platform::Object> ParticleGlow;
    // The spinning model, hidden once collected.
    platform::Handle<platform::Object> model;
    float spinDegreesPerSecond = 120;

    bool Collected() const { return _collected; }

    // Re-arms the key at `position` under `parent`.
    void Init(platform::Object& parent, platform::Vec3 position);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    void Collect();
    void SetTriggerEnabled(bool enabled);

    bool _collected = false;
    float m_Spin = 0;
};

} // namespace Original
