// The raid model: the opponent's buildings built from a layout, their health and the damage
// notices, the stand-alone raid's wall-first and town-hall-last targeting, the opponent's level,
// and the raid record's counters.
#include "meta/raid/OpponentLevel.h"
#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidBuildingView.h"
#include "meta/raid/RaidLayout.h"
#include "meta/raid/RaidZone.h"
#include "shell/flow/CrowdContracts.h"

#include "platform/core/Object.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "tests/support/ContentTest.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Castle::BuildingType;

// Exercises the raid model from single buildings up to a whole raid zone, using small templates
// and config written for the test. The base fixture owns the building data and a manager; tests
// create buildings from slots, request attacks, which only claim health, and land attacks, which
// take it away. Layout filling, the opponent level and the raid record's counters are checked on
// the same types. A derived fixture puts a raid zone on top, with a fake battle and a clock moved
// by hand, so waiting and completion can be stepped through.
class RaidModelTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // SetUp runs for every test here and in the derived fixture, but the registry is one
        // shared instance, so the type is registered a single time per process.
        static bool registered = false;
        if (!registered) {
            auto& registry = platform::resources::ComponentRegistry::Instance();
            // The reader takes no fields, so a template only has to name the type.
            registry.Register<Raid::RaidBuildingView>(
                "Raid.RaidBuildingView", [](Raid::RaidBuildingView&, platform::resources::FieldReader&) {});
            registered = true;
        }
        Write("templates/Raid/Tier.json",
              R"({"name": "Tier", "components": [{"type": "Raid.RaidBuildingView"}]})");
        for (BuildingType type : {BuildingType::Townhall, BuildingType::DefenseWall, BuildingType::GemMine,
                                  BuildingType::CoinMine, BuildingType::UnitBarrack}) {
            auto data = std::make_unique<Castle::BuildingData>();
            data->Type = type;
            data->tiers = {"Raid/Tier"};
            // Base health 3 and growth factor 1: the opponent's level leaves it at 3 unless a test
            // changes the data.
            data->maxHp = {3, 1};
            // The config gets a raw pointer and the map below takes ownership. Moving the
            // unique_ptr does not move the data, so the pointer stays valid.
            config.buildings.push_back(data.get());
            datas[type] = std::move(data);
        }
        manager.buildingConfigData = &config;
        manager.raidInfo = &info;
        manager.raidConfigData = &raidConfig;
        info.OpponentLevel = 1;
        world = Create("World");
    }
    void TearDown() override {
        // The buildings go first, while the base fixture is still set up.
        manager.ClearBuildings();
        ContentTest::TearDown();
    }
    // The config points at this same object, so a change made through the reference counts for
    // buildings created afterwards.
    Castle::BuildingData& Data(BuildingType type) { return *datas[type]; }
    // A building of that kind with that health.
    Raid::RaidBuildingInfo& Build(BuildingType type, int hp) {
        // This overwrites the health of the whole kind, not just of this building; later ones of
        // the kind start from it too.
        Data(type).maxHp = {static_cast<float>(hp), 1};
        auto* slot = Create("Slot", world)->AddComponent<Raid::RaidLayoutSlot>();
        slot->BuildingType = type;
        Raid::RaidBuildingInfo* info_ = manager.CreateBuilding(*slot, Data(type), *world);
        EXPECT_NE(info_, nullptr);
        return *info_;
    }
    // Asks where a unit tapped at that building would go, and gives null when no unit may leave. A
    // granted request claims a point of the target's pending health, so calling this twice is not
    // the same as calling it once.
    Raid::RaidBuildingInfo* Target(Raid::RaidBuildingInfo& tapped) {
        Raid::RaidBuildingView* target = nullptr;
        if (!manager.TryRequestAttack(*tapped.BuildingController(), target)) return nullptr;
        return target ? manager.GetBuildingInfo(*target) : nullptr;
    }

    // Owns what the config points to. It is declared before the config and the manager, so it is
    // destroyed after them.
    std::map<BuildingType, std::unique_ptr<Castle::BuildingData>> datas;
    Castle::BuildingConfigData config;
    Raid::RaidInfo info;
    Raid::RaidConfigData raidConfig;
    Raid::RaidBuildingManager manager;
    platform::Object* world = nullptr;
};

