#pragma once
// Single-touch input of the level run: the first touch, ignored when it begins in the screen
// margins, turned into down/moved/up events and pixel positions; quick long flicks are swipes
// that end the touch.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <functional>

namespace LudrekVantorel::Commons::Controls {

// The finger marker shown over the in-level screen when the creatives panel asks for it.
class IFingerMarker {
public:
    virtual ~IFingerMarker() = default;
    virtual void SetShown(bool shown) = 0;
    virtual void SetAnchoredPosition(platform::Vec2 position) = 0;
    // Pivot (0..1) and size of the canvas the marker lives on.
    virtual platform::Vec2 CanvasPivot() const = 0;
    virtual platform::Vec2 CanvasSize() const = 0;
};

class TouchManager : public platform::Component {
public:
    enum class SwipeDirection { Up = 0, Right = 1, Down = 2, Left = 3 };

    static TouchManager* instance;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    Qor::Event<> OnTouchDown;
    Qor::Event<> OnTouchUp;
    Qor::Event<> OnTouchMoved;
    Qor::Event<> OnTouch;

    platform::Vec2 FirstPixelPosition;
    platform::Vec2 CurrentPixelPosition;
    platform::Vec2 PreviousPixelPos;
    platform::Vec2 DeltaPixelPosition;

    // Editor data.
    float _topMargin = 0;
    float _bottomMargin = 0;
    float _rightMargin = 0;
    float _leftMargin = 0;
    float _minSwipeViewportLength = 0.2f;
    float _maxSwipeTime = 0.25f;
    IFingerMarker* finger = nullptr;
    // Whether the creatives panel's finger entry is on; off until that panel wires it.
    static std::function<bool()> fingerEntryOn;
    // Pixels to viewport (0..1 across the view); the whole screen by default.
    std::function<platform::Vec2(platform::Vec2)> pixelToViewport;

    // Margins as the editor keeps them: bottom beyond 1 - top pulls top down, likewise left/right.
    void ValidateMargins();
    SwipeDirection CalculateSwipeDirection(platform::Vec2 firstPixelCoord,
                                           platform::Vec2 lastPixelCoord) const;
    bool TouchIsTracked() const { return _touchIsValid; }

private:
    void TouchBegan(platform::Vec2 pixelPos);
    void TouchMoved(platform::Vec2 pixelPos);
    void TouchEnded(platform::Vec2 pixelPos);
    bool InsideInputBoundaries(platform::Vec2 screenPos) const;
    platform::Vec2 ToViewport(platform::Vec2 pixel) const;
    void FingerPos(platform::Vec2 pixelPos);

    float _firstTouchTime = 0;
    bool _touchIsValid = false;
    float _minSwipeLengthSquared = 0;
};

} // namespace LudrekVantorel::Commons::Controls
