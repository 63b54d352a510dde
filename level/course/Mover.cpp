/*
 * Places the object as a pure function of the game clock while _moving is set. Awake derives the
 * two ends of the slide, Init sets _moving, and Update does nothing before the first Init. The
 * subscription made in OnEnable leads to OnTrigger, which clears _moving and so freezes the object
 * where it stands.
 */
#include "level/course/Mover.h"

#include "framework/commons/Interpolate.h"
#include "framework/util/Trigger2DListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "shell/flow/CrowdContracts.h"

using LudrekVantorel::Commons::Interpolation::Interpolate;
using LudrekVantorel::Commons::Interpolation::LoopMode;

void Mover::Awake() {
    const platform::Vec3 local = GetTransform().LocalPosition();
    _startingPos = {local.x, local.y};
    // The authored position is the middle of the slide: x = 2 with _length 1 runs from 1.5 to 2.5.
    _startValue = local.x - _length / 2;
    _endValue = local.x + _length / 2;
    if (!_trigger) _trigger = GetComponent<Trigger2DListener>();
}

void Mover::OnEnable() {
    OnDisable();
    if (Trigger2DListener* trigger = _trigger.Get()) {
        _subscribedTo = trigger;
        _token = trigger->Entered.Add([this](platform::physics::Collider2D& c) { OnTrigger(c); });
    }
}

void Mover::OnDisable() {
    // Removal goes through _subscribedTo, so the token is returned to the listener that issued it
    // even if _trigger has been changed since.
    if (Trigger2DListener* old = _subscribedTo.Get()) old->Entered.Remove(_token);
    _subscribedTo.Reset();
}

void Mover::Init() {
    _moving = true;
    GetTransform().SetLocalPosition({_startingPos.x, _startingPos.y, 0});
}

void Mover::Update() {
    if (!_moving) return;
    const float from = _reverseInitialDirection ? _endValue : _startValue;
    const float to = _reverseInitialDirection ? _startValue : _endValue;
    const auto now = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    platform::Vec3 local = GetTransform().LocalPosition();
    // With _seconds = 1 the object is at `from` at time 0, at `to` at 1 and back at 2. Movers with
    // equal _seconds share a phase, whenever they were initialised.
    local.x = Interpolate::Between(from, to).In(_seconds).WithExtraLoops(1, LoopMode::Reverse).At(now, true);
    GetTransform().SetLocalPosition(local);
}

void Mover::OnTrigger(platform::physics::Collider2D& collider) {
    if (!Enabled() || !_moving || !_froozeOnGuyEnterTrigger) return;
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    Crowd::IGuyController* guy = pools ? pools->GetGuyForCollider(collider) : nullptr;
    if (!guy || guy->Faction() == Crowd::GuyFaction::Bad) return;
    _moving = false;
}
