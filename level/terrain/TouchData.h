#pragma once
// The digging state of one finger, kept for the scene's life by touch index.
#include "level/terrain/ClipShapes.h"
#include "level/terrain/TouchLineOverlapCheck.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

#include <vector>

namespace Delvo {

struct TouchData {
    // The finger's circle (new touch) or stroke outline (moved touch), at the clip shapes' scale.
    std::vector<ClipPoint> vertices;
    // Relative to the clippable terrain's position.
    platform::Vec2 currentTouchPoint;
    platform::Vec2 previousTouchPoint;
    platform::Vec2 firstTouchPoint;
    platform::input::TouchPhase currentTouchPhase = platform::input::TouchPhase::Ended;
    TouchLineOverlapCheck touchLine;
    // The world point where this finger's last cut ended.
    platform::Vec2 fromPos;
};

} // namespace Delvo
