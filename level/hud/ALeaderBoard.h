#pragma once
// The local leaderboard panel of the result screens, as the level's screens call it: the
// original game's bot leaderboard implements it. Show climbs the player's row from the score
// before the level to the score after; the two rectangles are where reward icons fly from (the
// gems counter, may be absent) and the troops counter.
#include "level/hud/ViewScript.h"

namespace platform::ui {
class RectTransform;
}

namespace Level::Hud {

class ALeaderBoard : public ViewScript {
public:
    using ViewScript::Show;
    virtual void Show(int fromScore, int toScore, platform::ui::RectTransform* coinsIcon,
                      platform::ui::RectTransform* guysIcon) = 0;
};

} // namespace Level::Hud
