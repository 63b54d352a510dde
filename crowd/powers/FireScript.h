#pragma once
// The fire power's flame (template "Powers/FireEffect"): it rides on its carrier's weapon,
// grows for a second, burns for three and dies down in one, 5 s in all. Each enemy that comes
// into its trigger while uses are left burns, and the carrier heals a little. Its end frees the
// carrier for a new flame (PowerDone). The flame is an effect of the level, not of the unit:
// it lives under the debris node and follows the carrier there, so it ends with the level and
// never goes into a pool with its carrier; a carrier that dies ends its flame at once.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

namespace platform::audio {
class AudioSource;
}
namespace platform::physics {
class CircleCollider2D;
}
namespace Crowd {
class GuyController;
}

namespace Powers {

class FireScript final : public platform::Component, public platform::physics::IContactListener {
public:
    static constexpr float GrowSeconds = 1;
    static constexpr float HoldSeconds = 3;
    static constexpr float ShrinkSeconds = 1;
    static constexpr float LifeSeconds = GrowSeconds + HoldSeconds + ShrinkSeconds;
    static constexpr float SmallScale = 0.01f;
    static constexpr float FullScale = 2;
    // The carrier's share of its scaled maximum health given back at each burn.
    static constexpr float HealFraction = 0.05f;

    // Template value: the burn of one use (Burn's amount) at damage multiplier 1.
    float defaultDamage = 0.1f;

    void Init(Crowd::GuyController& goodGuy, float radiusMultiplier, int maxUse, float damageMultiplier);
    Crowd::GuyController* Carrier() const { return _guy.Get(); }
    int UsesLeft() const { return _maxUse; }
    float FinalDamage() const { return _finalDamage; }
    // Seconds since Init; negative before it.
    float Age() const { return m_Age; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    void Follow();
    void SetSize(float scale, float volume);
    void End(bool report);

    platform::Handle<platform::physics::CircleCollider2D> _circleCollider2D;
    platform::Handle<platform::audio::AudioSource> audioSource;
    platform::Handle<Crowd::GuyController> _guy;
    float _finalDamage = 0;
    int _maxUse = 0;
    float m_BaseRadius = 0;
    float m_Age = -1;
    bool m_Ended = false;
};

} // namespace Powers
