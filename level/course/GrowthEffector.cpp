/*
 * Runs a growth gate: on waking it subscribes to its trigger and arms one of two behaviours, and
 * every accepted unit is then handed to that behaviour. A value reaches the behaviour only through
 * Init or ApplyShownValue, so writing `value` alone changes neither the labels nor the effect.
 * Random and hidden gates are settled by the first accepted unit, before the behaviour sees it.
 * When the behaviour reports that it acted, the gate may vibrate and Update plays a short colour
 * flash.
 */
#include "level/course/GrowthEffector.h"

#include "framework/util/QvRandom.h"
#include "framework/util/Trigger2DListener.h"
#include "level/course/CourseGateSupport.h"
#include "level/course/GrowthMultiplier.h"
#include "level/course/GrowthSubtractor.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>

AGrowthEffectorBehaviour* GrowthEffector::CurrentBehaviour() const {
    if (operation == GrowthOperation::Multiply) return multiplier.Get();
    return subtractor.Get();
}

// An empty result marks a gate that does not multiply. On a random gate the answer is the value of
// the current cycle step, so it can differ between two calls.
std::optional<float> GrowthEffector::MultiplyValue() const {
    if (operation != GrowthOperation::Multiply) return std::nullopt;
    return static_cast<float>(value);
}

// A player without a cohort sees the value. The cohort is asked for on each call, and OnTrigger
// clears `mysteryBox`, after which the gate counts as shown.
bool GrowthEffector::Hidden() const {
    if (!mysteryBox) return false;
    std::optional<std::string> cohort = Brindle::GetPlayerCohort();
    return cohort && *cohort == kMysteryCohort;
}

void GrowthEffector::Awake() {
    if (!trigger || !multiplier || !subtractor)
        platform::log::Errorf("GrowthEffector on '{}': missing its trigger, multiplier or subtractor",
                              GetObject().Path());
    // The width replaces the x scale instead of multiplying it, so running this twice gives the
    // same result; y and z stay as authored.
    for (auto& handle : scalables)
        if (platform::Object* object = handle.Get()) {
            platform::Transform& t = object->GetTransform();
            platform::Vec3 scale = t.LocalScale();
            scale.x = triggerAreaWidth;
            t.SetLocalScale(scale);
        }
    if (Trigger2DListener* listener = trigger.Get())
        _triggerToken = listener->Entered.Add([this](platform::physics::Collider2D& c) { OnTrigger(c); });
    // A random start lets gates that share the list show different values at the same moment.
    const int n = static_cast<int>(QvGameGlobals::randomGrowthValues.size());
    _randomIndex = n > 0 ? QvRandom::Range(0, n) : 0;
    if (random) RandomValue();
    // Needed even after RandomValue, which returns without arming anything when the list is empty.
    Init();
}

void GrowthEffector::OnDestroy() {
    // The subscribed lambda holds `this`, so it must not stay in a listener that outlives the
    // gate.
    if (Trigger2DListener* listener = trigger.Get()) listener->Entered.Remove(_triggerToken);
}

void GrowthEffector::Init() {
    AGrowthEffectorBehaviour* chosen = CurrentBehaviour();
    AGrowthEffectorBehaviour* other = operation == GrowthOperation::Multiply
                                          ? static_cast<AGrowthEffectorBehaviour*>(subtractor.Get())
                                          : static_cast<AGrowthEffectorBehaviour*>(multiplier.Get());
    // The behaviours sit on children of the gate; one on the gate itself is never switched off.
    if (other && &other->GetObject() != &GetObject()) other->GetObject().SetActive(false);
    if (!chosen) return;
    chosen->GetObject().SetActive(true);
    // A hidden mystery gate keeps the labels and colours its template shows.
    if (!Hidden()) chosen->Init(value);
    const GrowthEffectorTheme* theme = chosen->theme;
    // Looked up even for a hidden gate, because the flash needs its end colour as soon as the
    // first unit reveals the value.
    _sourceColor = theme ? theme->Get(operation, value) : platform::Color{};
    _destColor = {_sourceColor.r - 0.05f, _sourceColor.g - 0.05f, _sourceColor.b - 0.05f, _sourceColor.a};
}

void GrowthEffector::RandomValue() {
    const std::vector<int>& values = QvGameGlobals::randomGrowthValues;
    if (values.empty()) return;
    // The index only grows and the modulo wraps it: with three values, index 2 steps to 3 and
    // picks entry 0. The increment comes first, so the entry at the starting index is not the
    // first one shown.
    ++_randomIndex;
    value = values[static_cast<size_t>(_randomIndex) % values.size()];
    Init();
    Invoke(kRandomValueCall, QvGameGlobals::randomGrowthTime, [this] { RandomValue(); });
}

void GrowthEffector::ApplyShownValue() {
    if (AGrowthEffectorBehaviour* behaviour = CurrentBehaviour()) behaviour->Init(value);
}

void GrowthEffector::OnTrigger(platform::physics::Collider2D& collider) {
    Crowd::IGuyController* guy = CourseGates::GuyFor(collider);
    // Units already falling into a hole are ignored, so they neither settle a random gate nor use
    // up a subtractor's count.
    if (!guy || guy->Faction() == Crowd::GuyFaction::Bad || guy->InHole()) return;
    if (random) {
        // Freezes the cycle on the value now showing. The pending call must be cancelled too, or
        // the next step would change the value and re-arm the behaviour under the crowd.
        ApplyShownValue();
        random = false;
        CancelInvoke(kRandomValueCall);
    }
    // The hidden gate's behaviour has not been given its value yet, so this must precede
    // OnGuyInteraction. Clearing the flag makes it happen once; repeating it would reset the
    // subtractor's count and the multiplier's list of handled units.
    if (mysteryBox && Hidden()) {
        ApplyShownValue();
        mysteryBox = false;
    }
    AGrowthEffectorBehaviour* behaviour = CurrentBehaviour();
    if (!behaviour || !behaviour->OnGuyInteraction(*guy)) return;
    const bool subtract = behaviour == static_cast<AGrowthEffectorBehaviour*>(subtractor.Get());
    // Only a subtracting gate can be silenced by the setting; a multiplying gate vibrates whenever
    // the hook is set.
    if (!(subtract && !QvGameGlobals::negativeGrowthHaptic))
        if (auto& vibrate = CourseGateHooks::Get().vibrateMedium) vibrate();
    _flashBackground = true;
    _startFlashTime = GetEngine().GetTime().TimeSinceStart();
}

void GrowthEffector::Update() {
    if (!_flashBackground) return;
    // The flash starts at white and fades towards a shade 0.05 darker than the source: for a red
    // of 0.8, halfway through (0.05 s) it is between 1 and 0.75, at 0.875. The step at or past 0.1
    // s writes the exact source colour and stops.
    const float t =
        static_cast<float>((GetEngine().GetTime().TimeSinceStart() - _startFlashTime) / kFlashDuration);
    platform::Color color = _sourceColor;
    if (t >= 1) {
        _flashBackground = false;
    } else {
        color = platform::Color::Lerp(platform::Color{1, 1, 1, 1}, _destColor, std::clamp(t, 0.0f, 1.0f));
    }
    if (platform::render::MeshRenderer* background = backgroundSprite.Get())
        background->UniqueMaterial().SetColor(platform::render::Material::kColor, color);
}