TEST_F(RaidModelTest, UnitsGoToTheWallFirstThenTheMinesAndBarrackAndTheTownHallLast) {
    auto& hall = Build(BuildingType::Townhall, 2);
    auto& wall = Build(BuildingType::DefenseWall, 5);
    auto& gem = Build(BuildingType::GemMine, 1);
    auto& coin = Build(BuildingType::CoinMine, 2);
    auto& barrack = Build(BuildingType::UnitBarrack, 1);

    // The taps alternate between coin mine and town hall, and the wall takes all five because it
    // has five health to claim.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Target(i % 2 ? hall : coin), &wall) << "tap " << i;
    // Nothing has hit the wall yet, but its health is fully claimed, so it no longer draws units.
    // This takes the first of the coin mine's two points.
    EXPECT_EQ(Target(coin), &coin);
    // The town hall waits while a mine or the barrack has health left to claim.
    Raid::RaidBuildingView* target = hall.BuildingController();
    EXPECT_FALSE(manager.TryRequestAttack(*hall.BuildingController(), target));
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(Target(coin), &coin);
    EXPECT_EQ(Target(gem), &gem);
    EXPECT_EQ(Target(barrack), &barrack);
    // The mines and the barrack have now been claimed 2 + 1 + 1 times, which is all their health,
    // so the hall's own two points open up.
    EXPECT_EQ(Target(hall), &hall);
    EXPECT_EQ(Target(hall), &hall);

    // Everything claimed: no unit leaves, yet the target is still named (units are on their way).
    target = nullptr;
    // Two cases return false and differ in the target: null while the hall must wait, the hall
    // itself once its health is all claimed.
    EXPECT_FALSE(manager.TryRequestAttack(*hall.BuildingController(), target));
    EXPECT_EQ(target, hall.BuildingController());
    // Requests touch only the pending health; the real health drops when an attack lands.
    EXPECT_GT(hall.Hp(), 0);
}

TEST_F(RaidModelTest, AHitToZeroTellsHealthThenTheViewThenTheRaidOnceAndAFallenBuildingTakesNoMore) {
    auto& mine = Build(BuildingType::CoinMine, 3);
    Raid::RaidBuildingView& view = *mine.BuildingController();
    std::vector<std::string> order;
    // All the listeners write to one list, so the order between the building, its view and the
    // manager can be compared in a single check.
    mine.OnHpChanged().Add([&] { order.push_back("hp " + std::to_string(static_cast<int>(mine.Hp()))); });
    view.OnDamaged().Add([&](Raid::RaidBuildingView&) { order.push_back("damaged"); });
    view.OnDestroyed().Add([&](Raid::RaidBuildingView&) { order.push_back("destroyed"); });
    view.OnDown().Add([&](Raid::RaidBuildingView&) { order.push_back("down"); });
    manager.OnBuildingDestroyed().Add([&](const Castle::BuildingData& d) {
        order.push_back(&d == &Data(BuildingType::CoinMine) ? "raid: coin mine" : "raid: ?");
    });

    // Health goes 3 to 2 and then 2 to 0. The last blow raises "destroyed" and "down" in place of
    // "damaged", and the third attack finds the building fallen and adds nothing.
    manager.Attack(view, 1);
    manager.Attack(view, 2);
    manager.Attack(view, 5);
    EXPECT_EQ(order,
              (std::vector<std::string>{"hp 2", "damaged", "hp 0", "destroyed", "down", "raid: coin mine"}));
    EXPECT_EQ(mine.Hp(), 0);
}

