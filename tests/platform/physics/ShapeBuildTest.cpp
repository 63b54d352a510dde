// Polygons written straight into Box2D's shape must be what b2PolygonShape::Set makes of the
// same corners, to the bit: corners, their order, normals and centroid.
#include "platform/physics/ShapeBuild.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

using platform::Vec2;
namespace ph = platform::physics;

namespace {

bool Same(b2Vec2 a, b2Vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSetsAlike(const std::vector<Vec2>& corners, const char* what) {
    std::vector<ph::ShapeDesc> out;
    if (!ph::EmitConvex(ph::ShapeFrame{}, corners, out)) return; // refused: nothing reaches Box2D
    const ph::ShapeDesc& d = out.back();
    b2PolygonShape expected;
    expected.Set(d.v, d.count);
    b2PolygonShape direct;
    ph::SetConvex(direct, d);
    ASSERT_EQ(direct.m_count, expected.m_count) << what;
    for (int32 i = 0; i < expected.m_count; ++i) {
        EXPECT_TRUE(Same(direct.m_vertices[i], expected.m_vertices[i])) << what << " corner " << i;
        EXPECT_TRUE(Same(direct.m_normals[i], expected.m_normals[i])) << what << " normal " << i;
    }
    EXPECT_TRUE(Same(direct.m_centroid, expected.m_centroid)) << what;
    EXPECT_EQ(direct.m_radius, expected.m_radius) << what;
}

} // namespace

TEST(SetConvex, MatchesBox2DSetOnEveryPieceEmitConvexLetsThrough) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    // Sand cells sit up to 60 units up the track, down to a few hundredths across.
    const float spans[] = {0.02f, 0.1f, 1.0f, 3.0f};
    for (int round = 0; round < 4000; ++round) {
        const float span = spans[round % 4];
        const Vec2 at{-3 + 6 * unit(random), -2 + 62 * unit(random)};
        std::vector<Vec2> corners;
        const int count = 3 + round % 6;
        if (round % 3 == 0) {
            // Corners round an arc, as a cutter leaves them: close to collinear when many.
            const float start = 2 * std::numbers::pi_v<float> * unit(random);
            for (int i = 0; i < count; ++i) {
                const float a =
                    start + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
                corners.push_back(at + Vec2{std::cos(a), std::sin(a)} * span);
            }
        } else {
            for (int i = 0; i < count; ++i)
                corners.push_back(at + Vec2{unit(random), unit(random)} * span);
        }
        ExpectSetsAlike(corners, "random");
    }
    // Ties on the rightmost x, and an axis-aligned box as the grid's cells start.
    ExpectSetsAlike({{1, 0}, {1, 1}, {0, 1}, {0, 0}}, "square");
    ExpectSetsAlike({{2, 5}, {2, 3}, {0, 4}}, "rightmost tie");
    ExpectSetsAlike({{-3, 57}, {-2, 57}, {-2, 58}, {-3, 58}}, "cell far up the track");
}
