// Keys on the track: where they show, how a pick-up counts, that the count outlives a restart,
// and the key count shown after a pick-up.
#include "original/chestroom/KeyCanvas.h"
#include "original/chestroom/KeyCollectable.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvCohorts.h"
#include "tests/level/support/FakeGuy.h"
#include "tests/original/chestroom/ChestRoomTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Original::ChestRoomKeysManager;
using Original::KeyCollectable;
using platform::storage::PlayerPrefs;

// Follows a key from the rule that lets it appear, through the pick-up, to the stored count that
// opens the room and the display of keys held. The key reads level, cohort and host flags when it
// is placed, so tests set those before PlaceKey. Contacts are simulated by passing a collider from
// Unit straight to the key's trigger handler. Count and last key level are static, stored values,
// read without a manager instance.
class KeysTest : public chestroom_test::ChestRoomTest {
protected:
    // Sets only the level of the last key; the number of keys held stays as it was.
    void LastKeyAt(int level) { PlayerPrefs::SetInt(ChestRoomKeysManager::LAST_COLLECTED_KEY_LEVEL, level); }
    // The shipped key, started at the current level index.
    KeyCollectable* PlaceKey() {
        platform::Object* o = Resources().Instantiate("Level/Key");
        EXPECT_NE(o, nullptr);
        // The key decides whether to show once it runs, so a frame must pass before its active
        // state means anything.
        Step();
        return o ? o->GetComponent<KeyCollectable>() : nullptr;
    }
    // The collider is entered in the pool with its guy, which is how a contact leads to a unit and
    // its faction.
    platform::physics::Collider2D& Unit(Crowd::GuyFaction faction = Crowd::GuyFaction::Good) {
        platform::Object* o = Create("Guy");
        auto* collider = o->AddComponent<platform::physics::CircleCollider2D>(0.25f);
        pools.byCollider[collider] = o->AddComponent<level_test::FakeGuy>(faction);
        return *collider;
    }
    level_test::FakeGuyPool pools;
};

TEST_F(KeysTest, AKeyShowsFromLevelTwoAndTwoLevelsAfterTheLastOneTaken) {
    ChestRoomKeysManager* keys = MakeKeys();
    struct Case {
        int level;
        int lastKeyLevel;
        bool shows;
    };
    // Two conditions together: the level is at least 2 and at least two past the last key. After a
    // key at 4, level 5 is refused and 6 allowed.
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, false}, Case{2, 0, true}, Case{4, 4, false},
                          Case{5, 4, false}, Case{6, 4, true}, Case{30, 4, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", last key at " << c.lastKeyLevel);
        LastKeyAt(c.lastKeyLevel);
        EXPECT_EQ(keys->ShouldSpawnKey(c.level), c.shows);
    }
}

TEST_F(KeysTest, NoKeyForTheCounterCohortASelfPlayingRunOrASurvivalLevel) {
    ChestRoomKeysManager* keys = MakeKeys();
    QvPlayerData::set_levelIndex(6);
    // Baseline: level 6 does show a key, so each refusal below comes from the one condition
    // changed before it.
    ASSERT_TRUE(keys->ShouldSpawnKey(6));

    host.selfPlaying = true;
    EXPECT_FALSE(keys->ShouldSpawnKey(6));
    EXPECT_FALSE(PlaceKey()->GetObject().ActiveSelf());
    // Each flag is cleared again so that the next condition is tested alone.
    host.selfPlaying = false;

    host.survival = true;
    EXPECT_TRUE(keys->ShouldSpawnKey(6)) << "the rule itself knows no survival";
    EXPECT_FALSE(PlaceKey()->GetObject().ActiveSelf()) << "the key hides itself there";
    host.survival = false;
    EXPECT_TRUE(PlaceKey()->GetObject().ActiveSelf());

    // SetCohort also starts the player again, so the new cohort is in force for the checks below.
    SetCohort(std::string(QvCohorts::Counter188));
    EXPECT_FALSE(keys->ShouldSpawnKey(6));
    EXPECT_FALSE(PlaceKey()->GetObject().ActiveSelf());
}

