// Survival in the whole game: the menu's entry starts a run on the first survival section, the
// run's extra soldiers and knights join the crowd at play, and a battle's shields make units of
// the crowd invincible for a while.
#include "app/GameStart.h"
#include "crowd/units/GuyController.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/run/QvGameManager.h"
#include "original/survival/SurvivalBoostWidgets.h"
#include "original/survival/SurvivalScreen.h"
#include "platform/core/Random.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

#include <algorithm>

namespace {

using Original::SurvivalScreen;

class SurvivalInGameTest : public app_test::WholeGameTest {};

TEST_F(SurvivalInGameTest, ARunFromTheMenuSpawnsItsArmyAtPlayAndShieldsTheCrowdInBattle) {
    // The seed is fixed before the game starts, so the random choices made during start-up and the
    // run repeat from one test run to the next.
    platform::Random::LockSeed(11);
    app::Options options;
    options.headless = true;
    ASSERT_TRUE(app::StartGame(Engine(), options));
    // The wait covers up to 30 × 60 = 1800 frames. It asks for the screen, the level manager and a
    // non-empty crowd together, because the lines below use all three without waiting again.
    ASSERT_TRUE(StepUntil(
        [] {
            QvGameManager* run = QvGameManager::Instance();
            return run && run->state == GameState::mainMenu && SurvivalScreen::view() &&
                   LevelManager::instance && !LevelManager::instance->goodGuys.empty();
        },
        30))
        << "the first level never stood";

    SurvivalScreen* screen = SurvivalScreen::view();
    screen->EnterFromMenu();
    EXPECT_TRUE(QvGameManager::isSurvival);
    EXPECT_TRUE(screen->active());
    EXPECT_EQ(QvPlayerData::survivalLevel(), 1);
    Step(3);
    LevelManager* levels = LevelManager::instance;
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->sectionNames.size(), 2u);
    EXPECT_EQ(levels->sectionNames[1], "Level/Sections/Survival/SU1") << "a run starts on the first section";
    EXPECT_EQ(SurvivalScreen::themeID(), 0) << "a run starts on the first theme";
    EXPECT_EQ(ThemeManager::theme, ThemeType::Basic) << "the level follows the run's theme";

    screen->boost1Button.Get()->Tapped();
    ASSERT_TRUE(StepUntil([screen] { return screen->PlayShown(); }, 2));
    // The levels are written straight into the run, so no purchase is needed. They have to be in
    // place before the play tap, which turns them into units: 3 soldiers + 1 knight = 4 newcomers.
    screen->run.armyLevel = 3;
    screen->run.knightLevel = 1;
    // Counted before the tap, so the checks below measure only what play adds and do not depend on
    // the level's own starting crowd.
    const size_t crowd = levels->goodGuys.size();
    screen->PlayButtonTapped();
    EXPECT_EQ(QvGameManager::Instance()->state, GameState::game);
    // The result is dropped on purpose: on a timeout the exact count below fails and prints the
    // real size, and that same check also catches too many units.
    StepUntil([&] { return levels->goodGuys.size() >= crowd + 4; }, 1);
    EXPECT_EQ(levels->goodGuys.size(), crowd + 4) << "three soldiers and a knight join the crowd";
    EXPECT_EQ(
        std::ranges::count_if(levels->goodGuys, [](Crowd::IGuyController* g) { return g->IsLargeKnight(); }),
        1);

    screen->run.shieldLevel = 10;
    screen->BattleInit(7);
    Step();
    EXPECT_GE(screen->ShieldsGiven(), 1);
    // With one charge already given, the other three need about 0.3 seconds, so 0.6 leaves room to
    // spare.
    StepSeconds(0.6); // the charges follow one another a tenth of a second apart
    EXPECT_EQ(screen->ShieldsGiven(), 4) << "ceil(10 × 0.5 ÷ 10 × 7) charges";
    // The list holds interface pointers, so each is cast to the class that knows about
    // invincibility; a unit of another class counts as unshielded.
    const auto shielded = std::ranges::count_if(levels->goodGuys, [](Crowd::IGuyController* g) {
        auto* unit = dynamic_cast<Crowd::GuyController*>(g);
        return unit && unit->IsInvincible();
    });
    // Four charges must give four invincible units, so two charges landing on the same unit would
    // fail here.
    EXPECT_EQ(shielded, 4);
}

} // namespace
