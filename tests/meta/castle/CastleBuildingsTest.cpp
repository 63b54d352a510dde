// The castle's slots with building objects made on a headless engine: refresh, damage, repair,
// upgrade rules and raids while the player was away.
#include "framework/toolbox/TemplateInstantiation.h"
#include "framework/util/TimeUtils.h"
#include "meta/castle/BuildingObjects.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CastleManager.h"
#include "tests/support/Headless.h"

#include <array>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Castle;
using namespace std::chrono_literals;

// The order matters: the tests address data and slots by these positions, so 0 is the town hall, 1
// the wall, 2 the gem mine, 3 the coin mine and 4 the barrack.
constexpr std::array<BuildingType, 5> kKinds = {BuildingType::Townhall, BuildingType::DefenseWall,
                                                BuildingType::GemMine, BuildingType::CoinMine,
                                                BuildingType::UnitBarrack};

// One building of each kind, with the manager and the castle wired by hand to the same model and
// config. Slots exist after SetUp but are not registered; a test first sets the saved state, then
// calls AddSlots to open the castle.
class CastleBuildingsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (size_t i = 0; i < kKinds.size(); ++i) {
            BuildingData& b = data[i];
            Qor::Toolbox::UniqueDataAsset::UidField(b) = "b" + std::to_string(i);
            b.Type = kKinds[i];
            b.tiers = {"look"};
            b.maxHp = {5, 1};
            // The config holds addresses into data, which works because a std::array never moves
            // its elements.
            config.buildings.push_back(&b);
        }
        // Set apart from the 5 of the others so that the loot check can tell whether the wall's
        // health was used.
        data[1].maxHp = {100, 1}; // the wall
        // A look: the controller, its view, and a repair effect that plays for half a second.
        Qor::Toolbox::TemplateInstantiation::Set([this](std::string_view, platform::Object* parent) {
            platform::Object* root = Create("Look", parent);
            root->AddComponent<BuildingController>();
            platform::Object* vfx = Create("Repair", root);
            vfx->AddComponent<RepairVfxController>()->duration = 0.5f;
            vfx->SetActive(false);
            auto* view = root->AddComponent<BuildingViewController>();
            view->repairVfx = vfx->GetComponent<RepairVfxController>();
            ++made;
            return root;
        });
        // The model and config are in place before OnInjected runs, so whatever it sets up can
        // already use them.
        buildings.playerModel = &model;
        buildings.buildingConfigData = &config;
        buildings.OnInjected();
        castleObject = Create("Castle");
        for (BuildingType kind : kKinds) {
            platform::Object* slot = Create("Slot", castleObject);
            slot->AddComponent<BuildingSlot>()->buildingType = kind;
            slots.push_back(slot->GetComponent<BuildingSlot>());
        }
        castle = castleObject->AddComponent<CastleManager>();
        castle->buildingManager = &buildings;
        castle->playerModel = &model;
        castle->buildingConfigData = &config;
        castle->raidedConfigData = &raided;
        castle->raidedInfo = &raidedInfo;
        castle->raidConfigData = &raidConfig;
        // Hands out the scripted rolls in order, then 0 once they run out. A 0 passes the raid
        // chance, so a test that sets no rolls gets its raid as soon as one is due.
        castle->random01 = [this] {
            float u = rolls.empty() ? 0.0f : rolls.front();
            if (!rolls.empty()) rolls.pop_front();
            return u;
        };
        Qor::TimeUtils::SetNowOverride(&now);
    }
    // The template factory captures this fixture and the clock override was given the address of a
    // member, so both are removed before the fixture goes. The manager is disposed of while the
    // engine still stands.
    void TearDown() override {
        Qor::TimeUtils::SetNowOverride(nullptr);
        Qor::Toolbox::TemplateInstantiation::Set({});
        buildings.Dispose();
        HeadlessTest::TearDown();
    }
    // Starts from each building's present level, so calling it again for the same level upgrades
    // nothing.
    void BuildAll(int level = 1) {
        for (BuildingData& b : data)
            for (int l = model.GetBuildingLevel(b); l < level; ++l)
                model.UpgradeBuilding(b);
    }
    void AddSlots() {
        for (BuildingSlot* slot : slots)
            buildings.AddSlot(*slot);
    }
    // Hands the clock over again after each change, so tests should move time through here and not
    // by changing now.
    void Advance(std::chrono::microseconds d) {
        now += d;
        Qor::TimeUtils::SetNowOverride(&now);
    }
    // Uses the model's record without a null check, so the building must be built first.
    float Hp(int i) { return model.GetBuilding(data[static_cast<size_t>(i)])->NormalizedHp(); }

    std::array<BuildingData, 5> data;
    BuildingConfigData config;
    PlayerModel model;
    CastleBuildingManager buildings;
    platform::Object* castleObject = nullptr;
    std::vector<BuildingSlot*> slots;
    CastleManager* castle = nullptr;
    RaidedConfigData raided;
    RaidedInfo raidedInfo;
    Raid::RaidConfigData raidConfig;
    std::deque<float> rolls;
    int made = 0;
    Qor::DateTime now = Qor::TimeUtils::GetDateFromFormattedTimestamp("06/01/2030 12:00:00");
};

