// The shipped level content built as the game builds it: for level indices 0 to 200 every course
// object that lands in the level was armed by its section (gates show their value, obstacles have
// their body, coins wait to be taken), the final zone carries its coin bands, and nothing logs an
// error on the way.
#include "app/GameTypes.h"
#include "crowd/pools/GuyPoolManager.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/course/Coin.h"
#include "level/course/CoinMultiplier.h"
#include "level/course/GrowthEffector.h"
#include "level/course/GrowthEffectorBehaviour.h"
#include "level/course/HoleScript.h"
#include "level/course/InteractableObstacle.h"
#include "level/course/LargeKnightSpawner.h"
#include "level/course/Spawner.h"
#include "level/run/QvGameManager.h"
#include "platform/log/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "tests/support/ContentTest.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Object;
using platform::log::Level;

std::string FirstError(const testing_support::LogCapture& logs) {
    for (const auto& line : logs.Lines())
        if (line.level >= Level::Error) return line.text;
    return {};
}

class CourseContentTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        QvGameManager::isSurvival = false;
        // Boss levels take their boss from the unit pools.
        pools = std::make_unique<Crowd::GuyPoolManager>();
        world = Engine().Service<platform::resources::Resources>().Instantiate("Level/GameWorld");
        ASSERT_NE(world, nullptr) << FirstError(logs);
        ASSERT_NE(LevelManager::instance, nullptr);
    }
    void TearDown() override {
        ThemeManager::theme = ThemeType::Basic;
        QvGameManager::isSurvival = false;
        pools.reset();
        HeadlessTest::TearDown();
    }

    void Build(int levelIndex) {
        LevelManager::instance->ClearLevel();
        Step();
        ThemeManager::theme = ThemeManager::ThemeForLevel(levelIndex);
        LevelManager::instance->SetupLevel(levelIndex);
        Step();
    }

    // The active T of the built sections and of the final zone (which stands outside the world).
    template <class T> std::vector<T*> Active() const {
        std::vector<T*> found;
        world->GetComponentsInChildren<T>(found);
        if (auto* zone = dynamic_cast<platform::Component*>(LevelManager::instance->FinalZone()))
            zone->GetObject().GetComponentsInChildren<T>(found);
        return found;
    }

    std::unique_ptr<Crowd::GuyPoolManager> pools;
    Object* world = nullptr;
};

// What every armed gate shows: the behaviour of its operation is on, holds the gate's value and
// writes it into its labels.
void ExpectArmed(const GrowthEffector& gate) {
    SCOPED_TRACE(gate.GetObject().Path());
    EXPECT_GT(gate.Value(), 0);
    const AGrowthEffectorBehaviour* behaviour = gate.CurrentBehaviour();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_TRUE(behaviour->GetObject().ActiveInHierarchy());
    EXPECT_EQ(behaviour->Value(), gate.Value());
    ASSERT_FALSE(behaviour->valueText.empty());
    for (const auto& text : behaviour->valueText) {
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetText(), behaviour->valuePrefix + std::to_string(gate.Value()));
    }
    EXPECT_NE(gate.SourceColor(), platform::Color{}) << "the gate theme gave no colour";
}

TEST_F(CourseContentTest, EveryLevelArmsEveryCourseObjectWithoutAnError) {
    int randomOrMystery = 0, subtractGates = 0, obstacles = 0, coins = 0, figures = 0, knights = 0, holes = 0;
    for (int L = 0; L <= 200; ++L) {
        SCOPED_TRACE(platform::Format("level index {}", L));
        logs.Clear();
        Build(L);
        EXPECT_EQ(FirstError(logs), "");

        // Every main section offers at least one choice: a gate that grows and one that costs.
        const auto gates = Active<GrowthEffector>();
        EXPECT_TRUE(
            std::ranges::any_of(gates, [](auto* g) { return g->Operation() == GrowthOperation::Multiply; }));
        EXPECT_TRUE(
            std::ranges::any_of(gates, [](auto* g) { return g->Operation() == GrowthOperation::Subtract; }));
        for (const GrowthEffector* gate : gates) {
            ExpectArmed(*gate);
            randomOrMystery += gate->random || gate->mysteryBox;
            subtractGates += gate->Operation() == GrowthOperation::Subtract;
        }
        for (InteractableObstacle* obstacle : Active<InteractableObstacle>()) {
            EXPECT_NE(obstacle->Body(), nullptr) << obstacle->GetObject().Path();
            EXPECT_EQ(obstacle->GetObject().Tag(), "Obstacle") << obstacle->GetObject().Path();
            ++obstacles;
        }
        for (const Coin* coin : Active<Coin>()) {
            EXPECT_TRUE(coin->Available()) << coin->GetObject().Path();
            ++coins;
        }
        for (const HoleScript* hole : Active<HoleScript>()) {
            EXPECT_EQ(hole->GetObject().Tag(), HoleScript::kTag);
            EXPECT_TRUE(hole->circle || hole->box) << hole->GetObject().Path();
            ++holes;
        }
        figures += static_cast<int>(Active<Spawner>().size());
        for (const LargeKnightSpawner* knight : Active<LargeKnightSpawner>()) {
            EXPECT_FALSE(knight->GuyDidEnter());
            ++knights;
        }

        // The climb-stairs zone ends on five coin bands, x1 to x5, still locked.
        std::vector<int> bands;
        for (const CoinMultiplier* band : Active<CoinMultiplier>()) {
            EXPECT_FALSE(band->Unlocked()) << band->GetObject().Path();
            bands.push_back(band->_multiplier);
        }
        std::ranges::sort(bands);
        EXPECT_EQ(bands, (std::vector<int>{1, 2, 3, 4, 5}));
    }
    // Each family shows up somewhere in the first two hundred levels.
    EXPECT_GT(randomOrMystery, 0);
    EXPECT_GT(subtractGates, 0);
    EXPECT_GT(obstacles, 0);
    EXPECT_GT(coins, 0);
    EXPECT_GT(figures, 0);
    EXPECT_GT(knights, 0);
    EXPECT_GT(holes, 0);
}

class CoinBandLoadTest : public testing_support::ContentTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
    }
};

TEST_P(CoinBandLoadTest, ABandWorthLessThanOneOrMoreThanFiveIsRefusedNamingTheField) {
    Write("templates/Band.json", platform::Format(R"({{"name": "Band", "components": [
        {{"type": "BoxCollider2D", "isTrigger": true, "size": [6, 0.4]}},
        {{"type": "Trigger2DListener"}},
        {{"type": "CoinMultiplier", "_multiplier": {}, "_trigger": "."}}]}})",
                                                  GetParam()));
    const bool valid = GetParam() >= 1 && GetParam() <= 5;
    Object* band = resources->Instantiate("Band");
    EXPECT_EQ(band != nullptr, valid);
    const std::string error = FirstError(logs);
    if (valid) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find("_multiplier"), std::string::npos) << error;
        EXPECT_NE(error.find("Band"), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, CoinBandLoadTest, ::testing::Values(-1, 0, 1, 5, 6));

} // namespace
