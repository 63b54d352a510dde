#pragma once
// What a screen runs when it opens or closes. A transition animates the screen's rectangle and
// calls the completion once it is done; only then does the screen's state move on and the
// frame give UI input back. A transition that gives up (killed, its object destroyed) must let
// go of the completion without calling it: the frame's interaction block is released when the
// last copy of the completion is destroyed, so input never stays off for good.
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
