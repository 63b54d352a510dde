#pragma once
// The line the crowd camera follows up the track: the front own unit, drawn back toward the
// rear of a spread crowd once the player has dug, and held below every unconquered battle zone
// and the level's end marker. Pure, so the rules are tested as a table.
#include <limits>
#include <optional>
#include <span>

namespace Crowd {

struct ZoneCap {
    float y = 0;
    bool conquered = false;
    // A zone entry that has no zone (destroyed): no cap, and it counts as not conquered.
    bool present = true;
};

struct LineRules {
    bool hasDug = false;
    bool finalBattleStarted = false;
    float battleZoneYOffset = -3;
    float finalBattleZoneYOffset = -5;
    // The followed spread of a crowd.
    static constexpr float kMaxSpread = 11;
    // Units this far below the start do not count as the rear of the crowd.
    static constexpr float kRearFloor = -2;
};

struct LineResult {
    // -infinity when there is no own unit.
    float line = -std::numeric_limits<float>::infinity();
    float lowest = std::numeric_limits<float>::infinity();
    // Index of the front unit in the input, or -1.
    int front = -1;
};

LineResult FollowedLine(std::span<const float> unitYs, std::span<const ZoneCap> zones,
                        std::optional<float> endMarkerY, const LineRules& rules);

} // namespace Crowd