TEST_F(KeysTest, OwnUnitsCollectAKeyOnceEvenWhenSeveralTouchItInOneFrame) {
    ChestRoomKeysManager* keys = MakeKeys();
    int raised = 0;
    keys->OnKeyCollected.Add([&] { ++raised; });
    QvPlayerData::set_levelIndex(3);
    KeyCollectable* key = PlaceKey();
    ASSERT_TRUE(key->GetObject().ActiveSelf());

    key->OnTriggerEnter2D(Unit(Crowd::GuyFaction::Bad));
    EXPECT_FALSE(key->Collected()) << "an enemy passes it by";
    // Two units reach it in the same contact dispatch.
    platform::physics::Collider2D& first = Unit();
    platform::physics::Collider2D& second = Unit();
    // Direct calls reach the handler even after the first has switched the sensor off, so the key
    // itself must remember that it was collected. Without that the count and the event would both
    // go to two.
    key->OnTriggerEnter2D(first);
    key->OnTriggerEnter2D(second);
    EXPECT_TRUE(key->Collected());
    EXPECT_EQ(ChestRoomKeysManager::CurrentKeys(), 1);
    EXPECT_EQ(ChestRoomKeysManager::LastCollectedKeyLevel(), 3);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(key->GetComponent<platform::physics::Collider2D>()->Enabled()) << "its sensor is off";
}

TEST_F(KeysTest, KeysAndTheLastKeyLevelOutliveARestartAndTheRoomOpensAtThree) {
    ChestRoomKeysManager* keys = MakeKeys();
    // Leaves two keys held and 4 as the last key level, one short of opening the room. After the
    // restart that same 4 refuses level 5 and allows 6.
    for (int level : {2, 4})
        keys->ComputeKeyCollected(level);
    EXPECT_FALSE(keys->CanOpenChestRoom());
    ASSERT_TRUE(PlayerPrefs::Save());
    Start(); // the store read again from its file

    EXPECT_EQ(ChestRoomKeysManager::CurrentKeys(), 2);
    EXPECT_FALSE(keys->ShouldSpawnKey(5));
    EXPECT_TRUE(keys->ShouldSpawnKey(6));
    keys->ComputeKeyCollected(6);
    EXPECT_TRUE(keys->CanOpenChestRoom());
    EXPECT_TRUE(keys->HasEnoughKey());
    // Self-play separates the two checks, which agree until here: HasEnoughKey turns false,
    // CanOpenChestRoom does not.
    host.selfPlaying = true;
    EXPECT_FALSE(keys->HasEnoughKey());
    EXPECT_TRUE(keys->CanOpenChestRoom()) << "the flow's check ignores self-play";

    keys->ResetKeys();
    EXPECT_FALSE(keys->CanOpenChestRoom());
    // Fills from none straight to three, without pick-ups.
    keys->FillKeys();
    EXPECT_EQ(ChestRoomKeysManager::CurrentKeys(), 3);
}

TEST_F(KeysTest, ThePickUpShowsTheKeysHeldForThreeSeconds) {
    ChestRoomKeysManager* keys = MakeKeys();
    platform::Object* canvas = Resources().Instantiate("UI/ChestRoom/KeyCanvas");
    ASSERT_NE(canvas, nullptr);
    Step();
    auto* display = canvas->GetComponent<Original::KeyCanvas>();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->EnableKeys.size(), 3u);
    platform::Object* root = display->Root.Get();
    EXPECT_FALSE(root->ActiveSelf());

    // Nothing here calls the canvas; it has to react to the manager's pick-ups by itself.
    keys->ComputeKeyCollected(2);
    keys->ComputeKeyCollected(4);
    EXPECT_TRUE(root->ActiveSelf());
    // Each slot shows exactly one of its two pictures. With two keys held, slots 0 and 1 are
    // enabled and slot 2 is disabled.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(display->EnableKeys[i].Get()->ActiveSelf(), i < 2);
        EXPECT_EQ(display->DisabledKeys[i].Get()->ActiveSelf(), i >= 2);
    }
    // The waits bracket the three seconds: still visible at 2.9, hidden at 3.1.
    StepSeconds(2.9);
    EXPECT_TRUE(root->ActiveSelf()) << "the second pick-up restarted the time";
    StepSeconds(0.2);
    EXPECT_FALSE(root->ActiveSelf());
}

} // namespace