TEST_F(CastleBuildingsTest, PartialDamageFoundAtOpeningBecomesDown) {
    BuildAll();
    // Set before AddSlots, so the damage is already in the save when the castle opens. Both the
    // save and the health object made for the scene must then read 0.
    model.ChangeNormalizedHp(data[2], 0.6f); // 3 of 5
    AddSlots();
    EXPECT_EQ(Hp(2), 0.0f);
    EXPECT_EQ(Hp(0), 1.0f);
    Raid::IHealth* health = buildings.GetBuildingHealth(data[2]);
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->MaxHp(), 5);
    EXPECT_EQ(health->Hp(), 0);
}

TEST_F(CastleBuildingsTest, RepairRestoresTheSaveOnlyWhenTheEffectHasPlayed) {
    BuildAll();
    AddSlots();
    buildings.SetBuildingDown(data[3]);
    int hpEvents = 0, repairs = 0;
    // Subscribed after the building went down, so the one event counted is the repair's own.
    model.OnBuildingHpChanged().Add([&](const Qor::Toolbox::UniqueDataAsset&) { ++hpEvents; });
    buildings.OnRepairStarted.Add([&](const BuildingData&) { ++repairs; });
    buildings.Repair(data[3]);
    EXPECT_EQ(repairs, 1);
    Step(10);
    EXPECT_EQ(Hp(3), 0.0f) << "still down while the effect plays";
    // Passes the half second for which the fixture's effect plays.
    StepSeconds(0.6);
    EXPECT_EQ(Hp(3), 1.0f);
    EXPECT_EQ(hpEvents, 1);
}

TEST_F(CastleBuildingsTest, ReopeningRegistersNoSlotTwiceAndReplacesTheObjects) {
    BuildAll();
    AddSlots();
    AddSlots();
    EXPECT_EQ(buildings.GetAllSlots().size(), 5u);
    // Five slots opened twice make 5 + 5 = 10 objects, while the slot list stays at five.
    EXPECT_EQ(made, 10) << "every object made anew (an address may be reused, so count them)";
    EXPECT_NE(buildings.GetBuildingController(data[0]), nullptr);
    // Only the model is told of the upgrade; the manager has to react to it by itself.
    model.UpgradeBuilding(data[0]);
    EXPECT_EQ(made, 11) << "a level-up replaces the object";
}

TEST_F(CastleBuildingsTest, ATapOnADownBuildingRepairsItForFree) {
    BuildAll();
    AddSlots();
    buildings.SetBuildingDown(data[4]);
    std::vector<const BuildingData*> repaired;
    buildings.OnRepairStarted.Add([&](const BuildingData& b) { repaired.push_back(&b); });
    // The tap goes in at the castle and must come out as a repair started by the manager.
    castle->TapSlot(*slots[4]);
    EXPECT_EQ(repaired, (std::vector<const BuildingData*>{&data[4]}));
    StepSeconds(0.6);
    EXPECT_EQ(Hp(4), 1.0f);
}

