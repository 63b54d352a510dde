/*
 * Checks FollowedLine, which turns unit heights, zones, an optional end marker and a few rules
 * into the line the camera follows. The first test runs a table of cases, each with fresh rules,
 * and compares only the line. The second covers empty input and the index of the front unit.
 * Nothing is kept between calls, so rows can be added or reordered freely.
 */
#include "crowd/camera/FollowLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using Crowd::FollowedLine;
using Crowd::LineRules;
using Crowd::ZoneCap;

TEST(FollowLine, TheLineFollowsTheFrontAndIsHeldBelowZonesAndTheMarker) {
    struct Case {
        const char* what;
        std::vector<float> ys;
        std::vector<ZoneCap> zones;
        std::optional<float> marker;
        bool dug, finalStarted;
        float line;
    };
    // Worked rows: units at 0 and 20 spread over more than 11, so the rear counts as 9 and the
    // mean is 14.5. In the final battle 12 is 0.8 of the front 14 plus 0.2 of the rear 4. With
    // units at -5 and 10 only the 10 counts, as both front and rear.
    const Case cases[] = {
        {"front unit alone before the first dig", {2, 9, 5}, {}, {}, false, false, 9},
        {"below an unconquered mid zone by 3", {2, 30}, {{20, false}, {60, false}}, {}, false, false, 17},
        {"below the final zone by 5", {2, 30}, {{20, true}, {30, false}}, {}, false, false, 25},
        {"conquered zones do not hold", {2, 30}, {{20, true}, {31, true}}, {}, false, false, 30},
        {"at the end marker", {2, 30}, {}, 26.0f, false, false, 26},
        {"after a dig: the mean of front and rear", {4, 10}, {{60, false}}, {}, true, false, 7},
        {"a spread over 11 is cut to 11", {0, 20}, {{60, false}}, {}, true, false, 14.5f},
        {"the final battle leans to the front", {4, 14}, {{60, false}}, {}, true, true, 12},
        {"no blend without zones", {4, 14}, {}, {}, true, false, 14},
        {"no blend once the last zone is conquered", {4, 14}, {{2, true}}, {}, true, false, 14},
        {"a missing last zone counts as open", {4, 14}, {{0, false, false}}, {}, true, false, 9},
        {"units below -2 are not the rear", {-5, 10}, {{60, false}}, {}, true, false, 10},
    };
    for (const Case& c : cases) {
        LineRules rules;
        rules.hasDug = c.dug;
        rules.finalBattleStarted = c.finalStarted;
        EXPECT_FLOAT_EQ(FollowedLine(c.ys, c.zones, c.marker, rules).line, c.line) << c.what;
    }
}

TEST(FollowLine, NoUnitsGiveNoLineAndTheFrontIsTheHighestUnit) {
    const Crowd::LineResult none = FollowedLine({}, {}, {}, {});
    // Infinity alone would also match the positive one, hence the sign check.
    EXPECT_TRUE(std::isinf(none.line) && none.line < 0);
    EXPECT_EQ(none.front, -1);
    const std::vector<float> ys{3, 8, 1};
    EXPECT_EQ(FollowedLine(ys, {}, {}, {}).front, 1);
}

} // namespace