TEST_F(RaidModelTest, ABuildingTakesTheTierAndHealthOfTheOpponentLevelAndTheSlotsPlace) {
    Data(BuildingType::GemMine).maxHp = {10, 1.5f}; // 10 × 1.5^(L − 1)
    Data(BuildingType::GemMine).tiers = {"Raid/Tier", "Raid/Tier2"};
    // With a new tier every 2 levels, level 3 reaches the second tier.
    Data(BuildingType::GemMine).TierInterval = 2;
    Write("templates/Raid/Tier2.json",
          R"({"name": "Tier2", "components": [{"type": "Raid.RaidBuildingView"}]})");
    // Must be set before the building is created: 10 × 1.5² = 22.5 gives the health expected
    // below.
    info.OpponentLevel = 3;
    platform::Object* slotObject = Create("Slot", world);
    slotObject->GetTransform().SetPosition({4, 5, 0});
    auto* slot = slotObject->AddComponent<Raid::RaidLayoutSlot>();
    // A handle rather than the raw pointer, because creating the building removes the slot and the
    // handle can still be asked whether it lives.
    platform::Handle<Raid::RaidLayoutSlot> slotHandle(slot);
    Raid::RaidBuildingInfo* built = manager.CreateBuilding(*slot, Data(BuildingType::GemMine), *world);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->MaxHp(), 22); // 22.5 truncated
    // Nothing is claimed at first, so pending health starts equal to the full health.
    EXPECT_EQ(built->PendingHp, 22);
    EXPECT_EQ(built->BuildingController()->GetObject().Name(), "Tier2");
    EXPECT_EQ(built->BuildingController()->GetTransform().Position().x, 4);
    // The link runs both ways: the info knows its view and the view its health.
    EXPECT_EQ(built->BuildingController()->Health(), built);
    // The slot is checked after a frame has run, which gives its destruction time to take effect.
    Step();
    EXPECT_FALSE(slotHandle); // the slot made way for the building

    // A kind without tiers builds nothing, and says so.
    Data(BuildingType::Townhall).tiers.clear();
    auto* other = Create("Slot", world)->AddComponent<Raid::RaidLayoutSlot>();
    EXPECT_EQ(manager.CreateBuilding(*other, Data(BuildingType::Townhall), *world), nullptr);
}

TEST_F(RaidModelTest, ALayoutBuildsItsStaticSlotsThenSharesEachRandomKindOnce) {
    platform::Object* layoutObject = Create("Layout", world);
    auto* layout = layoutObject->AddComponent<Raid::RaidBuildingSlotListController>();
    // Makes a slot of the given kind under the layout; the caller decides which list it joins.
    auto slot = [&](BuildingType type) {
        auto* s = Create("Slot", layoutObject)->AddComponent<Raid::RaidLayoutSlot>();
        s->BuildingType = type;
        return platform::Handle<Raid::RaidLayoutSlot>(s);
    };
    layout->staticSlots = {slot(BuildingType::DefenseWall), slot(BuildingType::Townhall)};
    // Three random slots for three kinds, so sharing each kind once uses up the list exactly.
    layout->randomSlots = {slot(BuildingType::Random), slot(BuildingType::Random),
                           slot(BuildingType::Random)};
    layout->buildingDataList = {BuildingType::GemMine, BuildingType::CoinMine, BuildingType::UnitBarrack};

    std::vector<std::pair<BuildingType, bool>> made;
    Raid::LayoutFill fill;
    fill.onCreated = [&](Raid::RaidBuildingInfo& b, bool fromStatic) {
        made.emplace_back(b.BuildingData().Type, fromStatic);
    };
    // The pick gets the number of kinds left and returns an index. With 3, 2 and 1 left it returns
    // 2, 1 and 0, giving barrack, coin mine, gem mine; that order only comes out if a used kind
    // leaves the list.
    fill.pick = [](int count) { return count - 1; }; // always the last kind left
    EXPECT_EQ(Raid::FillLayout(*layout, manager, config, *world, fill), 5);
    EXPECT_EQ(made, (std::vector<std::pair<BuildingType, bool>>{{BuildingType::DefenseWall, true},
                                                                {BuildingType::Townhall, true},
                                                                {BuildingType::UnitBarrack, false},
                                                                {BuildingType::CoinMine, false},
                                                                {BuildingType::GemMine, false}}));
    EXPECT_EQ(manager.GetAllBuildings().size(), 5u);

    // Clearing destroys the buildings and forgets them.
    Raid::RaidBuildingView* wall = manager.GetBuildingController(Data(BuildingType::DefenseWall));
    ASSERT_NE(wall, nullptr);
    // Taken before clearing, since the raw pointer says nothing about whether the view still
    // exists.
    platform::Handle<Raid::RaidBuildingView> wallHandle(wall);
    manager.ClearBuildings();
    Step();
    EXPECT_FALSE(wallHandle);
    EXPECT_TRUE(manager.GetAllBuildings().empty());
    EXPECT_EQ(manager.GetBuildingInfo(Data(BuildingType::DefenseWall)), nullptr); // logged, not thrown
}