TEST_F(CastleBuildingsTest, UpgradesFollowTheTownHall) {
    struct Case {
        int hall, mine, other;
        bool hallMay, mineMay;
    };
    // The hall may rise only when every other building has reached its level, and the mine only
    // while it is below the hall. With hall 2 and mine 1, the hall waits and the mine may go up;
    // with hall 2, mine 2 and the others at 0, neither may.
    for (const Case& c : {Case{2, 1, 2, false, true}, Case{2, 2, 2, true, false}, Case{2, 2, 0, false, false},
                          Case{1, 0, 1, false, true}, Case{3, 3, 3, true, false}}) {
        // Each case needs a new model, since the loops only ever raise levels from zero.
        PlayerModel fresh;
        buildings.playerModel = &fresh;
        for (int l = 0; l < c.hall; ++l)
            fresh.UpgradeBuilding(data[0]);
        for (int l = 0; l < c.mine; ++l)
            fresh.UpgradeBuilding(data[3]);
        for (size_t i : {1u, 2u, 4u})
            for (int l = 0; l < c.other; ++l)
                fresh.UpgradeBuilding(data[i]);
        EXPECT_EQ(buildings.HasUpgradeRequirement(data[0]), c.hallMay)
            << "hall " << c.hall << " mine " << c.mine;
        EXPECT_EQ(buildings.HasUpgradeRequirement(data[3]), c.mineMay)
            << "hall " << c.hall << " mine " << c.mine;
        // Put back before the local model is destroyed, so that the manager never keeps a pointer
        // to it.
        buildings.playerModel = &model;
    }
}

TEST_F(CastleBuildingsTest, ANeverRaidedCastleStartsItsWaitAtTheFirstOpening) {
    BuildAll();
    AddSlots();
    ASSERT_FALSE(model.LastRaidedTimestamp());
    // With no timestamp saved, the first call refuses the raid but records the present time, from
    // which the 12 hours run.
    EXPECT_FALSE(castle->TryGetRaided());
    ASSERT_TRUE(model.LastRaidedTimestamp());
    Advance(12h);
    EXPECT_TRUE(castle->TryGetRaided()) << "due one interval after the first opening";
}

TEST_F(CastleBuildingsTest, ARaidWhileAwayIsDueAfterTheIntervalWithEveryBuildingWhole) {
    BuildAll();
    AddSlots();
    model.ChangeRaidedTimestamp();
    Advance(11h);
    EXPECT_FALSE(castle->TryGetRaided());
    Advance(1h);
    model.ChangeNormalizedHp(data[4], 0);
    EXPECT_FALSE(castle->TryGetRaided()) << "a down building holds the raid off";
    model.ChangeNormalizedHp(data[4], 1);
    rolls = {0.6f}; // the roll of 60 does not pass a chance of 50
    // No time passes between these two calls. The lost roll leaves the raid due, and the next
    // call, with the rolls used up, draws 0 and passes.
    EXPECT_FALSE(castle->TryGetRaided());
    EXPECT_TRUE(castle->TryGetRaided());
}

TEST_F(CastleBuildingsTest, ARaidKnocksTheWallDownFirstAndShowsTheWallsWorthPerBuilding) {
    BuildAll();
    AddSlots();
    raidConfig.UnitToCoin = 2;
    for (float pick : {0.0f, 0.3f, 0.6f, 0.99f}) {
        // The previous round knocked buildings down and a down building blocks a raid, so every
        // round starts with full health and a new wait.
        model.ChangeRaidedTimestamp();
        for (BuildingData& b : data)
            model.ChangeNormalizedHp(b, 1);
        Advance(12h);
        // The first roll passes the raid chance, the second sets how many buildings fall and the
        // rest are there for choosing them.
        rolls = {0.0f, pick, 0.5f, 0.5f, 0.5f};
        ASSERT_TRUE(castle->TryGetRaided());
        EXPECT_EQ(Hp(1), 0.0f) << "the wall is always among them";
        int down = 0;
        for (int i = 0; i < 5; ++i)
            down += Hp(i) == 0.0f;
        // The picks 0, 0.3, 0.6 and 0.99 give 1, 2, 3 and 4 buildings, so even the highest leaves
        // one of the five standing.
        const int expected = 1 + static_cast<int>(pick * 4);
        EXPECT_EQ(down, expected) << "pick " << pick;
        // For the pick 0.3 that is 2 buildings × 2 coins × 100 HP = 400, although the second
        // building has only 5 HP itself.
        EXPECT_EQ(raidedInfo.StolenCurrency, expected * 2 * 100) << "the wall's 100 HP for each";
    }
}

} // namespace
