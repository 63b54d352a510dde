/*
 * Takes one from the count for each entering unit, kills that unit and starts a scale pulse that
 * Update plays. SetValue keeps the count and the label together, while _startValue remembers the
 * armed count as the base for flattening.
 */
#include "level/course/GrowthSubtractor.h"

#include "framework/commons/Interpolate.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>

using LudrekVantorel::Commons::Interpolation::Interpolate;
using LudrekVantorel::Commons::Interpolation::LoopMode;

void GrowthSubtractor::ShowToggleable(bool shown) {
    for (auto& handle : toggleable)
        if (platform::Object* object = handle.Get()) object->SetActive(shown);
}

void GrowthSubtractor::OnInit() {
    ShowToggleable(true);
    // Relies on the base Init having stored the value before it calls OnInit.
    _startValue = _value;
    _startScale = {1, 1, QvGameGlobals::shrinkGrowthSize};
    GetTransform().SetLocalScale(_startScale);
    if (theme) TintBackgrounds(theme->Get(GrowthOperation::Subtract, _value));
}

bool GrowthSubtractor::OnGuyInteraction(Crowd::IGuyController& guy) {
    // The count is what the label shows: the last unit it may take is the one that brings it
    // to 0.
    if (_value <= 0) {
        // A gate armed with 0 gets here on its first unit, with its parts still showing. Returning
        // false keeps the effector from flashing or vibrating.
        ShowToggleable(false);
        return false;
    }
    SetValue(_value - 1);
    if (_value == 0) ShowToggleable(false);
    // A kill during a running pulse does not restart it, so a dense crowd cannot hold the gate at
    // the start of its swing.
    if (!_animating) {
        _animating = true;
        _animationTime = 0;
    }
    guy.Die(true, false);
    return true;
}

void GrowthSubtractor::Update() {
    if (!_animating) return;
    _animationTime += GetEngine().GetTime().DeltaTime();
    // One pulse is a swing out and a swing back, 0.1 s at the default duration.
    if (_animationTime > 2 * duration) {
        _animating = false;
        return;
    }
    if (QvGameGlobals::shrinkGrowth && _startValue > 0) {
        // Never flatter than one unit's worth: a zero depth scale would make the gate's
        // transform singular.
        const int left = std::max(_value, 1);
        // Depth follows the share of the count left: armed with 10 and 4 left, it is 0.4 of
        // shrinkGrowthSize.
        _startScale.z =
            QvGameGlobals::shrinkGrowthSize * static_cast<float>(left) / static_cast<float>(_startValue);
    }
    _endScale = _startScale + platform::Vec3{0.15f, 0, 0.15f};
    GetTransform().SetLocalScale(Interpolate::Between(_startScale, _endScale)
                                     .In(duration)
                                     .WithExtraLoops(1, LoopMode::Reverse)
                                     .At(_animationTime, false));
}
