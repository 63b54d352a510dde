#pragma once
// The revive offer at a loss as the run loop sees it: the original game's revive screen
// implements it. `alreadyUse` holds once the offer was taken or ran out in this level; the run
// loop clears it at every level set-up.
#include "level/hud/ViewScript.h"

namespace Level::Hud {

class AReviveOffer : public ViewScript {
public:
    bool alreadyUse = false;
};

} // namespace Level::Hud