TEST(RaidOpponentLevel, TheTownHallPlusTheDropIsNeverBelowOne) {
    struct Case {
        int townhall, drop, level;
    };
    // 3 − 1 gives 2 as it stands, while 1 − 3 gives −2 and is raised to 1.
    for (Case c : {Case{0, 1, 1}, Case{3, -1, 2}, Case{1, -3, 1}, Case{1, 1, 2}, Case{4, 0, 4}})
        EXPECT_EQ(Raid::OpponentLevelFromTownHall(c.townhall, c.drop), c.level)
            << c.townhall << " + " << c.drop;
}

TEST(RaidInfoCounters, ChangesRaiseTheirEventsAndProgressNeedsBuildings) {
    Raid::RaidInfo info;
    int stolen = 0, spent = 0;
    info.OnStolenCurrencyChanged().Add([&] { ++stolen; });
    info.OnSpentUnitChanged().Add([&] { ++spent; });
    info.ChangeStolenCurrency(2.5f);
    // Setting replaces the 2.5 instead of adding to it, hence 7 and not 9.5, and it raises the
    // same event as a change does.
    info.SetStolenCurrency(7);
    info.ChangeSpentUnit(3);
    EXPECT_EQ(info.StolenCurrency, 7);
    EXPECT_EQ(info.SpentUnit, 3);
    EXPECT_EQ(stolen, 2);
    EXPECT_EQ(spent, 1);

    // A raid that counts no buildings yet gives no progress rather than a division by zero.
    info.BuildingDestroyed();
    EXPECT_EQ(info.RaidProgress, 0);
    info.TotalBuildings = 4;
    // The building that fell before the total was known still counts: 2 of 4 is 0.5.
    info.BuildingDestroyed();
    EXPECT_FLOAT_EQ(info.RaidProgress, 0.5f);
}

} // namespace

