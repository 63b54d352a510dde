#pragma once
// A unit's animation clock and body sampler: the unit samples its body every physics step and
// raises the clock after all per-frame handlers; limbs and looks listen to the clock.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <array>
#include <vector>

namespace platform {
class Object;
class Time;
} // namespace platform
namespace platform::physics {
class Rigidbody2D;
}

namespace Crowd {

class LookPart;

class GuyAnimator final : public platform::Component {
public:
    float animationsMaxDelay = 0.3f;
    float animationsDuration = 0.4f;

    // Parts ticked by this clock, in the order they joined. One that acts only while the unit
    // moves (speed above 0.01) is passed over without being touched while it stands: thousands
    // of limbs a frame, each a fetch from elsewhere in memory. A part may leave during a tick.
    void AddListener(LookPart& part, bool movingOnly);
    void RemoveListener(const LookPart& part);
    size_t ListenerCount() const { return m_Count; }

    platform::Vec2 Velocity() const { return m_Velocity; }
    float VelocityMagnitude() const { return m_Magnitude; }
    float VelocitySqrMagnitude() const { return m_SqrMagnitude; }
    // Squared 3D distance moved since the previous sample.
    float DeltaPos() const { return m_DeltaPos; }
    float Duration() const { return animationsDuration; }

    void Awake() override;
    void UpdateAnimation();
    void UpdateRigidbodyInfo();
    // Large knights and heroes report half their velocity and a quarter of its length.
    void UpdateRigidbodyInfoForLargeKnight();
    // Forgets motion from an earlier life.
    void ResetSamples();

private:
    void Sample(float velocityScale, bool large);

    struct Listener {
        LookPart* part = nullptr;                 // null once it has left during a tick
        const platform::Object* object = nullptr; // the part's, kept to fetch it ahead
        bool movingOnly = false;
    };
    // A unit's few parts sit in the animator itself, one fetch less per unit each frame; more
    // than that move all of them to the heap.
    static constexpr size_t kInlineListeners = 4;
    Listener* Listeners() { return m_Spilled ? m_Spill.data() : m_Inline.data(); }
    void DropLeft();

    std::array<Listener, kInlineListeners> m_Inline{};
    std::vector<Listener> m_Spill;
    size_t m_Count = 0;
    bool m_Spilled = false;
    const platform::Time* m_Time = nullptr; // the engine's, which outlives every component
    bool m_Ticking = false;
    bool m_LeftDuringTick = false;

    platform::Handle<platform::physics::Rigidbody2D> m_Body;
    platform::Vec2 m_Velocity;
    float m_Magnitude = 0;
    float m_SqrMagnitude = 0;
    float m_DeltaPos = 0;
    float m_Delay = 0;
    platform::Vec3 m_PreviousPos;
};

} // namespace Crowd
