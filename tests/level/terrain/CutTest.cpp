#include "level/terrain/ClipShapes.h"
#include "tests/level/terrain/DigFixture.h"

#include <cmath>
#include <vector>

namespace dig_test {
namespace {

using platform::Vec2;

TEST_F(DigTest, TheFingerCutterIsACapsuleOfEightPointsAtEachEnd) {
    ClipperLib::Path cutter;
    digger->GetCutterTouchPath({0, 0}, {1, 0}, 0.6f, cutter);
    ASSERT_EQ(cutter.size(), 16u);
    // First half round the start (terrain origin (−3, −2) → integer (300, 200)), second round the end.
    for (size_t i = 0; i < 16; ++i) {
        const double cx = i < 8 ? 300 : 400;
        EXPECT_NEAR(std::hypot(static_cast<double>(cutter[i].X) - cx, static_cast<double>(cutter[i].Y) - 200),
                    60, 1.5)
            << i;
    }
    digger->GetCutterTouchPath({0.5f, 0.5f}, {0.5f, 0.5f}, 0.6f, cutter);
    EXPECT_NEAR(std::fabs(ClipperLib::Area(cutter)) / 10000, 1.10, 0.01) << "a point stroke is a 16-gon";
}

TEST_F(DigTest, ATapRemovesThe16GonFromEveryCellItOverlaps) {
    // On the corner of four cells: each loses a quarter, none splits.
    const float before = SandArea();
    const float removed = digger->CutRoundedLine(Vec2{0, 3}, Vec2{0, 3}, 0.6f);
    EXPECT_NEAR(removed, 1.10f, 0.01f);
    EXPECT_NEAR(before - SandArea(), removed, 0.01f);
    EXPECT_FALSE(SandAt({0, 3}));
    EXPECT_FALSE(SandAt({0.55f, 3}));
    EXPECT_TRUE(SandAt({0.65f, 3}));
    for (auto [x, y] : {std::pair{2, 4}, {3, 4}, {2, 5}, {3, 5}}) {
        Delvo::Poly* cell = sand->Cell(x, y);
        ASSERT_NE(cell, nullptr);
        EXPECT_GT(cell->path.size(), 4u);
        EXPECT_NEAR(cell->area, 1 - 1.10f / 4, 0.01f);
    }
    EXPECT_EQ(sand->Cell(0, 0)->area, 1.0f) << "only cells the cut touches change";
    EXPECT_EQ(CountNamed("Poly-new"), 0);
}

TEST_F(DigTest, ACutFarAwayTouchesNoCell) {
    EXPECT_EQ(digger->CutRoundedLine(Vec2{50, 100}, Vec2{60, 100}, 0.6f), 0.0f);
    EXPECT_EQ(digger->cuttedArea, 0.0f);
    for (Delvo::Poly* cell : Cells())
        ASSERT_EQ(cell->path.size(), 4u);
    EXPECT_EQ(Cells().size(), 6u * 62u);
}

TEST_F(DigTest, AStrokeThroughACellSplitsItAndTheSplitOffPieceCountsAsDug) {
    // A thin vertical stroke down the middle of cell (1, 10) (world x −1.5, y 8..9).
    const float removed = digger->CutRoundedLine(Vec2{-1.5f, 7.0f}, Vec2{-1.5f, 10.0f}, 0.1f);
    Delvo::Poly* kept = sand->Cell(1, 10);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->area, 0.4f, 0.01f);
    EXPECT_EQ(CountNamed("Poly-new"), 3) << "cells (1, 9), (1, 10) and (1, 11) each split in two";
    for (Delvo::Poly* cell : Cells())
        if (cell->GetObject().Name() == "Poly-new") {
            EXPECT_GT(cell->area, 0.0f);
            EXPECT_GT(cell->BushCount(), 0u) << "split-off pieces show bushes";
        }
    // The old cells keep the first piece; the rest went to new cells but still count.
    EXPECT_GT(removed, 1.2f);
    EXPECT_FALSE(SandAt({-1.5f, 8.5f}));
    EXPECT_TRUE(SandAt({-1.8f, 8.5f}));
    EXPECT_TRUE(SandAt({-1.2f, 8.5f}));
}

TEST_F(DigTest, ABoxInsideACellLeavesOpenSandNotAHoleThatRefills) {
    const float before = SandArea();
    digger->CutBoxHoleAt(Vec2{0.5f, 5.5f}, Vec2{0.4f, 0.4f}, 30);
    EXPECT_NEAR(before - SandArea(), 0.16f, 0.005f);
    EXPECT_FALSE(SandAt({0.5f, 5.5f}));
    EXPECT_TRUE(SandAt({0.5f, 5.85f}));
    for (Delvo::Poly* cell : Cells()) {
        ASSERT_GT(cell->area, 0.0f) << "every cell is a filled outline";
        ASSERT_TRUE(ClipperLib::Orientation(cell->path));
    }
}

TEST_F(DigTest, ARepeatedCutLeavesItsCellsAsTheyWereAndANearbyOneStillDigs) {
    // The second tap's physics cast still meets the cells (the true circle reaches past the
    // polygon cutter), but Clipper takes nothing more away.
    digger->CutRoundedLine(Vec2{0, 3}, Vec2{0, 3}, 0.6f);
    std::vector<ClipperLib::Path> before;
    for (auto [x, y] : {std::pair{2, 4}, {3, 4}, {2, 5}, {3, 5}})
        before.push_back(sand->Cell(x, y)->path);
    const size_t cells = Cells().size();
    EXPECT_EQ(digger->CutRoundedLine(Vec2{0, 3}, Vec2{0, 3}, 0.6f), 0.0f);
    size_t i = 0;
    for (auto [x, y] : {std::pair{2, 4}, {3, 4}, {2, 5}, {3, 5}})
        EXPECT_EQ(sand->Cell(x, y)->path, before[i++]) << x << ", " << y;
    EXPECT_EQ(Cells().size(), cells);

    // A tap a little aside grazes the same cells and must change them.
    EXPECT_GT(digger->CutRoundedLine(Vec2{0.1f, 3}, Vec2{0.1f, 3}, 0.6f), 0.0f);
    EXPECT_NE(sand->Cell(3, 4)->path, before[1]);
    EXPECT_FALSE(SandAt({0.65f, 3}));
}

TEST_F(DigTest, ACellDugOutCompletelyIsDeactivatedAndCounts) {
    Delvo::Poly* cell = sand->Cell(2, 2);
    ASSERT_NE(cell, nullptr);
    ClipperLib::Path all{{150, 150}, {350, 150}, {350, 350}, {150, 350}};
    EXPECT_TRUE(digger->CutHole(*cell, all));
    EXPECT_FALSE(cell->GetObject().ActiveSelf());
    EXPECT_NEAR(digger->cuttedArea, 1.0f, 1e-4f);
}

TEST_F(DigTest, ASliverUnderTheCountingThresholdDoesNotCount) {
    // A box whose quarter inside the corner cell (0, 0) is 0.063² ≈ 0.004.
    digger->cuttedArea = 0;
    digger->CutBoxHoleAt(Vec2{-3, -2}, Vec2{0.126f, 0.126f}, 0);
    EXPECT_LT(sand->Cell(0, 0)->area, 1.0f);
    EXPECT_EQ(digger->cuttedArea, 0.0f);
}

TEST_F(DigTest, TheColliderFollowsTheNewOutlineOnTheGrassLayer) {
    digger->CutRoundedLine(Vec2{-2.5f, 0.5f}, Vec2{-2.5f, 0.5f}, 0.6f);
    Delvo::Poly* cell = sand->Cell(0, 2);
    ASSERT_NE(cell, nullptr);
    platform::physics::PolygonCollider2D* collider = cell->Collider();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Layer(), platform::physics::LayerNumber::Grass);
    ASSERT_EQ(collider->PathCount(), 1u);
    ASSERT_EQ(collider->Path(0).size(), cell->path.size());
    for (size_t i = 0; i < cell->path.size(); ++i) {
        const Vec2 p = cell->ToWorld(cell->path[i]);
        EXPECT_NEAR(collider->Path(0)[i].x, p.x, 1e-5f);
        EXPECT_NEAR(collider->Path(0)[i].y, p.y, 1e-5f);
    }
    EXPECT_TRUE(collider->InWorld());
    EXPECT_FALSE(cell->mesh->Positions().empty());
    EXPECT_EQ(cell->mesh->TriangleCount(), cell->path.size() - 2);
    EXPECT_EQ(cell->bevelMesh->VertexCount(), 2 * cell->path.size());
}