namespace {

// A battle whose only moving part is the conquered flag. It reports no enemies left even before it
// is won, so a zone that went by that number would start its raid too early.
class FakeBattleZone final : public Crowd::IBattleZone {
public:
    void Init(const Crowd::BattleZoneInfo&) override {}
    void Clip(::ClippableTerrain*, int) override {}
    int RemainingBadGuys() const override { return 0; }
    bool Conquered() const override { return conquered; }
    Qor::Event<>& OnInit() override { return event; }
    Qor::Event<>& OnBattleInit() override { return event; }
    bool conquered = false;
    Qor::Event<> event;
};

// The level-end raid zone over buildings made by the model above: no units, a fake battle and
// clock, the hand-over counted.
class RaidZoneTest : public RaidModelTest {
protected:
    // The zone over a layout of static slots at those places.
    Raid::RaidZone& MakeZone(const std::vector<std::pair<BuildingType, platform::Vec3>>& slots = {}) {
        platform::Object* object = Create("Zone");
        auto* layout = Create("Castle", object)->AddComponent<Raid::RaidBuildingSlotListController>();
        for (const auto& [type, at] : slots) {
            auto* slot = Create("Slot", &layout->GetObject())->AddComponent<Raid::RaidLayoutSlot>();
            slot->BuildingType = type;
            // The place is set before Init, since a building takes over its slot's position when
            // it is created.
            slot->GetTransform().SetPosition(at);
            layout->staticSlots.emplace_back(slot);
        }
        zone = object->AddComponent<Raid::RaidZone>();
        // Everything the zone works with has to be in place before Init, which already builds the
        // layout through the manager.
        zone->buildingManager = &manager;
        zone->buildingConfigData = &config;
        zone->raidInfo = &info;
        zone->raidConfigData = &raidConfig;
        zone->battleZone = &battle;
        // Time moves only when a test changes the clock, so the wait can be checked right at its
        // limit.
        zone->now = [this] { return clock; };
        // Counts the hand-overs instead of finishing a level, which lets a test tell one from two.
        zone->completeLevel = [this] { ++completed; };
        zone->maxWaitRaidTime = 5;
        zone->Init();
        return *zone;
    }
    FakeBattleZone battle;
    Raid::RaidZone* zone = nullptr;
    float clock = 0;
    int completed = 0;
};

TEST_F(RaidZoneTest, ABattleNeverWonNeverStartsTheRaidAndAnEmptyRaidEndsAfterTheWait) {
    MakeZone();
    // The clock runs to 30, well past the wait of 5, without effect: the wait does not count
    // before the battle is won.
    for (int frame = 0; frame < 3; ++frame, clock += 10)
        zone->Update();
    EXPECT_FALSE(zone->Started());
    EXPECT_EQ(completed, 0);

    battle.conquered = true;
    zone->Update();
    EXPECT_TRUE(zone->Started());
    // Started at 30 and now at 35, exactly the wait; the raid ends only once more than 5 has
    // passed.
    clock += 5; // not more than the wait yet
    zone->Update();
    EXPECT_EQ(completed, 0);
    clock += 0.1f;
    // Without a frame to show it on, the more-units offer falls through and the level goes on.
    zone->Update();
    zone->Update();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(zone->Completed());
    // Neither another update nor a direct request hands the level on a second time.
    zone->Update();
    zone->TryCompleteLevel();
    EXPECT_EQ(completed, 1);
}

TEST_F(RaidZoneTest, TheNearestStandingBuildingIsTheTargetAndATieGoesToTheEarlier) {
    // Cleared so that the 3 checked below can only come from the zone's own count.
    info.TotalBuildings = 0;
    MakeZone({{BuildingType::CoinMine, {2, 5, 0}},
              {BuildingType::UnitBarrack, {-2, 5, 0}},
              {BuildingType::Townhall, {0, 9, 0}}});
    // The buildings keep the order of the slots, which the indices below and the tie rule rely on.
    ASSERT_EQ(zone->Buildings().size(), 3u);
    EXPECT_EQ(info.TotalBuildings, 3);
    Raid::RaidBuildingInfo* mine = zone->Buildings()[0];
    Raid::RaidBuildingInfo* barrack = zone->Buildings()[1];
    Raid::RaidBuildingInfo* hall = zone->Buildings()[2];
    // Squared distances from the origin are 29 for both the mine and the barrack, and 81 for the
    // hall.
    EXPECT_EQ(zone->NearestStanding({0, 0, 0}), mine); // equal distance: the one built first
    // From here the barrack is 1 away and the mine 3.
    EXPECT_EQ(zone->NearestStanding({-1, 5, 0}), barrack);
    // 10 is more than the 3 health these buildings have, so one attack brings the mine down and
    // the search passes over it.
    manager.Attack(*mine->BuildingController(), 10);
    EXPECT_EQ(zone->NearestStanding({0, 0, 0}), barrack);
    manager.Attack(*barrack->BuildingController(), 10);
    EXPECT_EQ(info.TotalBuildingsDestroyed, 2);
    EXPECT_EQ(zone->NearestStanding({0, 0, 0}), hall);
    manager.Attack(*hall->BuildingController(), 10);
    // With no building standing there is no target, so callers must be ready for null.
    EXPECT_EQ(zone->NearestStanding({0, 0, 0}), nullptr);
    EXPECT_FLOAT_EQ(info.RaidProgress, 1);
    // The last fall hands the level on a frame later, not at once.
    EXPECT_EQ(completed, 0);
}

} // namespace
