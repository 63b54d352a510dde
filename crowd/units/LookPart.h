#pragma once
// A part of a unit's look that follows the unit wearing it: its animation clock, its resets.
// Looks are pooled and go from unit to unit, so each time a look is put on or taken off its
// parts look again for the unit above them.
#include "platform/core/Component.h"

namespace Crowd {

class LookPart : public platform::Component {
public:
    // Lets go of the unit followed so far and takes up the one now among the ancestors, if any.
    virtual void Rebind() = 0;
    // A tick of the wearer's animation clock (time t on that clock), for parts that joined it.
    virtual void OnClock(float /*t*/) {}
};

} // namespace Crowd
