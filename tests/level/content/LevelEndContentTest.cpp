// The shipped final zones played with real units: past the bridge the crowd crosses the finish
// line and the goal, climbs the stairs band by band and opens the chest before the final line
// ends the level; a small crowd fills the lower floors and ends the level at rest. Also the
// level end's own rules: the chest pays once per build, the goal counts only own units on the
// ground, the bonus ending shows only for a zone armed without enemies.
#include "crowd/zones/BattleZone.h"
#include "crowd/zones/BattleZoneBridge.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/course/BonusEnding.h"
#include "level/course/Chest.h"
#include "level/course/Coin.h"
#include "level/course/CoinMultiplier.h"
#include "level/course/Goal.h"
#include "level/course/PyramidBaseScript.h"
#include "level/hud/GemUIAnimator.h"
#include "level/run/LevelEndManager.h"
#include "level/run/QvGameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/log/Format.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "shell/feedback/GuySoundScript.h"
#include "shell/feedback/SoundManager.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "tests/level/content/LevelRunTestSupport.h"
#include "tests/shell/player/QvPlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using level_content_test::FirstError;
using platform::Object;
using platform::Vec3;
using platform::log::Level;

class LevelEndContentTest : public player_test::QvPlayerDataTest {
protected:
    void SetUp() override {
        QvPlayerDataTest::SetUp();
        Start();
        run = std::make_unique<level_content_test::GameLevelRun>();
        QvGameManager::isSurvival = false;
        world = Engine().Service<platform::resources::Resources>().Instantiate("Level/GameWorld");
        ASSERT_NE(world, nullptr) << FirstError(logs);
    }
    void TearDown() override {
        ThemeManager::theme = ThemeType::Basic;
        QvGameManager::isSurvival = false;
        run.reset();
        QvPlayerDataTest::TearDown();
    }

    // Level index 0 built as the run loop builds it, its army sent back to the pools so the
    // crowd placed past the bridge has the road to itself.
    void BuildWithoutArmy(bool survival = false) {
        QvGameManager::isSurvival = survival;
        LevelManager& level = *LevelManager::instance;
        ThemeManager::theme = ThemeType::Basic;
        level.SetupLevel(0);
        Step();
        ASSERT_NE(LevelEndManager::Instance(), nullptr);
        LevelEndManager::Instance()->Init();
        const std::vector<Crowd::IGuyController*> army = level.badGuys;
        for (Crowd::IGuyController* guy : army)
            level.RemoveGuy(*guy);
        zone = &dynamic_cast<platform::Component*>(level.FinalZone())->GetObject();
        // The zone beaten: its bridge comes down and lets the crowd by.
        zone->Find("Bridge")->GetComponent<Crowd::BattleZoneBridge>()->LowerBridge();
    }

    // `count` soldiers in rows just past the bridge, running up the track.
    void AddCrowd(int count) {
        const Vec3 z = zone->GetTransform().Position();
        for (int i = 0; i < count; ++i) {
            const float x = -2.6f + 0.65f * static_cast<float>(i % 9);
            const float y = z.y + 2.75f - 0.3f * static_cast<float>(i / 9);
            ASSERT_NE(LevelManager::instance->AddGoodGuy({x, y, 0}, Crowd::GoodGuyType::GoodGuy), nullptr);
        }
    }

    // Plays until the level end reports completion, for at most `seconds` of game time.
    bool PlayUntilCompleted(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (LevelEndManager::Instance()->levelCompleted()) return true;
            Step();
        }
        return LevelEndManager::Instance()->levelCompleted();
    }

    template <class T> T* Find(const char* path) const {
        Object* object = zone->Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    std::vector<int> UnlockedBands() const {
        std::vector<CoinMultiplier*> bands;
        zone->GetComponentsInChildren<CoinMultiplier>(bands, true);
        std::vector<int> unlocked;
        for (const CoinMultiplier* band : bands)
            if (band->Unlocked()) unlocked.push_back(band->_multiplier);
        return unlocked;
    }

    std::unique_ptr<level_content_test::GameLevelRun> run;
    Object* world = nullptr;
    Object* zone = nullptr;
};

