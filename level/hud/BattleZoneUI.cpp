/*
 * Displays a battle zone's remaining enemies and replays a scale pop when their number changes.
 * Awake fills in missing objects, stores the two scales and looks for a zone if none was set. The
 * zone's init event resets the display, and Update polls the count after that. The last count seen
 * and the age of the pop are the state that links these steps.
 */
#include "level/hud/BattleZoneUI.h"

#include "framework/commons/Interpolate.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "shell/flow/CrowdContracts.h"

namespace Level::Hud {

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;

void BattleZoneUI::Awake() {
    if (!_counter.Get()) {
        platform::ui::Text* label = _remaining.Get();
        _counter = label && label->GetObject().Parent() ? label->GetObject().Parent()
                                                        : GetEngine().CreateObject("Counter", &GetObject());
    }
    if (!_zoneCleared.Get()) {
        _zoneCleared = GetEngine().CreateObject("ZoneCleared", &GetObject());
        _zoneCleared.Get()->SetActive(false);
    }
    // The scale found here is the rest size. With an own scale of (1, 1, 1) and the default
    // maximum, the pop starts at (1.5, 1.5, 1); z stays unchanged.
    const platform::Vec3 own = GetTransform().LocalScale();
    _startAnimation = {_animationMaxScale, _animationMaxScale, own.z};
    _targetAnimation = own;
    if (!_battleZone) SetBattleZone(GetObject().GetComponentInParent<Crowd::IBattleZone>());
}

// A zone that is not a component has no handle to test and is returned as is, so it must outlive
// this label or be replaced through SetBattleZone first.
Crowd::IBattleZone* BattleZoneUI::Zone() const {
    // A zone that is a component may go first when the level is cleared.
    if (m_ZoneIsComponent && !m_ZoneComponent.Get()) return nullptr;
    return _battleZone;
}

void BattleZoneUI::SetBattleZone(Crowd::IBattleZone* zone) {
    // Goes through Zone() so that a component zone already destroyed is not touched. The old
    // subscription must go before the pointer is replaced, or the token would be removed from the
    // wrong zone.
    if (Crowd::IBattleZone* old = Zone()) old->OnInit().Remove(m_InitToken);
    m_InitToken = 0;
    _battleZone = zone;
    auto* component = dynamic_cast<platform::Component*>(zone);
    m_ZoneIsComponent = component != nullptr;
    m_ZoneComponent = component;
    if (_battleZone) m_InitToken = _battleZone->OnInit().Add([this] { OnInit(); });
}

void BattleZoneUI::OnDestroy() {
    // The init callback captures this object, so it has to be unsubscribed before the object goes.
    SetBattleZone(nullptr);
}

bool BattleZoneUI::CounterShown() const {
    const platform::Object* o = _counter.Get();
    return o && o->ActiveSelf();
}

bool BattleZoneUI::ClearedShown() const {
    const platform::Object* o = _zoneCleared.Get();
    return o && o->ActiveSelf();
}

void BattleZoneUI::SetText(int value) {
    m_Text = std::to_string(value);
    if (platform::ui::Text* label = _remaining.Get()) label->SetText(m_Text);
}

void BattleZoneUI::OnInit() {
    if (platform::Object* o = _counter.Get()) o->SetActive(true);
    if (platform::Object* o = _zoneCleared.Get()) o->SetActive(false);
    Crowd::IBattleZone* zone = Zone();
    _previousRemaining = zone ? zone->RemainingBadGuys() : 0;
    SetText(_previousRemaining);
}

void BattleZoneUI::Update() {
    _timePassed += GetEngine().GetTime().DeltaTime();
    Crowd::IBattleZone* zone = Zone();
    if (zone && zone->RemainingBadGuys() != _previousRemaining) {
        _previousRemaining = zone->RemainingBadGuys();
        // Going from 3 to 2 rewrites the label. Going from 1 to 0 only swaps counter and sign, and
        // the stored text stays "1".
        if (_previousRemaining > 0) {
            SetText(_previousRemaining);
        } else {
            if (platform::Object* o = _counter.Get()) o->SetActive(false);
            if (platform::Object* o = _zoneCleared.Get()) o->SetActive(true);
        }
        // Restarts the pop. The timer also begins at 0, so the label pops when it first appears.
        _timePassed = 0;
    }
    GetTransform().SetLocalScale(Interpolate::Between(_startAnimation, _targetAnimation)
                                     .In(_animSeconds)
                                     .WithEase(Ease::EaseOutBounce)
                                     .At(_timePassed, false));
}

} // namespace Level::Hud