TEST_F(DigTest, BushesLineTheBottomRowAndStayAwayAtLowQuality) {
    // Bottom row cells show bushes along their outline: 4 corners and the midpoints of the three
    // edges walked (gap 1 > √0.125); the closing edge is not walked.
    EXPECT_EQ(sand->Cell(0, 0)->BushCount(), 7u);
    EXPECT_EQ(sand->Cell(0, 1)->BushCount(), 0u);
    const int lent = pool.lent;
    Delvo::Poly::SetBushesAllowed(false);
    digger->CutRoundedLine(Vec2{0.5f, 10.5f}, Vec2{0.5f, 10.5f}, 0.6f);
    digger->CutRoundedLine(Vec2{-2.5f, -1.5f}, Vec2{-2.5f, -1.5f}, 0.6f);
    EXPECT_EQ(pool.lent, lent);
    EXPECT_EQ(pool.returned, 0);
    EXPECT_EQ(sand->Cell(0, 0)->BushCount(), 7u) << "existing bushes are left as they were";
    sand->CleanUp();
    EXPECT_EQ(pool.returned, 6 * 7) << "cleaning up gives every bush back";
}

// A cut that leaves a sliver whose corner sits on its own far edge: the physics refused that
// outline and the cell kept its old, solid shape where the sand was already dug.
TEST_F(DigTest, ACutLeavingASliverTouchingItselfGivesTheCellAnOutlineThePhysicsTakes) {
    Delvo::Poly* cell = sand->Cell(5, 13);
    ASSERT_NE(cell, nullptr);
    cell->UpdateMesh({{592, 1329}, {600, 1329}, {600, 1332}, {596, 1330}, {577, 1326}, {578, 1323}});
    ASSERT_EQ(logs.Count(platform::log::Level::Error), 0);
    const ClipperLib::Path cutter{{358, 1353}, {338, 1340}, {324, 1321}, {319, 1299},
                                  {323, 1275}, {335, 1256}, {354, 1242}, {377, 1237},
                                  {557, 1300}, {577, 1312}, {590, 1331}, {596, 1354},
                                  {592, 1377}, {580, 1397}, {560, 1411}, {538, 1416}};
    digger->CutHole(*cell, cutter);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
} // namespace dig_test
