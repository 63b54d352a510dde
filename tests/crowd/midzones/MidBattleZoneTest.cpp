/*
 * Follows a mid-track zone through its life: Init spawns enemies, OnZoneEnter admits own units and
 * starts the battle, TargetingPass pairs the two sides, and removals shrink the sets until the
 * zone is conquered. Entries are reported by direct calls and passes are mostly run by hand, with
 * a frame step where the update itself is being tested. The fixture's lists and counters record
 * what the zone asks of its surroundings. A second Init is a full restart, so membership and the
 * first-entry flag must not carry over.
 */
#include "crowd/zones/MidBattleZone.h"
#include "crowd/zones/ArcherZone.h"
#include "tests/crowd/midzones/MidZonesFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Crowd::ArcherZone;
using Crowd::GuyState;
using Crowd::MidBattleZone;
using midzones_test::GuyController;
using midzones_test::Vec3;

class MidBattleZoneTest : public midzones_test::MidZonesTest {
protected:
    // Copies the zone's enemies in the zone's own order, which the grid checks and the comparison
    // with the powers' list rely on.
    std::vector<GuyController*> Enemies(const MidBattleZone& zone) {
        std::vector<GuyController*> out;
        zone.GetZoneBadGuys(out);
        return out;
    }
};

// The pattern depends on the zone type and the row count. Archers with at least one row stand in a
// grid, archers with zero rows are placed around the centre, and a plain zone ignores the rows.
TEST_F(MidBattleZoneTest, SpawnPatterns) {
    struct Case {
        const char* name;
        bool archers;
        int count;
        int rows;
        int spawned;
        int cols;
    };
    // Columns are the count divided by the rows, rounded down, and leftovers are not spawned: 7 in
    // 2 rows gives 3 columns and 6 archers, and 1 in 2 rows gives none. The column value is not
    // compared for cases without a grid.
    const Case cases[] = {
        {"circle", false, 5, 1, 5, 0},         {"grid 7 in 2 rows", true, 7, 2, 6, 3},
        {"grid 6 in 1 row", true, 6, 1, 6, 6}, {"ring", true, 5, 0, 5, 0},
        {"none", false, 0, 1, 0, 0},           {"fewer than rows", true, 1, 2, 0, 0},
    };
    const Vec3 at{1, 20, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list grows with each spawned enemy, so it is emptied to hold this case's
        // enemies alone.
        badGuys.clear();
        MidBattleZone* zone =
            c.archers ? MakeZone<ArcherZone>(at, c.count) : MakeZone<MidBattleZone>(at, c.count);
        zone->enemyRows = c.rows;
        zone->Init();
        std::vector<GuyController*> enemies = Enemies(*zone);
        ASSERT_EQ(static_cast<int>(enemies.size()), c.spawned);
        EXPECT_EQ(zone->RemainingBadGuys(), c.spawned);
        EXPECT_EQ(static_cast<int>(badGuys.size()), c.spawned);
        if (c.archers && c.rows > 0) {
            EXPECT_EQ(static_cast<ArcherZone*>(zone)->EnemyCols(), c.cols);
        }
        for (GuyController* guy : enemies) {
            EXPECT_EQ(guy->isArcher, c.archers);
            // Stats are set for the zone: a fresh unit at full health of its level.
            EXPECT_FLOAT_EQ(guy->Health(), guy->ScaledMaxHealth());
            Vec3 p = guy->Position();
            if (!c.archers || c.rows <= 0) {
                // Units that are not in a grid must lie within the spawn radius; the small margin
                // absorbs rounding.
                EXPECT_LE(std::hypot(p.x - at.x, p.y - at.y), zone->spawnRadius + 1e-4f);
            }
        }
    }
}

// Offsets are measured from the middle of the grid. Six in a row start at -2.5 * 0.5 = -1.25 and
// end at 1.25.
TEST_F(MidBattleZoneTest, ArcherGridIsCentredHalfAUnitApartAndTurnsWithTheZone) {
    ArcherZone* zone = MakeZone<ArcherZone>({0, 30, 0}, 6);
    zone->Init();
    std::vector<GuyController*> row = Enemies(*zone);
    ASSERT_EQ(row.size(), 6u);
    for (size_t j = 0; j < row.size(); ++j) {
        EXPECT_NEAR(row[j]->Position().x, -1.25f + 0.5f * static_cast<float>(j), 1e-5f) << j;
        EXPECT_NEAR(row[j]->Position().y, 30, 1e-5f) << j;
    }

    // 4 in 2 rows on a zone turned a quarter: columns run up the track, rows to the left.
    ArcherZone* turned = MakeZone<ArcherZone>({2, 10, 0}, 4);
    turned->enemyRows = 2;
    turned->GetTransform().SetEulerAngles({0, 0, 90});
    turned->Init();
    std::vector<GuyController*> grid = Enemies(*turned);
    ASSERT_EQ(grid.size(), 4u);
    // The first archer's own offset is (-0.25, -0.25). A quarter turn maps (x, y) to (-y, x),
    // giving (0.25, -0.25), and the zone's position moves it to (2.25, 9.75). Columns are filled
    // before the next row begins.
    const Vec3 expected[] = {{2.25f, 9.75f, 0}, {2.25f, 10.25f, 0}, {1.75f, 9.75f, 0}, {1.75f, 10.25f, 0}};
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_NEAR(grid[i]->Position().x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(grid[i]->Position().y, expected[i].y, 1e-5f) << i;
    }
}

