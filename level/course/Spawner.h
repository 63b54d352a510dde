#pragma once
// A neutral figure on the track that becomes a soldier when an own unit touches it. With the
// magnet power it reaches out further and first flies to the unit that drew it.
#include "framework/util/Event.h"
#include "level/build/CourseContracts.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"
#include "shell/flow/CrowdContracts.h"

#include <string_view>

class Spawner final : public platform::Component,
                      public platform::physics::IContactListener,
                      public ISpawner {
public:
    static constexpr int kMagnetPower = 7;
    static constexpr float kMagnetRadius = 2.9f;
    // Seconds of magnet flight per world unit of distance.
    static constexpr float kSuckSecondsPerUnit = 0.4f;

    // Raised before each unit a spawner makes (the audio cue plays a rising note).
    static Qor::Event<>& OnSpawn();

    Crowd::GoodGuyType type = Crowd::GoodGuyType::GoodGuy;

    bool Magnet() const { return _magnet; }
    bool Sucking() const { return _sucking; }
    float SuckDuration() const { return _suckDuration; }

    // Makes the unit at the figure's position and switches the figure off.
    void DoSpawn();

    // ISpawner
    platform::Object& SpawnerObject() override { return GetObject(); }

    void Start() override;
    void Update() override;
    void OnDisable() override { _sucking = false; }
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    bool _magnet = false;
    bool _sucking = false;
    platform::Vec3 _suckStartPos{};
    platform::Handle<platform::Object> _suckTarget;
    // Where the target was last seen, so the flight ends even when the unit is gone.
    platform::Vec3 _suckTargetPos{};
    float _elapsedTime = 0;
    float _suckDuration = 0;
};

// The look of a neutral figure: cute or boxy body.
class NeutralGuyScript final : public platform::Component {
public:
    platform::Handle<platform::Object> boxy;
    platform::Handle<platform::Object> cute;

    void Start() override;
};
