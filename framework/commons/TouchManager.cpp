/*
 * Polls the first touch once a frame and routes it by phase to a begin, move or end step. The
 * begin step decides whether the touch counts, and the other two do nothing unless it did.
 * Positions are stored in pixels, while margins and swipe lengths are compared in viewport units,
 * so the limits do not depend on resolution. Each step updates the public positions before it
 * raises its event, so handlers can read them.
 */
#include "framework/commons/TouchManager.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <cmath>

namespace LudrekVantorel::Commons::Controls {

TouchManager* TouchManager::instance = nullptr;
std::function<bool()> TouchManager::fingerEntryOn;

void TouchManager::Awake() {
    instance = this;
    // Squared once so that swipes can be compared without a root: 0.2 becomes 0.04, which a move
    // of 0.3 across the view (0.09) passes. A later change to the length field has no effect until
    // this runs again.
    _minSwipeLengthSquared = _minSwipeViewportLength * _minSwipeViewportLength;
}

void TouchManager::OnDestroy() {
    // A newer manager may have taken the slot, and destroying the older one must not clear it.
    if (instance == this) instance = nullptr;
}

void TouchManager::ValidateMargins() {
    // For example, bottom 0.7 with top 0.5 leaves top at 0.3, so the two margins meet but do not
    // cross.
    if (_bottomMargin > 1 - _topMargin) _topMargin = 1 - _bottomMargin;
    if (_leftMargin > 1 - _rightMargin) _rightMargin = 1 - _leftMargin;
}

platform::Vec2 TouchManager::ToViewport(platform::Vec2 pixel) const {
    if (pixelToViewport) return pixelToViewport(pixel);
    const auto& input = GetEngine().Service<platform::input::Input>();
    return {pixel.x / static_cast<float>(input.ScreenWidth()),
            pixel.y / static_cast<float>(input.ScreenHeight())};
}

bool TouchManager::InsideInputBoundaries(platform::Vec2 screenPos) const {
    platform::Vec2 v = ToViewport(screenPos);
    // The edges count as inside: bottom 0.1 and top 0.2 accept y from 0.1 to 0.8.
    return _bottomMargin <= v.y && v.y <= 1 - _topMargin && _leftMargin <= v.x && v.x <= 1 - _rightMargin;
}

void TouchManager::Update() {
    auto& input = GetEngine().Service<platform::input::Input>();
    if (input.TouchCount() == 0) return;
    platform::input::Touch touch = input.GetTouch(0);
    using platform::input::TouchPhase;
    switch (touch.phase) {
    case TouchPhase::Ended:
        TouchEnded(touch.position);
        break;
    case TouchPhase::Moved:
        TouchMoved(touch.position);
        break;
    case TouchPhase::Began:
        TouchBegan(touch.position);
        break;
    default:
        break;
    }
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) OnTouch.Raise();
}

void TouchManager::TouchBegan(platform::Vec2 pixelPos) {
    // Cleared before the margin test, so that a touch starting in the margins cannot inherit the
    // tracking of the one before it.
    _touchIsValid = false;
    if (!InsideInputBoundaries(pixelPos)) return;
    PreviousPixelPos = CurrentPixelPosition = FirstPixelPosition = pixelPos;
    _touchIsValid = true;
    _firstTouchTime = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    // The start has no movement yet; without this, handlers would see the last delta of the
    // previous touch.
    DeltaPixelPosition = {};
    if (finger && fingerEntryOn && fingerEntryOn()) {
        finger->SetShown(true);
        FingerPos(pixelPos);
    }
    OnTouchDown.Raise();
}

void TouchManager::TouchMoved(platform::Vec2 pixelPos) {
    if (!_touchIsValid) return;
    if (!InsideInputBoundaries(pixelPos)) {
        // Leaving the allowed area ends the touch at its last position inside, not at the one
        // outside.
        TouchEnded(CurrentPixelPosition);
        return;
    }
    CurrentPixelPosition = pixelPos;
    // The delta must be taken before the previous position is overwritten, or it would always be
    // zero.
    DeltaPixelPosition = pixelPos - PreviousPixelPos;
    PreviousPixelPos = pixelPos;
    FingerPos(pixelPos);
    OnTouchMoved.Raise();
}

void TouchManager::TouchEnded(platform::Vec2 pixelPos) {
    if (!_touchIsValid) return;
    CurrentPixelPosition = pixelPos;
    if (finger) finger->SetShown(false);
    OnTouchUp.Raise();
    float held = static_cast<float>(GetEngine().GetTime().TimeSinceStart()) - _firstTouchTime;
    platform::Vec2 d = ToViewport(CurrentPixelPosition) - ToViewport(FirstPixelPosition);
    if (held <= _maxSwipeTime && d.SqrLength() >= _minSwipeLengthSquared) _touchIsValid = false;
}

void TouchManager::FingerPos(platform::Vec2 pixelPos) {
    if (!finger) return;
    const auto& input = GetEngine().Service<platform::input::Input>();
    platform::Vec2 pivot = finger->CanvasPivot(), size = finger->CanvasSize();
    // Measures from the canvas pivot: on a screen 1000 wide, x = 750 with pivot 0.5 and canvas
    // width 800 gives 200.
    finger->SetAnchoredPosition({(pixelPos.x / static_cast<float>(input.ScreenWidth()) - pivot.x) * size.x,
                                 (pixelPos.y / static_cast<float>(input.ScreenHeight()) - pivot.y) * size.y});
}

TouchManager::SwipeDirection TouchManager::CalculateSwipeDirection(platform::Vec2 first,
                                                                   platform::Vec2 last) const {
    platform::Vec2 d = ToViewport(last) - ToViewport(first);
    // The longer axis wins: (-0.3, 0.1) is Left. Equal lengths count as vertical, and no movement
    // at all gives Down.
    if (std::abs(d.x) > std::abs(d.y)) return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

} // namespace LudrekVantorel::Commons::Controls