TEST_F(LevelEndContentTest, ABigCrowdClimbsEveryBandAndOpensTheChestBeforeTheFinalLine) {
    BuildWithoutArmy();
    Chest* chest = Find<Chest>("Stairs/Chest");
    Goal* goal = Find<Goal>("Goal");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetObject().Tag(), Goal::kTag) << "the tag that makes the units cheer";
    const int gemsBefore = QvPlayerData::coins();

    AddCrowd(45);
    ASSERT_TRUE(PlayUntilCompleted(40)) << "the climbers never reached the final line";
    EXPECT_TRUE(goal->Reached());
    EXPECT_TRUE(chest->Opened());
    EXPECT_EQ(UnlockedBands(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(LevelEndManager::Instance()->levelEndEntered());
    if (!QvCohorts::IsCounter187()) {
        EXPECT_EQ(QvPlayerData::coins() - gemsBefore, QvGameGlobals::GetNewBalancingEndReward(1))
            << "the chest pays the end reward of level 1 once";
    }
    EXPECT_EQ(FirstError(logs), "");
}

TEST_F(LevelEndContentTest, ASmallCrowdFillsTheLowerFloorsAndEndsTheLevelAtRest) {
    BuildWithoutArmy();
    AddCrowd(8);
    ASSERT_TRUE(PlayUntilCompleted(40)) << "the resting crowd never completed the level";
    const std::vector<int> bands = UnlockedBands();
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.front(), 1);
    EXPECT_LT(bands.size(), 5u) << "eight units cannot fill the floors up to the top";
    EXPECT_FALSE(Find<Chest>("Stairs/Chest")->Opened());
    EXPECT_GT(LevelEndManager::Instance()->RegisteredUnits(), 0u);
}

TEST_F(LevelEndContentTest, SurvivalRunsOnToAPlainFinalLine) {
    BuildWithoutArmy(true);
    EXPECT_EQ(Find<Chest>("Stairs/Chest"), nullptr);
    std::vector<PyramidBaseScript*> floors;
    zone->GetComponentsInChildren<PyramidBaseScript>(floors, true);
    EXPECT_TRUE(floors.empty());
    AddCrowd(6);
    ASSERT_TRUE(PlayUntilCompleted(20));
    EXPECT_TRUE(Find<Goal>("Goal")->Reached());
}

// Each band can only be met by the units standing on the floor below it, and the riser behind
// that floor holds those units back but for the gap where the band lies.
TEST_F(LevelEndContentTest, EveryStairBandFacesTheLayerOfTheFloorBelowIt) {
    BuildWithoutArmy();
    using platform::physics::LayerNumber;
    const auto& layers = Engine().Service<platform::physics::PhysicsWorld>().Layers();
    int standing = LayerNumber::Guy;
    const float finalLine = zone->Find("Stairs/FinalLine")->GetTransform().Position().y;
    for (int floor = 1; floor <= 5; ++floor) {
        SCOPED_TRACE(platform::Format("floor {}", floor));
        Object* band = zone->Find(platform::Format("Stairs/Floor{}", floor));
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(layers.Collides(band->Layer(), standing));
        EXPECT_LT(band->GetTransform().Position().y, finalLine);
        const int next = band->GetComponent<PyramidBaseScript>()->nextFloorNumber;
        const int climbed = next == 1 ? LayerNumber::GuyFloor1 : LayerNumber::GuyFloor2;
        Object* riser = band->Find("RiserLeft");
        ASSERT_NE(riser, nullptr);
        EXPECT_TRUE(layers.Collides(riser->Layer(), climbed));
        EXPECT_FALSE(layers.Collides(riser->Layer(), LayerNumber::Guy));
        if (floor > 1) {
            EXPECT_FALSE(layers.Collides(band->Layer(), LayerNumber::Guy));
        }
        standing = climbed;
    }
    EXPECT_TRUE(layers.Collides(zone->Find("Stairs/Chest")->Layer(), standing));
    EXPECT_TRUE(layers.Collides(zone->Find("Stairs/FinalLine")->Layer(), standing));
    Object* stop = zone->Find("Stairs/GroundStop");
    EXPECT_TRUE(layers.Collides(stop->Layer(), LayerNumber::Guy));
    EXPECT_FALSE(layers.Collides(stop->Layer(), LayerNumber::GuyFloor1));
    EXPECT_FALSE(layers.Collides(stop->Layer(), LayerNumber::GuyFloor2));
}

