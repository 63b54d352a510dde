// Leaving a survival run goes back to the survival tab of the navigation bar, through the tab's
// own screen class, and the tab's state shows the survival menu again.
#include "app/GameStart.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UIFrame.h"
#include "level/run/QvGameManager.h"
#include "meta/home/NavBarScreen.h"
#include "original/survival/SurvivalScreen.h"
#include "platform/core/Random.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/MenuStates.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

namespace {

class SurvivalTabTest : public app_test::WholeGameTest {
protected:
    static Corvane::InjectionFramework::DiContainer& Container() {
        return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    }
    template <class S> static bool InState() {
        return Container().Has<Game::Flow::GameFSM>() &&
               dynamic_cast<S*>(Container().Get<Game::Flow::GameFSM>().CurrentState()) != nullptr;
    }
};

TEST_F(SurvivalTabTest, RestartingARunSelectsTheSurvivalTabAndItsMenu) {
    platform::Random::LockSeed(4);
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
    EXPECT_NE(bar->CurrentTab(), survivalTab);

    QvGameManager::Instance()->RestartSurvivalButtonTapped();
    Step(2);
    EXPECT_TRUE(InState<Game::Flow::MenuSurvivalState>());
    EXPECT_EQ(bar->CurrentTab(), survivalTab);
    ASSERT_NE(Original::SurvivalScreen::view(), nullptr);
    EXPECT_TRUE(Original::SurvivalScreen::view()->active()) << "the tab's state shows the survival menu";
    EXPECT_TRUE(QvGameManager::isSurvival);
}

} // namespace
