// Leaving a survival run goes back to the survival tab of the navigation bar, through the tab's
// own screen class, and the tab's state shows the survival menu again.
#include "app/GameStart.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UIFrame.h"
#include "level/run/QvGameManager.h"
#include "meta/home/NavBarButton.h"
#include "meta/home/NavBarScreen.h"
#include "original/survival/SurvivalScreen.h"
#include "platform/core/Random.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/MenuStates.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

#include <filesystem>
#include <fstream>

namespace {

class SurvivalTabTest : public app_test::WholeGameTest {
protected:
    static Corvane::InjectionFramework::DiContainer& Container() {
        return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    }
    // Finds the tab by its state, not by a fixed position, so a reordered bar still works. It is a
    // template because the two bars are separate screen classes that both have navBarInfos. An
    // absent tab gives nullopt, which callers must check before using the index.
    template <class Bar> static std::optional<size_t> SurvivalTab(Bar& bar) {
        for (size_t i = 0; i < bar.navBarInfos.size(); ++i)
            if (bar.navBarInfos[i].StateName == Home::NavBarState::Survival) return i;
        return std::nullopt;
    }
    // True when the game's current state is an S. It is polled from the first frames of the start,
    // so it asks whether the state machine is registered before getting it; until then the answer
    // is simply false. The cast also gives false when there is no current state.
    template <class S> static bool InState() {
        return Container().Has<Game::Flow::GameFSM>() &&
               dynamic_cast<S*>(Container().Get<Game::Flow::GameFSM>().CurrentState()) != nullptr;
    }
};

TEST_F(SurvivalTabTest, RestartingARunSelectsTheSurvivalTabAndItsMenu) {
    platform::Random::LockSeed(4);
    // Set before StartGame, so the game comes up with survival already unlocked.
    QvPlayerData::set_levelIndex(31); // past survival's unlock
    app::Options options;
    options.headless = true;
    ASSERT_TRUE(app::StartGame(Engine(), options));
    ASSERT_TRUE(StepUntil(
        [] { return InState<Game::Flow::MenuOriginalGameTabState>() && QvGameManager::Instance(); }, 30))
        << "the play tab never opened";
    auto* bar = Container().Get<Corvane::UIFramework::UIFrame>().GetScreen<Home::NavBarScreen>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->CurrentTab().has_value());
    const auto survivalTab = [bar]() -> std::optional<size_t> {
        for (size_t i = 0; i < bar->navBarInfos.size(); ++i)
            if (bar->navBarInfos[i].StateName == Home::NavBarState::Survival) return i;
        return std::nullopt;
    }();
    ASSERT_TRUE(survivalTab.has_value()) << "the original bar has no survival tab";
    // The run must begin from another tab; otherwise the same comparison after the restart would
    // pass without any tab change.
    EXPECT_NE(bar->CurrentTab(), survivalTab);

    // One call has to move three things together: the state machine, the bar's selected tab and
    // the survival screen. The checks below look at each one, since any of them could change
    // without the others.
    QvGameManager::Instance()->RestartSurvivalButtonTapped();
    Step(2);
    EXPECT_TRUE(InState<Game::Flow::MenuSurvivalState>());
    EXPECT_EQ(bar->CurrentTab(), survivalTab);
    ASSERT_NE(Original::SurvivalScreen::view(), nullptr);
    EXPECT_TRUE(Original::SurvivalScreen::view()->active()) << "the tab's state shows the survival menu";
    EXPECT_TRUE(QvGameManager::isSurvival);
}

TEST_F(SurvivalTabTest, TheNewerMetasBarHasASurvivalTabARestartedRunReturnsTo) {
    platform::Random::LockSeed(4);
    QvPlayerData::set_levelIndex(31);
    // The config file must be complete before StartGame is given its path. The stream below is a
    // temporary, so it is flushed and closed at the end of its own statement.
    const std::filesystem::path config = DataDir() / "newer_meta.json";
    std::ofstream(config)
        << R"({"Enabled": true, "items": {"QvGameManager.GameGlobalsRemote": {"preserveOriginalGame": false}}})";
    app::Options options;
    options.headless = true;
    options.configFile = config.string();
    ASSERT_TRUE(app::StartGame(Engine(), options));
    // Reaching this state instead of the play tab of the test above shows that the config took
    // effect, so a file that was ignored fails here and not in a later check.
    ASSERT_TRUE(
        StepUntil([] { return InState<Game::Flow::MenuZunMetaState>() && QvGameManager::Instance(); }, 30))
        << "the home tab never opened";
    // This meta has its own bar class, so asking the frame for NavBarScreen would not do here.
    auto* bar = Container().Get<Corvane::UIFramework::UIFrame>().GetScreen<Home::NavBarScreenZun>();
    ASSERT_NE(bar, nullptr);
    const std::optional<size_t> tab = SurvivalTab(*bar);
    ASSERT_TRUE(tab.has_value()) << "the newer meta's bar has no survival tab";
    EXPECT_FALSE(bar->navBarInfos[*tab].Button->IsLocked) << "survival is unlocked past its level";

    QvGameManager::Instance()->RestartSurvivalButtonTapped();
    Step(2);
    EXPECT_TRUE(InState<Game::Flow::MenuSurvivalState>());
    // Both sides are optionals and tab is known to hold a value, so a bar with nothing selected
    // fails too.
    EXPECT_EQ(bar->CurrentTab(), tab);
    ASSERT_NE(Original::SurvivalScreen::view(), nullptr);
    EXPECT_TRUE(Original::SurvivalScreen::view()->active());
}

} // namespace
