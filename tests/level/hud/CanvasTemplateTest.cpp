// The in-level canvas template: every view and widget reads its parts from the template (none is
// made twice in code), the canvas answers the run loop, and the gem icon template flies.
#include "app/GameTypes.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/GameOverScreen.h"
#include "level/hud/GameScreen.h"
#include "level/hud/GemUI.h"
#include "level/hud/GemUIAnimator.h"
#include "level/hud/LevelCompletedScreen.h"
#include "level/hud/LevelViews.h"
#include "level/hud/StandIns.h"
#include "level/hud/TutorialHand.h"
#include "original/views/SettingsView.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "tests/support/Headless.h"

using namespace Level::Hud;

namespace {

class CanvasTemplateTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The offers' buttons carry the ticket entry of the original game's rewards.
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        resources = &Engine().Service<platform::resources::Resources>();
    }
    platform::resources::Resources* resources = nullptr;
};

TEST_F(CanvasTemplateTest, BuildsEveryViewFromItsParts) {
    platform::Object* root = resources->Instantiate("UI/Level/InLevelCanvas");
    ASSERT_NE(root, nullptr);
    Step();
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
    auto* views = root->GetComponent<LevelViews>();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(&Level::IRunViews::Get(), views);

    ClassicScreen* start = ClassicScreen::view();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->container.Get()->Parent(), &start->GetObject());
    EXPECT_EQ(start->container.Get()->ChildCount(), 9u) << "no part made again in code";
    EXPECT_EQ(start->heroesButton.Get()->Name(), "HeroesButton");
    EXPECT_EQ(start->settingsButton.Get()->Name(), "SettingsButton");
    // The original game's settings view, not a stand-in, opens from the start screen.
    EXPECT_NE(dynamic_cast<Original::SettingsView*>(views->settingsView.Get()), nullptr);
    EXPECT_EQ(Original::SettingsView::view(), views->settingsView.Get());
    EXPECT_EQ(start->tapLabel.Get()->Name(), "TapLabel");
    views->Show(Level::RunView::ClassicScreen);
    EXPECT_EQ(start->levelLabel.Get()->GetText(), start->LevelText());

    GameScreen* game = GameScreen::view();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->canvas.Get(), nullptr);
    EXPECT_EQ(game->tutHand.Get()->GetObject().Name(), "TutorialHand");
    EXPECT_NE(GameOverScreen::view()->retryButton.Get(), nullptr);
    LevelCompletedScreen* done = LevelCompletedScreen::view();
    EXPECT_EQ(done->bonusRV.Get()->GetObject().Name(), "BonusRV");
    EXPECT_EQ(done->leaderBoard.Get()->GetObject().Name(), "LeaderBoard");
    EXPECT_EQ(views->gemAnimator.Get(), GemUIAnimator::instance());
    EXPECT_NE(GemUIAnimator::instance()->container.Get(), nullptr);
}

TEST_F(CanvasTemplateTest, GemIconTemplateHasPlayableTimings) {
    platform::Object* icon = resources->Instantiate(GemUIAnimator::kTemplate);
    ASSERT_NE(icon, nullptr);
    const GemUI* gem = icon->GetComponent<GemUI>();
    ASSERT_NE(gem, nullptr);
    // The flight starts before the icon ends and ends with it.
    EXPECT_LT(gem->_blastSpeed + gem->_toDestinationDelay, gem->_blastSpeed + gem->_toDestinationSpeed);
    EXPECT_GT(gem->_maxBlastRadius, 1.0f);
}

} // namespace