// The chest opens once per build and pays by cohort: gems outside "Counter187", five late coins
// in it; each opening sends five gem icons to the counter.
TEST_F(LevelEndContentTest, TheChestPaysOncePerBuildByCohort) {
    auto* gems = Create("Gems")->AddComponent<::Level::Hud::GemUIAnimator>();
    for (bool counter187 : {false, true}) {
        SCOPED_TRACE(counter187 ? "Counter187" : "other cohort");
        Sdk().Remote().SetCohort(counter187 ? std::optional<std::string>("Counter187") : std::nullopt);
        BuildWithoutArmy();
        Chest* chest = Find<Chest>("Stairs/Chest");
        ASSERT_NE(chest, nullptr);
        const int coins = QvPlayerData::coins(), late = QvPlayerData::collectedLateCoins();
        chest->Open();
        chest->Open();
        EXPECT_TRUE(chest->Opened());
        EXPECT_EQ(QvPlayerData::coins() - coins, counter187 ? 0 : QvGameGlobals::GetNewBalancingEndReward(1));
        EXPECT_EQ(QvPlayerData::collectedLateCoins() - late, counter187 ? Chest::kLateCoins : 0);
        EXPECT_EQ(gems->gemCounts, Chest::kBlastIcons);
        // The lid swings open and stays; the body swings out and back.
        StepSeconds(1.5);
        const float lidHalfTurn = std::abs(chest->_topRotationDegrees) / 2 * 3.14159265f / 180;
        EXPECT_NEAR(std::abs(chest->_top->GetTransform().LocalRotation().w), std::cos(lidHalfTurn), 1e-3f);
        EXPECT_NEAR(chest->_root->GetTransform().LocalRotation().w, 1, 1e-4f);
        chest->Init();
        EXPECT_FALSE(chest->Opened());
        EXPECT_NEAR(chest->_top->GetTransform().LocalRotation().w, 1, 1e-4f);
        LevelManager::instance->ClearLevel();
        Step();
    }
}

// The goal counts an own unit on the ground, not an enemy nor a unit up on the stairs; an own
// unit entering it cheers (the sound manager's win voice).
TEST_F(LevelEndContentTest, TheGoalCountsOwnUnitsOnTheGroundAndMakesThemCheer) {
    auto* sound = Create("SoundManager")->AddComponent<SoundManager>();
    Object* voiceObject = Create("Voice");
    auto* voice = voiceObject->AddComponent<GuySoundScript>();
    voice->voiceSource = voiceObject->AddComponent<platform::audio::AudioSource>();
    sound->guySounds.emplace_back(voice);
    sound->winClips = {platform::audio::AudioClip::Create("cheer", 1000, 1, std::vector<float>(500, 0.0f))};
    BuildWithoutArmy();
    Goal* goal = Find<Goal>("Goal");
    ASSERT_NE(goal, nullptr);
    const Vec3 p = goal->GetTransform().Position();
    LevelManager& level = *LevelManager::instance;

    Crowd::IGuyController* enemy = level.AddBadGuy(p.x, p.y, 0);
    Crowd::IGuyController* climber = level.AddGoodGuy({p.x + 1, p.y, 0}, Crowd::GoodGuyType::GoodGuy);
    ASSERT_TRUE(enemy && climber);
    climber->GuyObject().SetLayer(platform::physics::LayerNumber::GuyFloor1);
    for (Crowd::IGuyController* guy : {enemy, climber})
        goal->OnTriggerEnter2D(*guy->GuyObject().GetComponent<platform::physics::Collider2D>());
    EXPECT_FALSE(goal->Reached());
    EXPECT_FALSE(voice->voiceSource->IsPlaying());

    ASSERT_NE(level.AddGoodGuy({p.x - 1, p.y - 0.8f, 0}, Crowd::GoodGuyType::GoodGuy), nullptr);
    for (int i = 0; i < 60 && !goal->Reached(); ++i)
        Step();
    EXPECT_TRUE(goal->Reached());
    ASSERT_TRUE(voice->voiceSource->Clip());
    EXPECT_EQ(voice->voiceSource->Clip()->Name(), "cheer");
    EXPECT_TRUE(voice->voiceSource->IsPlaying());
    goal->Init();
    EXPECT_FALSE(goal->Reached());
}