TEST_F(MidBattleZoneTest, FirstEntryStartsThePowersBattleOnceAboveTheCheckpoint) {
    struct Case {
        float y;
        int expectedInits;
    };
    // Survival is switched on so that the survival screen's start is counted next to the powers'
    // start.
    survival = true;
    // At 20 the first of three entries starts the battle and the others do not; at 5 each of the
    // three entries starts it.
    for (Case c : {Case{20, 1}, Case{5, 3}}) {
        SCOPED_TRACE(c.y);
        powerInits = 0;
        survivalInits.clear();
        MidBattleZone* zone = MakeZone<MidBattleZone>({0, c.y, 0}, 4);
        zone->Init();
        for (int i = 0; i < 3; ++i)
            zone->OnZoneEnter(*OwnUnit({0, c.y - 2, 0}));
        EXPECT_EQ(powerInits, c.expectedInits);
        EXPECT_EQ(static_cast<int>(survivalInits.size()), c.expectedInits);
        // The powers receive the very units the zone spawned, in the same order, so they act on
        // the zone's living enemies.
        EXPECT_EQ(powerEnemies, Enemies(*zone));
        EXPECT_EQ(powerCount, 4);
        EXPECT_EQ(zone->ZoneGoodGuyCount(), 3);
    }
}

TEST_F(MidBattleZoneTest, ReArmingEmptiesTheSetsAndStartsTheBattleAgain) {
    MidBattleZone* zone = MakeZone<MidBattleZone>({0, 20, 0}, 3);
    zone->Init();
    std::vector<GuyController*> first = Enemies(*zone);
    GuyController* own = OwnUnit({0, 19, 0});
    zone->OnZoneEnter(*own);
    zone->OnZoneEnter(*own); // a second trigger of the same zone: one member
    EXPECT_EQ(zone->ZoneGoodGuyCount(), 1);
    EXPECT_TRUE(zone->GuyDidEnter());
    EXPECT_EQ(powerInits, 1);

    // Arming again spawns three new enemies and forgets the old ones, although the old units still
    // exist.
    zone->Init();
    EXPECT_FALSE(zone->GuyDidEnter());
    EXPECT_EQ(zone->ZoneGoodGuyCount(), 0);
    EXPECT_EQ(zone->ZoneBadGuyCount(), 3);
    for (GuyController* old : first)
        EXPECT_FALSE(zone->HasZoneBadGuy(*old));
    // The old enemies' removal no longer concerns the zone.
    first[0]->RemoveGuy();
    EXPECT_EQ(zone->ZoneBadGuyCount(), 3);
    // The same unit counts as a first entry again. The counter was not reset, so two is the sum
    // over both rounds.
    zone->OnZoneEnter(*own);
    EXPECT_EQ(powerInits, 2);
    EXPECT_EQ(powerEnemies, Enemies(*zone));
}

