#pragma once
// The end chest: the first own unit to reach it opens it, once per build. It pays the level-end
// gem reward (or, for cohort "Counter187", five late coins), sends five gem icons to the counter,
// plays its effects, sound and a haptic, and swings its body and lid open.
#include "framework/util/Event.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

class Trigger2DListener;
namespace platform::audio {
class AudioSource;
}
namespace platform::physics {
class Collider2D;
}
namespace platform::render {
class ParticleBurst;
}

class Chest final : public platform::Component, public IInitializable {
public:
    static constexpr int kBlastIcons = 5;
    static constexpr int kLateCoins = 5;

    float _rootRotationDegrees = -15;
    // Seconds of the body's swing out (it swings back as long again).
    float _rootRotationSpeed = 0.2f;
    float _topRotationDegrees = -110;
    // Seconds of the lid's swing, which starts half-way through the body's.
    float _topRotationSpeed = 0.6f;
    platform::Handle<platform::Object> _root;
    platform::Handle<platform::Object> _top;
    // The chest's sensor; the one on this object when not set.
    platform::Handle<Trigger2DListener> _trigger;
    std::vector<platform::Handle<platform::render::ParticleBurst>> _effects;
    platform::Handle<platform::audio::AudioSource> audioSource;

    bool Opened() const { return _opened; }

    void Init() override;
    // An own unit reached the chest.
    void Open();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Pose(float seconds);

    bool _opened = false;
    float _timePassed = 0;
    platform::Handle<Trigger2DListener> _subscribedTo;
    Qor::Event<platform::physics::Collider2D&>::Token _token = 0;
};
