/*
 * Checks that outlines are cut into triangles that cover them, and that a touch line measures
 * distance and angle. The returned indices point into the caller's outline three at a time, so the
 * tests rebuild the triangles and measure them by cross product. One triangulator and one index
 * list serve all the outline cases, so nothing may carry over from one to the next.
 */
#include "level/terrain/Triangulator.h"
#include "level/terrain/TouchLineOverlapCheck.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::Vec2;

// Adds up absolute areas, so winding does not matter, but overlapping triangles would push the sum
// above the outline's area.
float TriangleArea(const std::vector<Vec2>& p, const std::vector<uint32_t>& t) {
    float total = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec2 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return total;
}

// The area is signed: positive for a counter-clockwise outline, negative for a clockwise one.
struct Case {
    const char* name;
    std::vector<Vec2> points;
    bool complete;
    size_t triangles;
    float area;
};

TEST(TriangulatorTest, OutlinesOfEitherWindingAndBadOnes) {
    // A complete outline of n points gives n - 2 triangles, so the six-point L gives 4. The bow
    // tie's two lobes wind opposite ways and cancel to area 0.
    const std::vector<Case> cases = {
        {"square ccw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 2, 1},
        {"square cw", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, true, 2, -1},
        {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true, 4, 3},
        {"two points", {{0, 0}, {1, 0}}, false, 0, 0},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false, 0, 0},
        {"bow tie (gives up, keeps what it found)", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false, 1, 0},
    };
    Delvo::Triangulator triangulator;
    std::vector<uint32_t> triangles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(triangulator.Triangulate(c.points, triangles), c.complete);
        EXPECT_FLOAT_EQ(triangulator.Area(), c.area);
        EXPECT_EQ(triangles.size() / 3, c.triangles);
        if (c.complete) {
            EXPECT_FLOAT_EQ(TriangleArea(c.points, triangles), std::fabs(c.area));
        }
    }
}

TEST(TriangulatorTest, ACompleteResultIsWoundAgainstTheOutline) {
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Delvo::Triangulator triangulator;
    std::vector<uint32_t> t;
    ASSERT_TRUE(triangulator.Triangulate(square, t));
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vec2 a = square[t[i]], b = square[t[i + 1]], c = square[t[i + 2]];
        // The square runs counter-clockwise, so a negative cross product means a clockwise
        // triangle.
        EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0);
    }
}

TEST(TouchLineTest, UnitNormalFormAndDistance) {
    const Delvo::TouchLineOverlapCheck line({0, 0}, {2, 0});
    // The cross product with the direction (2, 0) is 6; dividing by the length 2 gives 3.
    EXPECT_FLOAT_EQ(line.GetDistance({1, 3}), 3);
    EXPECT_FLOAT_EQ(line.angle, 0);
    const Delvo::TouchLineOverlapCheck up({1, 1}, {1, 4});
    // The point lies below the segment's start, yet the distance is 2, so the line counts as
    // endless.
    EXPECT_FLOAT_EQ(up.GetDistance({3, 0}), 2);
    EXPECT_FLOAT_EQ(up.angle, 90);
    const Delvo::TouchLineOverlapCheck none({1, 1}, {1, 1});
    EXPECT_EQ(none.GetDistance({5, 5}), 0);
}

} // namespace
