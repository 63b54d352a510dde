/*
 * Runs archer zones against units placed at measured distances and reads back targets, states and
 * set membership. Tests arm a zone with Init where it spawns its own archers, report entries by
 * calling the zone directly, then run TargetingPass by hand, so the result of a single pass can be
 * seen without physics. The enemy archer zone shoots without an entry but lets own units charge
 * after one, while the good archer zone sorts arriving units into two sets.
 */
#include "crowd/zones/ArcherZone.h"
#include "crowd/zones/GoodArcherZone.h"
#include "tests/crowd/midzones/MidZonesFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Crowd::ArcherZone;
using Crowd::GoodArcherZone;
using Crowd::GoodGuyType;
using Crowd::GuyFaction;
using Crowd::GuyState;
using midzones_test::GuyController;
using midzones_test::Vec3;

class ArcherZonesTest : public midzones_test::MidZonesTest {};

// The two own units stand just inside and just outside the archers' range, at 9 and 10.1 along the
// track. All archers must therefore agree on the same target.
TEST_F(ArcherZonesTest, ArchersShootAtOwnUnitsInRangeWithoutAnyEntry) {
    ArcherZone* zone = MakeZone<ArcherZone>({0, 30, 0}, 3);
    zone->Init();
    std::vector<GuyController*> archers;
    zone->GetZoneBadGuys(archers);
    GuyController* near = OwnUnit({0, 21, 0});   // 9 away
    GuyController* far = OwnUnit({0, 19.9f, 0}); // 10.1 away
    zone->TargetingPass();
    for (GuyController* archer : archers) {
        EXPECT_EQ(archer->TargetGuy(), near);
        EXPECT_EQ(archer->State(), GuyState::Aiming);
    }
    EXPECT_EQ(near->TargetGuy(), nullptr); // own units charge only after entering
    EXPECT_EQ(far->TargetGuy(), nullptr);

    // Pairing hands targets to running units, so the state is set before the entry and the second
    // pass can pick this unit.
    near->SetState(GuyState::Running);
    zone->OnZoneEnter(*near);
    zone->TargetingPass();
    ASSERT_NE(near->TargetGuy(), nullptr);
    EXPECT_TRUE(zone->HasZoneBadGuy(*near->TargetGuy()));

    // Every archer dead: the zone stops pairing.
    for (GuyController* archer : archers)
        archer->Die(false, true);
    // At 5 from the zone this unit is well within range, so its missing target comes from the dead
    // archers and not from the distance.
    GuyController* next = OwnUnit({0, 25, 0});
    zone->OnZoneEnter(*next);
    zone->TargetingPass();
    EXPECT_TRUE(zone->Conquered());
    EXPECT_EQ(next->TargetGuy(), nullptr);
}

// Entry refills a hurt unit to its full health once; later passes, frames and repeated triggers
// must leave the health alone.
TEST_F(ArcherZonesTest, OwnUnitsAreRestoredOnceOnEntryAndThenWearDown) {
    ArcherZone* zone = MakeZone<ArcherZone>({0, 30, 0}, 2);
    zone->Init();
    GuyController* soldier = OwnUnit({0, 26, 0});
    GuyController* hero = OwnUnit({0, 26, 0});
    hero->guyType = GoodGuyType::GoodHero;
    hero->BecomeHero(4, 2, 0.7f);
    // Read before the entry, so the comparison below would catch a restore that rebuilds the
    // hero's stats and loses the multipliers from BecomeHero.
    const float heroFull = hero->ScaledMaxHealth();
    soldier->WriteHealth(soldier->ScaledMaxHealth() * 0.3f); // hurt on the way

    zone->OnZoneEnter(*soldier);
    zone->OnZoneEnter(*hero);
    EXPECT_FLOAT_EQ(soldier->Health(), soldier->ScaledMaxHealth());
    EXPECT_FLOAT_EQ(hero->ScaledMaxHealth(), heroFull); // multipliers kept

    // Arrows land between passes: the damage stays.
    const float hurt = soldier->ScaledMaxHealth() * 0.5f;
    soldier->WriteHealth(hurt);
    hero->WriteHealth(heroFull * 0.5f);
    zone->TargetingPass();
    // Several frames run after the explicit pass, so a refill hidden in the frame update would
    // show up as well.
    Step(3);
    EXPECT_FLOAT_EQ(soldier->Health(), hurt);
    EXPECT_FLOAT_EQ(hero->Health(), heroFull * 0.5f);
    // A second trigger of the same zone is not a new entry.
    zone->OnZoneEnter(*soldier);
    EXPECT_FLOAT_EQ(soldier->Health(), hurt);
}

// Entry sorts by two separate questions: archers of either side join the good set, and enemies
// join the bad set. An own soldier lands in neither, and an enemy archer lands in both.
TEST_F(ArcherZonesTest, GoodArcherZoneSetsFollowTheTriggerRemovalAndReArm) {
    platform::Object* o = Create("GoodArchers");
    o->GetTransform().SetPosition({0, 20, 0});
    auto* zone = o->AddComponent<GoodArcherZone>();

    GuyController* archer = OwnUnit({0, 20, 0});
    archer->isArcher = true;
    GuyController* soldier = OwnUnit({0, 20, 0});
    GuyController* enemy = Enemy({0, 24, 0});
    GuyController* enemyArcher = Enemy({0, 25, 0});
    enemyArcher->isArcher = true;
    // This enemy stands 20 away and never enters, so it must not be picked as a target even though
    // the fixture lists it.
    GuyController* remote = Enemy({0, 40, 0});
    for (GuyController* guy : {archer, soldier, enemy, enemyArcher})
        zone->OnGuyEnter(*guy);
    EXPECT_TRUE(zone->HasZoneGoodGuy(*archer));
    EXPECT_FALSE(zone->HasZoneGoodGuy(*soldier));
    EXPECT_FALSE(zone->HasZoneBadGuy(*soldier));
    EXPECT_TRUE(zone->HasZoneBadGuy(*enemy));
    EXPECT_TRUE(zone->HasZoneGoodGuy(*enemyArcher));
    EXPECT_TRUE(zone->HasZoneBadGuy(*enemyArcher));

    zone->TargetingPass();
    ASSERT_NE(archer->TargetGuy(), nullptr);
    EXPECT_NE(archer->TargetGuy(), remote); // out of range
    EXPECT_EQ(remote->TargetGuy(), nullptr);
    ASSERT_NE(enemy->TargetGuy(), nullptr);

    // No enemy in range: nothing is paired.
    enemy->RemoveGuy();
    enemyArcher->RemoveGuy();
    EXPECT_EQ(zone->ZoneBadGuyCount(), 0);
    // The enemy archer was counted in both sets and has left both, which leaves the own archer
    // alone in the good set.
    EXPECT_EQ(zone->ZoneGoodGuyCount(), 1);
    // Replacing the list that the fixture's hook hands out makes the distant enemy the one
    // candidate. The archer is then set running, so an unchanged state proves that no pairing took
    // place.
    badGuys = {remote};
    archer->SetState(GuyState::Running);
    zone->TargetingPass();
    EXPECT_EQ(archer->State(), GuyState::Running);

    // Arming the zone again drops the members, even an archer that is alive and still standing
    // inside.
    zone->Init();
    EXPECT_EQ(zone->ZoneGoodGuyCount(), 0);
}

} // namespace
