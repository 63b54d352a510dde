// Rebuilding polygon outlines over and over (as digging does) reuses storage: pieces written
// over stale ones are exact, and a refused rebuild at either stage keeps the previous shape.
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace physics_test;

namespace {

float PiecesArea2(const std::vector<std::vector<Vec2>>& pieces, size_t from, size_t to) {
    float area = 0;
    for (size_t i = from; i < to; ++i)
        area += ph::SignedArea2(pieces[i]);
    return area;
}

TEST(ConvexDecompositionInto, WritesOverStaleStorageAndLeavesItOnRefusal) {
    // An L of six corners needs two pieces; a square one.
    const std::vector<Vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<Vec2> square{{5, 0}, {6, 0}, {6, 1}, {5, 1}};
    const std::vector<Vec2> bowTie{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    // Stale storage: more pieces than will be written, with more corners than any new one.
    std::vector<std::vector<Vec2>> pieces(5, std::vector<Vec2>(7, Vec2{99, 99}));
    std::string error;
    size_t count = 0;
    ASSERT_TRUE(ph::DecomposeConvexInto(ell, 8, pieces, count, error)) << error;
    const size_t afterEll = count;
    EXPECT_EQ(afterEll, 2u);
    ASSERT_TRUE(ph::DecomposeConvexInto(square, 8, pieces, count, error)) << error;
    EXPECT_EQ(count, afterEll + 1) << "appends after the first outline's pieces";
    EXPECT_NEAR(PiecesArea2(pieces, 0, afterEll), 2 * 3.0f, 1e-4f);
    EXPECT_EQ(pieces[afterEll].size(), 4u) << "no stale corners left behind";
    EXPECT_NEAR(PiecesArea2(pieces, afterEll, count), 2 * 1.0f, 1e-4f);

    EXPECT_FALSE(ph::DecomposeConvexInto(bowTie, 8, pieces, count, error));
    EXPECT_EQ(count, afterEll + 1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(pieces.size(), 5u) << "storage is reused, not regrown";
}

TEST_F(PhysicsTest, RefusedRebuildsBetweenGoodOnesKeepTheLastGoodOutline) {
    Object* o = Create("Cell");
    auto* poly = o->AddComponent<ph::PolygonCollider2D>();
    const std::vector<Vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<Vec2> square{{5, 0}, {6, 0}, {6, 1}, {5, 1}};
    const std::vector<Vec2> bowTie{{0, 0}, {1, 1}, {1, 0}, {0, 1}};           // refused when split
    const std::vector<Vec2> sliver{{0, 0}, {3, 0}, {3, 0.001f}, {0, 0.001f}}; // refused by the physics
    ASSERT_TRUE(poly->SetPoints(ell));
    for (const auto* bad : {&bowTie, &sliver, &bowTie}) {
        EXPECT_FALSE(poly->SetPoints(*bad));
        ASSERT_EQ(poly->PathCount(), 1u);
        EXPECT_EQ(poly->Path(0).size(), ell.size());
        EXPECT_EQ(poly->PieceCount(), 2u);
        EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    }
    ASSERT_TRUE(poly->SetPoints(square));
    EXPECT_EQ(poly->PieceCount(), 1u);
    EXPECT_FALSE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({5.5f, 0.5f}));
    EXPECT_FALSE(poly->SetPoints(sliver));
    EXPECT_TRUE(poly->OverlapPoint({5.5f, 0.5f}));
    ASSERT_TRUE(poly->SetPoints(ell));
    EXPECT_EQ(poly->PieceCount(), 2u);
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_FALSE(poly->OverlapPoint({5.5f, 0.5f}));
}

} // namespace
