#pragma once
// One standing place on a floor of the end pyramid. A unit that reaches a place tagged
// "PyramidTop" leaves it again (LeaveTarget) and stands on the floor.
#include "platform/core/Component.h"

#include <string_view>

namespace Crowd {
class IGuyController;
}

class PyramidTargetScript final : public platform::Component {
public:
    static constexpr std::string_view kTopTag = "PyramidTop";

    // Its order under its floor.
    int index = 0;
    bool taken = false;

    void RunToTarget(Crowd::IGuyController& guy);
    void LeaveTarget(Crowd::IGuyController& guy);
};
