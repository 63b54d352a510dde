#pragma once
// The transitions that tween one property of the screen on unscaled time, so that they play
// while the game's time scale is 0: local scale, anchored position (a slide) and canvas-group
// alpha. Each first kills whatever still tweens its target. A transition's tween that is killed
// (by a new run on the same target, or by anything else) ends the transition at its end value
// and completes it, so the screen is never left opening or closing.
#include "framework/ui/UITransition.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace Corvane::UIFramework {

class SimpleScaleTransition final : public UITransition {
public:
    float openDuration = 0.25f;
    platform::tween::Ease openEase = platform::tween::Ease::OutBack;
    float closeDuration = 0.15f;
    platform::tween::Ease closeEase = platform::tween::Ease::InBack;

    // From scale 0 to 1, and from 1 to 0; the screen deactivates itself after a close.
    void AnimateOpen(platform::ui::RectTransform& target,
                     std::function<void()> onTransitionCompleteCallback) override;
    void AnimateClose(platform::ui::RectTransform& target,
                      std::function<void()> onTransitionCompleteCallback) override;
};

class ScreenSlideTransition final : public UITransition {
public:
    enum class Direction : uint8_t { Left = 1, Right = 2, Top = 3, Bottom = 4 };

    Direction openDirection = Direction::Left;
    platform::tween::Ease openEase = platform::tween::Ease::Linear;
    float openDuration = 0.25f;
    Direction closeDirection = Direction::Left;
    platform::tween::Ease closeEase = platform::tween::Ease::Linear;
    float closeDuration = 0.25f;

    // Open enters from the direction's side to the screen's place; close leaves towards it and
    // then puts the screen back at its place, so the next open ends there again.
    void AnimateOpen(platform::ui::RectTransform& target,
                     std::function<void()> onTransitionCompleteCallback) override;
    void AnimateClose(platform::ui::RectTransform& target,
                      std::function<void()> onTransitionCompleteCallback) override;

    // One of the target's own widths or heights towards the direction; (0, 0) for other values.
    static platform::Vec2 Offset(const platform::ui::RectTransform& target, Direction direction);
};

class SimpleFadeTransition final : public UITransition {
public:
    float openDuration = 0.15f;
    platform::tween::Ease openEase = platform::tween::Ease::OutSine;
    float closeDuration = 0.15f;
    platform::tween::Ease closeEase = platform::tween::Ease::InSine;

    // Alpha of the target's canvas group 0 to 1 and 1 to 0; without a group, complete at once.
    void AnimateOpen(platform::ui::RectTransform& target,
                     std::function<void()> onTransitionCompleteCallback) override;
    void AnimateClose(platform::ui::RectTransform& target,
                      std::function<void()> onTransitionCompleteCallback) override;
};

} // namespace Corvane::UIFramework
