/*
 * Turns one crossing of a band into an end reward and a colour flash. Awake prepares the label for
 * the player's cohort and subscribes OnTrigger to the band's sensor. OnTrigger hands a multiplier
 * or a fixed reward to the CoinManager and sets _unlocked, which both blocks further crossings and
 * lets Update run the flash. Init arms the band again for the next build. A band with an invalid
 * value still shows its label but ignores crossings.
 */
#include "level/course/CoinMultiplier.h"

#include "framework/util/Trigger2DListener.h"
#include "level/course/CoinManager.h"
#include "level/course/CourseGateSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Format.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>
#include <cmath>

// The steps are uneven, so they are listed rather than computed. A value outside 1 to 5 gives back
// the fallback, which for NewBalancingReplacement is the factor the band already had.
float CoinMultiplier::NewBalancingFactor(int multiplier, float fallback) {
    switch (multiplier) {
    case 1:
        return 1.0f;
    case 2:
        return 1.5f;
    case 3:
        return 2.0f;
    case 4:
        return 3.0f;
    case 5:
        return 4.0f;
    default:
        return fallback;
    }
}

// With factor 1.5 and an end reward of 25 the product 37.5 becomes 37. The factor is filled in by
// NewBalancingReplacement, so that has to run first.
int CoinMultiplier::NewBalancingReward() const {
    return static_cast<int>(
        std::floor(newBalancingMultiplyer *
                   static_cast<float>(QvGameGlobals::GetNewBalancingEndReward(QvPlayerData::level() + 1))));
}

void CoinMultiplier::Awake() {
    if (!ValidMultiplier(_multiplier)) {
        _refused = true;
        platform::log::Errorf("CoinMultiplier on '{}': _multiplier {} is outside {}..{}; the band is ignored",
                              GetObject().Path(), _multiplier, kMinMultiplier, kMaxMultiplier);
    }
    // This comes before the cohort's replacement, which overwrites "x3" with the reward itself.
    SetMultiplierText();
    if (!QvCohorts::IsCounter187()) NewBalancingReplacement();
    if (!_trigger) _trigger = GetComponent<Trigger2DListener>();
    if (Trigger2DListener* trigger = _trigger.Get()) {
        // _trigger is public and may be pointed elsewhere later, so the listener that really holds
        // the token is remembered for OnDestroy.
        _subscribedTo = trigger;
        trigger->Entered.Remove(_token);
        _token = trigger->Entered.Add([this](platform::physics::Collider2D& c) { OnTrigger(c); });
    } else {
        platform::log::Errorf("CoinMultiplier on '{}': no Trigger2DListener for its band",
                              GetObject().Path());
    }
}

void CoinMultiplier::OnDestroy() {
    if (Trigger2DListener* trigger = _subscribedTo.Get()) trigger->Entered.Remove(_token);
    _subscribedTo.Reset();
}

void CoinMultiplier::SetMultiplierText() {
    if (platform::ui::Text* label = _multiplierUI.Get()) label->SetText(platform::Format("x{}", _multiplier));
}

void CoinMultiplier::NewBalancingReplacement() {
    if (platform::ui::Text* label = _multiplierUI.Get()) {
        platform::Transform& t = label->GetTransform();
        platform::Vec3 local = t.LocalPosition();
        // Mirrors the label to the other side to match the swapped gem icons. A second call would
        // move it back, so this is meant to run once per object.
        local.x = -local.x;
        t.SetLocalPosition(local);
    }
    if (platform::Object* left = LeftGem.Get()) left->SetActive(false);
    if (platform::Object* right = RightGem.Get()) right->SetActive(true);
    newBalancingMultiplyer = NewBalancingFactor(_multiplier, newBalancingMultiplyer);
    if (platform::ui::Text* label = _multiplierUI.Get())
        label->SetText(platform::Format("{}", NewBalancingReward()));
}

void CoinMultiplier::Init() {
    _unlocked = false;
    _timePassed = 0;
    SetBackground(_lockedColor);
}

void CoinMultiplier::SetBackground(platform::Color color) {
    for (const auto& handle : _background2)
        if (platform::render::MeshRenderer* r = handle.Get()) r->UniqueMaterial().SetColor("_Color", color);
    for (const auto& handle : coloredStepList)
        if (platform::render::MeshRenderer* r = handle.Get()) r->UniqueMaterial().SetColor("_Color", color);
}

void CoinMultiplier::SetColoredStepList(
    platform::Color sourceColor,
    std::span<const platform::Handle<platform::render::MeshRenderer>> renderers) {
    coloredStepList.assign(renderers.begin(), renderers.end());
    // Both ends get the same colour, so the steps return to their own look after the flash.
    _lockedColor = _unlockedColor = sourceColor;
    SetBackground(sourceColor);
    _flashSpeed = 16;
    staircase = true;
    // At speed 16 the flash peaks about every 0.2 s, which gives six peaks within 1.1 s. At speed
    // 8 the peaks are about 0.4 s apart and the duration stays as configured.
    if (QvGameGlobals::colorCycleStaircase)
        _flashSpeed = 8;
    else
        _toUnlockedSeconds = 1.1f;
}

void CoinMultiplier::OnTrigger(platform::physics::Collider2D&) {
    if (_unlocked || _refused) return;
    // The value is assigned, not accumulated: crossing x2 and then x3 leaves 3, not 6. In the
    // other cohorts the reward likewise replaces the coins collected so far.
    if (CoinManager* coins = CoinManager::Instance()) {
        if (QvCohorts::IsCounter187())
            coins->multiplier = static_cast<float>(std::max(_multiplier, 1));
        else
            coins->SetCollectedCoins(NewBalancingReward());
    }
    if (auto& vibrate = CourseGateHooks::Get().vibrateMedium) vibrate();
    if (platform::audio::AudioSource* sound = audioSource.Get(); sound && AudioSwitches::Get().SoundOn())
        sound->Play();
    // Set even when there is no CoinManager, so the band still flashes and reacts only once.
    _unlocked = true;
}

void CoinMultiplier::Update() {
    if (!_unlocked) return;
    platform::Color color = _unlockedColor;
    // The first frame has time 0, so k is 0 and the flash starts from the locked colour. Once the
    // time is up the unlocked colour is written on each frame; a duration of 0 skips the flash.
    if (_timePassed < _toUnlockedSeconds) {
        const float k = std::min(std::abs(std::sin(_timePassed * _flashSpeed)), 1.0f);
        color = platform::Color::Lerp(_lockedColor, flashLightColor, k);
    }
    SetBackground(color);
    _timePassed += GetEngine().GetTime().DeltaTime();
}
