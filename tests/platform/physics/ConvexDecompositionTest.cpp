// Splitting outlines into Box2D-sized convex pieces: pieces are convex, small enough, cover
// the outline exactly, and degenerate outlines are refused with a reason.
#include "platform/physics/ConvexDecomposition.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <span>
#include <vector>

using platform::Vec2;
using platform::physics::DecomposeConvex;
using platform::physics::SignedArea2;

namespace {

// Takes the cross product at each three consecutive corners, wrapping past the end, and fails on a
// right turn. Corners must run counter-clockwise: a clockwise unit square gives -1. The tolerance
// lets points along a straight side pass.
bool Convex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-5f) return false;
    }
    return true;
}

// Runs counter-clockwise: along the base, then back over the teeth from right to left. Comb(10) is
// 19 wide and has 40 corners, with gaps reaching down to y = 1.
std::vector<Vec2> Comb(int teeth) {
    // A base with `teeth` narrow teeth: deeply concave, many corners.
    std::vector<Vec2> out{{0, 0}, {static_cast<float>(2 * teeth - 1), 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        float x = static_cast<float>(2 * i);
        out.push_back({x + 1, 3});
        out.push_back({x, 3});
        // The leftmost tooth has no gap beyond it; the outline closes from (0, 3) down to the
        // origin.
        if (i > 0) {
            out.push_back({x, 1});
            out.push_back({x - 1, 1});
        }
    }
    return out;
}

// Corners alternate between radius 1 and 0.4, so each odd one is a concave notch. Star(7) has 14
// corners.
std::vector<Vec2> Star(int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < 2 * points; ++i) {
        float a = static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        float r = i % 2 ? 0.4f : 1.0f;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<Vec2> Circle(int corners) {
    std::vector<Vec2> out;
    for (int i = 0; i < corners; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
        out.push_back({std::cos(a), std::sin(a)});
    }
    return out;
}

} // namespace

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        size_t maxPieces;
    };
    // The piece limits show that triangles get merged. A piece of 8 corners holds 6 triangles, so
    // the 24-gon's 22 triangles need at least 4 pieces; the comb's 38 must shrink to 30 or fewer.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"square, clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"square with points along its sides", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5f}}, 1},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"cup", {{-1, 0}, {1, 0}, {1, 2}, {0.5f, 2}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 2}, {-1, 2}}, 3},
        {"24-gon", Circle(24), 4},
        {"star", Star(7), 10}, // 12 triangles; 8 pieces at best
        {"comb", Comb(10), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto split = DecomposeConvex(c.outline, 8);
        ASSERT_FALSE(split.pieces.empty()) << split.error;
        EXPECT_LE(split.pieces.size(), c.maxPieces);
        float area = 0;
        for (const auto& piece : split.pieces) {
            EXPECT_GE(piece.size(), 3u);
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(Convex(piece));
            EXPECT_GT(SignedArea2(piece), 0) << "counter-clockwise";
            area += SignedArea2(piece);
        }
        // Every piece must have positive area, so none can cancel another: a gap lowers the sum
        // and an overlap raises it. The outline's own area is negative when it is given clockwise,
        // hence the abs.
        EXPECT_NEAR(area, std::abs(SignedArea2(c.outline)), 1e-3f);
    }
}

TEST(ConvexDecomposition, DegenerateOutlinesAreRefusedWithAReason) {
    const float nan = std::nanf("");
    // No single check catches all of these. The bow tie's halves cancel to zero area, but the
    // outline with the crossing edge keeps a positive one, and the star passes a test of its turns
    // alone. NaN makes ordered comparisons false, so it can slip past a plain threshold.
    const std::vector<Vec2> cases[] = {
        {},
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {2, 0}},                 // no area
        {{1, 1}, {1, 1}, {1, 1}, {1, 1}},         // one place
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},         // bow tie
        {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {3, 1}}, // an edge crossing back over
        // A five-pointed star drawn in one stroke: every corner turns left, twice round.
        {{1, 0}, {-0.81f, 0.59f}, {0.31f, -0.95f}, {0.31f, 0.95f}, {-0.81f, -0.59f}},
        {{0, 0}, {1, 0}, {nan, 1}},
    };
    for (const auto& outline : cases) {
        auto split = DecomposeConvex(outline, 8);
        // A refusal is complete: no partial pieces come with the reason. The outline's corner
        // count in the message helps to tell which case failed.
        EXPECT_TRUE(split.pieces.empty()) << outline.size();
        EXPECT_FALSE(split.error.empty()) << outline.size();
    }
}
