#pragma once
// The bonus multiplier wheel as its host screens call it: the original game's bonus wheel
// implements it. The level-completed screen shows it with no callback and hands the multiplier
// to its own "Multiplier" video; a newer-meta host passes a callback that receives it.
#include "platform/core/Component.h"

#include <functional>

namespace platform {
class Object;
}

namespace Level::Hud {

class ABonusWheel : public platform::Component {
public:
    // Arms and shows the wheel; `onRvButtonTapped` may be empty.
    virtual void Show(std::function<void(float)> onRvButtonTapped) = 0;
    virtual void Hide() = 0;
    // The no-thanks control (self-play declines with it).
    virtual void CancelButtonTapped() = 0;
    virtual bool IsShown() const = 0;
    // The video button, whose rewarded-video entry the host's request goes through; may be none.
    virtual const platform::Object* VideoButton() const = 0;
};

} // namespace Level::Hud
