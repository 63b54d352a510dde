#pragma once
// The wind power's gust (template "Powers/WindEffect"): it gathers on the unit it came from for
// a second, then blows toward the enemy it was aimed at, speeding up and dying away, 3 s in all.
// Every step it throws whatever body is inside its trigger away from its centre, hardest near
// the middle, except own units; an enemy it catches chasing a target loses it. Its end frees
// the unit for a new gust (PowerDone).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform::audio {
class AudioSource;
}
namespace platform::physics {
class Collider2D;
class CircleCollider2D;
} // namespace platform::physics
namespace Crowd {
class GuyController;
}

namespace Powers {

class WindScript final : public platform::Component {
public:
    static constexpr float GatherSeconds = 1;
    static constexpr float BlowSeconds = 1;
    static constexpr float FadeSeconds = 1;
    static constexpr float LifeSeconds = GatherSeconds + BlowSeconds + FadeSeconds;
    static constexpr float Impulse = 2;
    // The distance a throw divides by at least: a body at the very centre gets no direction,
    // one next to it a bounded throw rather than an unbounded one.
    static constexpr float MinThrowDistance = 0.25f;

    platform::Vec3 move;
    float speed = 4;

    void Init(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy);
    Crowd::GuyController* Guy() const { return guy.Get(); }
    float Age() const { return m_Age; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SetScale(float scale);
    void SetVolume(float volume);
    void Throw();

    platform::Handle<Crowd::GuyController> guy;
    platform::Handle<platform::audio::AudioSource> audioSource;
    platform::Handle<platform::physics::CircleCollider2D> m_Trigger;
    std::vector<platform::physics::Collider2D*> m_Inside;
    float m_Age = -1;
};

} // namespace Powers
