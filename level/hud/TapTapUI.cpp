/*
 * Runs a tap meter whose level taps raise and time lowers. The watched zone's init event resets
 * and hides it; its battle-init event shows it and subscribes to touches, and each touch adds to
 * the level and raises a static event. Update drains the level, clamps it to 0..1, paints the bar
 * and animates the hand, until the zone is conquered, which hides the window and drops the touch
 * subscription. Listener tokens are kept so that an old subscription is removed before a new one
 * is made.
 */
#include "level/hud/TapTapUI.h"

#include "framework/commons/TouchManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "shell/flow/CrowdContracts.h"

#include <cmath>

namespace Level::Hud {

using LudrekVantorel::Commons::Controls::TouchManager;

Qor::Event<float>& TapTapUI::OnDamageIncreased() {
    static Qor::Event<float> event;
    return event;
}

platform::Color TapTapUI::ColorFor(float level, platform::Color low, platform::Color medium,
                                   platform::Color high) {
    // Both bounds belong to the lower band: 0.33 is still low, 0.66 still medium, 0.7 high.
    if (level <= kMediumFrom) return low;
    if (level <= kHighFrom) return medium;
    return high;
}

void TapTapUI::Awake() {
    if (!_window.Get()) _window = GetEngine().CreateObject("Window", &GetObject());
    if (!_handContainer.Get()) _handContainer = GetEngine().CreateObject("Hand", _window.Get());
    // Read before the first pulse, since Update adds its pulse to this scale.
    _baseHandScale = _handContainer.Get()->GetTransform().LocalScale();
    // A zone set before Awake is kept; otherwise the nearest one among the parents is taken.
    if (!_finalBattleZone) SetFinalBattleZone(GetObject().GetComponentInParent<Crowd::IBattleZone>());
}

void TapTapUI::OnDestroy() {
    ListenToTouch(false);
    SetFinalBattleZone(nullptr);
}

Crowd::IBattleZone* TapTapUI::Zone() const {
    // Once a component zone's handle no longer resolves, the raw pointer must not be touched. A
    // zone that is no component has no such check and must outlive its use here.
    if (m_ZoneIsComponent && !m_ZoneComponent.Get()) return nullptr;
    return _finalBattleZone;
}

void TapTapUI::SetFinalBattleZone(Crowd::IBattleZone* zone) {
    if (Crowd::IBattleZone* old = Zone()) {
        old->OnInit().Remove(m_InitToken);
        old->OnBattleInit().Remove(m_BattleToken);
    }
    m_InitToken = m_BattleToken = 0;
    _finalBattleZone = zone;
    auto* component = dynamic_cast<platform::Component*>(zone);
    m_ZoneIsComponent = component != nullptr;
    m_ZoneComponent = component;
    if (!zone) return;
    m_InitToken = zone->OnInit().Add([this] { OnInit(); });
    m_BattleToken = zone->OnBattleInit().Add([this] { OnBattleInit(); });
}

void TapTapUI::ListenToTouch(bool listen) {
    // Removing first keeps a repeated battle init from counting each touch twice.
    if (TouchManager* input = m_Input.Get()) input->OnTouchDown.Remove(m_TouchToken);
    m_TouchToken = 0;
    m_Input = {};
    if (!listen || !TouchManager::instance) return;
    m_Input = TouchManager::instance;
    m_TouchToken = TouchManager::instance->OnTouchDown.Add([this] { OnTouchDown(); });
}

bool TapTapUI::WindowShown() const {
    const platform::Object* o = _window.Get();
    return o && o->ActiveSelf();
}

bool TapTapUI::HandShown() const {
    const platform::Object* o = _handContainer.Get();
    return o && o->ActiveSelf();
}

void TapTapUI::OnInit() {
    ListenToTouch(false);
    _tapCount = 0;
    m_Fill = 0;
    if (platform::ui::Image* fill = _fill.Get()) fill->SetFillAmount(0);
    if (platform::Object* o = _window.Get()) o->SetActive(false);
}

void TapTapUI::OnBattleInit() {
    ListenToTouch(true);
    _damagePercentage = 0;
    if (platform::Object* o = _window.Get()) o->SetActive(true);
    if (platform::Object* o = _handContainer.Get()) o->SetActive(true);
}

void TapTapUI::OnTouchDown() {
    if (!WindowShown()) return;
    ++_tapCount;
    _damagePercentage += _tapPercentage;
    // Raised before Update drains and clamps, so a tap at a full bar reports 1.1 with the default
    // step.
    OnDamageIncreased().Raise(_damagePercentage);
}

void TapTapUI::Update() {
    Crowd::IBattleZone* zone = Zone();
    if (zone && zone->Conquered()) {
        if (platform::Object* o = _window.Get()) o->SetActive(false);
        ListenToTouch(false);
        return;
    }
    const platform::Time& time = GetEngine().GetTime();
    // With the defaults one tap's 0.1 drains in 0.2 s, so about five taps a second hold the level.
    _damagePercentage -= _damageDescreaseSpeed * time.DeltaTime();
    if (_damagePercentage < 0) {
        _damagePercentage = 0;
        m_Color = _low;
    } else if (_damagePercentage > 1) {
        _damagePercentage = 1;
        m_Color = _high;
    } else {
        m_Color = ColorFor(_damagePercentage, _low, _medium, _high);
    }
    m_Fill = _damagePercentage;
    if (platform::ui::Image* fill = _fill.Get()) {
        fill->SetColor(m_Color);
        fill->SetFillAmount(m_Fill);
    }
    platform::Object* hand = _handContainer.Get();
    if (!hand) return;
    // With the default of 3 the fourth tap hides the hand.
    if (_tapCount > _hideAfterTaps) {
        hand->SetActive(false);
        return;
    }
    // Added to the stored base scale, not the current one, so the pulse cannot accumulate: a base
    // of 1 swings between 0.9 and 1.1.
    const float pulse = _handScaleOffset * std::sin(static_cast<float>(time.TimeSinceStart()) * _tapAnimFreq);
    hand->GetTransform().SetLocalScale(_baseHandScale + platform::Vec3{pulse, pulse, pulse});
}

} // namespace Level::Hud