// The bonus ending follows the arming of its zone: out with its coins re-armed when the zone has
// nobody to fight, away again when it has an army.
TEST_F(LevelEndContentTest, TheBonusEndingShowsOnlyForAZoneArmedWithoutEnemies) {
    BuildWithoutArmy();
    Object* bonus = zone->Find("BonusEnding");
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->ActiveSelf()) << "the level's own arming has an army";
    EXPECT_GT(bonus->GetComponent<BonusEnding>()->CoinCount(), 0u);

    Crowd::IBattleZone& battle = *LevelManager::instance->FinalZone();
    battle.Init({0, false});
    EXPECT_TRUE(bonus->ActiveSelf());
    std::vector<Coin*> coins;
    bonus->GetComponentsInChildren<Coin>(coins);
    ASSERT_FALSE(coins.empty());
    for (const Coin* bonusCoin : coins)
        EXPECT_TRUE(bonusCoin->Available());

    battle.Init({12, false});
    EXPECT_GT(battle.RemainingBadGuys(), 0);
    EXPECT_FALSE(bonus->ActiveSelf());
}

// Outside a level build a zone arms itself on its first frame: with nobody to fight, its bonus
// ending comes out, and the crowd beside it spawns on its own.
TEST_F(LevelEndContentTest, TheShowcaseArmsItsZoneEmptyAndSpawnsItsCrowd) {
    Object* showcase =
        Engine().Service<platform::resources::Resources>().Instantiate("Level/Showcase/BonusShowcase");
    ASSERT_NE(showcase, nullptr) << FirstError(logs);
    StepSeconds(1.0);
    Object* bonus = showcase->Find("Zone/BonusEnding");
    if (!bonus) bonus = WorldObject::Instance()->sectionParentNode->Find("Zone/BonusEnding");
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->ActiveSelf());
    EXPECT_EQ(LevelManager::instance->goodGuys.size(), 10u);
    EXPECT_EQ(FirstError(logs), "");
}

// A unit held back by the drawbridge's barrier still stands in the engage box: the battle sees it
// and can be won, else the barrier never drops and the level never ends.
TEST_F(LevelEndContentTest, TheEngageBoxReachesTheBridgesBarrier) {
    for (bool survival : {false, true}) {
        SCOPED_TRACE(survival ? "survival" : "original game");
        BuildWithoutArmy(survival);
        auto* battle = zone->GetComponent<Crowd::BattleZone>();
        ASSERT_NE(battle, nullptr);
        const float barrier = zone->Find("BridgeBarrier")->GetTransform().Position().y - 0.2f;
        for (float x : {-3.2f, 0.0f, 3.2f})
            EXPECT_TRUE(battle->InBattleZone(x, barrier - 0.25f)) << x;
        LevelManager::instance->ClearLevel();
        Step();
    }
}

} // namespace