// Three own units separate the conditions: inside and running gets a target, inside but busy can
// be a target yet gets none, and outside takes no part.
TEST_F(MidBattleZoneTest, PairsRunningZoneUnitsWithLivingOpponents) {
    MidBattleZone* zone = MakeZone<MidBattleZone>({0, 20, 0}, 3);
    zone->Init();
    std::vector<GuyController*> enemies = Enemies(*zone);
    GuyController* inside = OwnUnit({0, 18, 0});
    GuyController* busy = OwnUnit({0, 18, 0});
    GuyController* outside = OwnUnit({0, 10, 0});
    zone->OnZoneEnter(*inside);
    zone->OnZoneEnter(*busy);
    busy->SetState(GuyState::RunningToTargetGuy); // busy, yet a valid target
    // Writing the health skips the removal call, so the dead enemy is still in the set and the
    // pass itself has to leave it out. That gives two remaining out of three.
    enemies[0]->WriteHealth(0);                   // dead, not yet removed

    zone->TargetingPass();
    EXPECT_EQ(zone->RemainingBadGuys(), 2);
    EXPECT_FALSE(zone->Conquered());
    ASSERT_NE(inside->TargetGuy(), nullptr);
    EXPECT_NE(inside->TargetGuy(), enemies[0]);
    EXPECT_TRUE(zone->HasZoneBadGuy(*inside->TargetGuy()));
    EXPECT_EQ(busy->TargetGuy(), nullptr);
    EXPECT_EQ(outside->TargetGuy(), nullptr);
    for (GuyController* enemy : {enemies[1], enemies[2]}) {
        ASSERT_NE(enemy->TargetGuy(), nullptr);
        // Either own unit is accepted, because the rule under test is membership and not which
        // opponent is preferred.
        EXPECT_TRUE(enemy->TargetGuy() == inside || enemy->TargetGuy() == busy);
    }

    // The frame runs the same pass; once every enemy is dead the zone is quiet.
    enemies[1]->WriteHealth(0);
    enemies[2]->WriteHealth(0);
    // This unit has entered and has no target yet, so a pass that still paired would be seen on
    // it.
    GuyController* late = OwnUnit({0, 18, 0});
    zone->OnZoneEnter(*late);
    Step();
    EXPECT_TRUE(zone->Conquered());
    EXPECT_EQ(zone->RemainingBadGuys(), 0);
    EXPECT_EQ(late->TargetGuy(), nullptr);
}

// The pass looks for own units before it counts enemies, so an empty zone is not conquered until
// somebody has come in.
TEST_F(MidBattleZoneTest, ZoneWithoutEnemiesIsConqueredAtTheFirstPassWithAnOwnUnit) {
    MidBattleZone* zone = MakeZone<MidBattleZone>({0, 20, 0}, 0);
    zone->Init();
    zone->TargetingPass();
    EXPECT_FALSE(zone->Conquered()); // nobody inside yet: the pass ends first
    GuyController* own = OwnUnit({0, 19, 0});
    zone->OnZoneEnter(*own);
    zone->TargetingPass();
    EXPECT_TRUE(zone->Conquered());
    EXPECT_EQ(own->TargetGuy(), nullptr);
}

// Units leave the sets at the moment they die or are removed. Were they dropped later, a pooled
// unit could be revived first and be taken for a member again.
TEST_F(MidBattleZoneTest, RemovalTakesUnitsOutOfTheZoneEvenWhenPooledAgain) {
    ArcherZone* zone = MakeZone<ArcherZone>({0, 20, 0}, 2);
    zone->Init();
    std::vector<GuyController*> archers = Enemies(*zone);
    GuyController* own = OwnUnit({0, 19, 0});
    zone->OnZoneEnter(*own);

    archers[0]->Die(false, true);
    EXPECT_FALSE(zone->HasZoneBadGuy(*archers[0]));
    own->RemoveGuy();
    EXPECT_FALSE(zone->HasZoneGoodGuy(*own));
    // The pool hands both out again: neither is the zone's.
    archers[0]->ResetGuy();
    own->ResetGuy();
    zone->TargetingPass();
    EXPECT_EQ(zone->RemainingBadGuys(), 1);
    EXPECT_EQ(zone->ZoneGoodGuyCount(), 0);
    archers[1]->RemoveGuy();
    zone->TargetingPass();
    // The archer zone gets here with no own unit in its set, unlike the plain zone in the test
    // above, whose pass ends early without one.
    EXPECT_TRUE(zone->Conquered());
    EXPECT_EQ(zone->RemainingBadGuys(), 0);

    // RemovedGuy itself (the unit's own call) does the same.
    zone->Init();
    // The zone was armed with two fresh archers, so taking out one by a direct call leaves one.
    std::vector<GuyController*> again = Enemies(*zone);
    zone->RemovedGuy(*again[0]);
    EXPECT_EQ(zone->ZoneBadGuyCount(), 1);
}

// Two zones differ in the flag alone. After one frame the flagged zone has spawned its two enemies
// and the other is still waiting for its Init call.
TEST_F(MidBattleZoneTest, InitOnStartArmsWithoutTheSection) {
    MidBattleZone* zone = MakeZone<MidBattleZone>({0, 20, 0}, 2);
    zone->initOnStart = true;
    MidBattleZone* waiting = MakeZone<MidBattleZone>({0, 40, 0}, 2);
    Step();
    EXPECT_EQ(zone->ZoneBadGuyCount(), 2);
    EXPECT_EQ(waiting->ZoneBadGuyCount(), 0);
}

} // namespace
