#pragma once
// The zone's drawbridge: raised with its barriers on at each arming, lowered with a bounce at
// conquest. The barriers open 0.2 s into the lowering whatever its duration, so the crowd is not
// held back by a slow animation.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform::physics {
class Collider2D;
}
namespace platform::audio {
class AudioSource;
}

namespace Crowd {

class BattleZone;

class BattleZoneBridge final : public platform::Component {
public:
    static constexpr float BarrierOpenSeconds = 0.2f;

    // Template values.
    std::vector<platform::Handle<platform::physics::Collider2D>> barriers;
    float startingDegrees = 0;
    float targetDegrees = 90;
    float lowerSeconds = 1;
    // The lowering sound, played when the sound switch is on.
    platform::Handle<platform::audio::AudioSource> audioSource;

    void ResetBridge();
    void LowerBridge();
    void SetBarrier(bool enabled);
    bool Lowering() const { return m_Lowering; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Handle<BattleZone> m_Zone;
    Qor::Event<>::Token m_InitToken = 0;
    Qor::Event<>::Token m_ConqueredToken = 0;
    float m_TimePassed = 0;
    bool m_Lowering = false;
};

} // namespace Crowd
