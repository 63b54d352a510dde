#pragma once
// What a screen runs when it opens or closes. A transition animates the screen's rectangle and
// calls the completion once it is done; only then does the screen's state move on and the
// frame give UI input back. A transition stopped from outside (its tween killed, its routine
// stopped) completes at once, so the screen is never left opening or closing; the frame's
// block is also given back when the last copy of a completion is destroyed uncalled.
#include "platform/core/Component.h"

#include <functional>

namespace platform::ui {
class RectTransform;
}

namespace Corvane::UIFramework {

class UITransition : public platform::Component {
public:
    virtual void AnimateOpen(platform::ui::RectTransform& target,
                             std::function<void()> onTransitionCompleteCallback) = 0;
    virtual void AnimateClose(platform::ui::RectTransform& target,
                              std::function<void()> onTransitionCompleteCallback) = 0;
};

} // namespace Corvane::UIFramework
