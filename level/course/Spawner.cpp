/*
 * Replaces a touched neutral figure with a unit, at once or after a flight to the unit that
 * touched it. Start picks the mode from the selected power. OnTriggerEnter2D then either calls
 * DoSpawn or records a flight, which Update advances and finishes with DoSpawn.
 */
#include "level/course/Spawner.h"

#include "framework/util/QvLerp.h"
#include "level/build/LevelManager.h"
#include "level/course/CourseGateSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/SimpleColliders.h"
#include "shell/player/QvGameGlobals.h"

Qor::Event<>& Spawner::OnSpawn() {
    // Built on the first call and shared by all spawners, so a listener subscribes once for the
    // whole track.
    static Qor::Event<> event;
    return event;
}

void Spawner::Start() {
    Powers::IPowerManager* powers = Powers::IPowerManager::Instance();
    if (!powers || powers->SelectedPowerType() != kMagnetPower) return;
    if (auto* circle = GetComponent<platform::physics::CircleCollider2D>())
        circle->SetRadius(kMagnetRadius);
    else
        platform::log::Errorf("Spawner on '{}': no circle trigger to widen for the magnet",
                              GetObject().Path());
    // Set even when no circle was found: the figure still flies, but from its unwidened reach.
    _magnet = true;
}

void Spawner::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    Crowd::IGuyController* guy = CourseGates::GuyFor(other);
    if (!guy || !guy->IsGood()) return;
    if (!_magnet) {
        DoSpawn();
        return;
    }
    // Further units that enter during a flight must not restart it or change its target.
    if (_sucking) return;
    _sucking = true;
    _elapsedTime = 0;
    _suckStartPos = GetTransform().Position();
    _suckTarget = &other.GetObject();
    _suckTargetPos = other.GetObject().GetTransform().Position();
    // Fixed at contact: 2.5 units of distance give a 1 second flight. A target that moves
    // afterwards bends the path but does not change the time.
    _suckDuration = kSuckSecondsPerUnit * platform::Vec3::Distance(_suckStartPos, _suckTargetPos);
}

void Spawner::Update() {
    if (!_sucking) return;
    _elapsedTime += GetEngine().GetTime().DeltaTime();
    if (platform::Object* target = _suckTarget.Get()) _suckTargetPos = target->GetTransform().Position();
    if (_elapsedTime <= _suckDuration) {
        GetTransform().SetPosition(
            QvLerp::EaseInCubic(_suckStartPos, _suckTargetPos, _elapsedTime, _suckDuration));
        return;
    }
    platform::log::Info("suck spawn");
    _sucking = false;
    DoSpawn();
}

void Spawner::DoSpawn() {
    OnSpawn().Raise();
    if (LevelManager* level = LevelManager::instance) {
        if (Crowd::IGuyController* guy = level->AddGoodGuy(GetTransform().Position(), type)) guy->SetLevels();
    } else {
        platform::log::Errorf("Spawner on '{}': no LevelManager in the scene, no unit made",
                              GetObject().Path());
    }
    // Runs even when no unit could be made, so a figure is used up by its first spawn.
    GetObject().SetActive(false);
}

void NeutralGuyScript::Start() {
    const bool cuteBody = QvGameGlobals::cuteBody;
    if (platform::Object* c = cute.Get()) c->SetActive(cuteBody);
    if (platform::Object* b = boxy.Get()) b->SetActive(!cuteBody);
}
