#pragma once
// The per-run record shared by the flow states and the level end, and the level world's root.
#include "platform/core/Component.h"

namespace Game {

struct GameInfo {
    int RemainingUnitCount = 0; // the surviving units of the last won level
    int StarsEarned = 0;        // stars of the last level in the newer meta
};

// At the root of the level world: switching its object switches the whole world.
class GameManager final : public platform::Component {
public:
    void Open();
    void Close();
};

} // namespace Game
