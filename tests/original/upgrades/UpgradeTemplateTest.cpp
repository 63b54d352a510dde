// The shipped in-level canvas carries the real upgrade screen, time-out window, progress bars and
// bonus-soldier offers, wired to their parts, and the game scene carries the preview stage.
#include "app/GameTypes.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/LevelViews.h"
#include "original/upgrades/UpgradeCamManager.h"
#include "original/upgrades/UpgradeScreen.h"
#include "original/upgrades/UpgradeUnitsButton.h"
#include "original/upgrades/UpgradeUnitsButtons.h"
#include "original/widgets/GoodGuyBoost.h"
#include "original/widgets/LevelProgressScript.h"
#include "original/widgets/TimeOutWindow.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/feedback/RandomSoundScript.h"
#include "shell/player/ProgressionData.h"
#include "tests/support/Headless.h"

using namespace Original;

namespace {

// Instantiates the in-level canvas from its resource path, runs one frame and follows the
// references from its views down to single buttons, labels and sounds. It checks wiring only: no
// button is pressed and no screen is opened. Pointers that later checks go through are mostly
// asserted first, so a missing part ends the test with a message instead of a crash.
class UpgradeTemplateTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The component types are registered before anything is instantiated, because a template
        // can only build components whose types the registry knows.
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        resources = &Engine().Service<platform::resources::Resources>();
    }
    platform::resources::Resources* resources = nullptr;
};

TEST_F(UpgradeTemplateTest, TheCanvasHoldsTheRealScreensWiredToTheirParts) {
    platform::Object* root = resources->Instantiate("UI/Level/InLevelCanvas");
    ASSERT_NE(root, nullptr);
    // One frame runs before the log is read, so errors from the first update count as well as
    // those from loading.
    Step();
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
    auto* views = root->GetComponent<Level::Hud::LevelViews>();
    ASSERT_NE(views, nullptr);

    // The view is held through a more general type, so the cast is itself a check: a component of
    // another class in this place gives null.
    auto* screen = dynamic_cast<UpgradeScreen*>(views->upgradeScreen.Get());
    ASSERT_NE(screen, nullptr) << "the upgrade screen is the real one";
    // Code that asks for the screen through the static accessor must get this same component, not
    // a second one.
    EXPECT_EQ(UpgradeScreen::view(), screen);
    UpgradeUnitsButtons* set = screen->_upgradesClassic.Get();
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->priceCurrencyData, nullptr);
    ASSERT_NE(set->soundScript.Get(), nullptr) << "a raise is heard";
    EXPECT_EQ(set->soundScript.Get()->audioClips.size(), 2u);
    // Clips alone make no sound, so the script needs its audio source wired too.
    EXPECT_NE(set->soundScript.Get()->audioSource.Get(), nullptr);
    const std::pair<UpgradeStat, const char*> stats[] = {{UpgradeStat::Attack, "ATTACK"},
                                                         {UpgradeStat::Defense, "DEFENSE"},
                                                         {UpgradeStat::RaidAttack, "RAID ATTACK"}};
    // Each statistic is looked up through the set and compared with the title on its own label, so
    // two buttons wired the wrong way round would fail here.
    for (auto [stat, title] : stats) {
        UpgradeUnitsButton* button = set->ButtonOf(stat);
        ASSERT_NE(button, nullptr) << title;
        platform::Object* name = button->GetObject().Find("Name");
        ASSERT_NE(name, nullptr) << title;
        EXPECT_EQ(name->GetComponent<platform::ui::Text>()->GetText(), title);
        ASSERT_NE(button->progressionData, nullptr);
        // The price is the increment times the next level, so an increment of zero would make
        // every raise free.
        EXPECT_GT(button->progressionData->CostIncrement, 0);
        EXPECT_NE(button->priceLabel.Get(), nullptr);
        EXPECT_NE(button->videoView.Get(), nullptr);
        // The field refers to an object, and the click is received by the Button component on it,
        // so both have to be present.
        EXPECT_NE(button->button.Get()->GetComponent<platform::ui::Button>(), nullptr);
    }
    std::vector<UpgradeUnitsButton*> buttons;
    // The lookups above go by statistic and would not notice a surplus button, so the whole
    // subtree is counted.
    set->GetObject().GetComponentsInChildren(buttons, true);
    EXPECT_EQ(buttons.size(), 3u) << "the set holds the three statistics' buttons and no other";
    EXPECT_NE(screen->closeButton.Get()->GetComponent<platform::ui::Button>(), nullptr);
    ASSERT_NE(screen->levelProgress.Get(), nullptr);
    EXPECT_EQ(screen->levelProgress.Get()->levels.size(), 10u);

    // As with the upgrade screen, the cast fails if a component of another class fills the slot.
    auto* window = dynamic_cast<Widgets::TimeOutWindow*>(views->timeOutWindow.Get());
    ASSERT_NE(window, nullptr) << "the time-out window is the real one";
    EXPECT_NE(window->continueButton.Get()->GetComponent<platform::ui::Button>(), nullptr);

    Level::Hud::ClassicScreen* start = Level::Hud::ClassicScreen::view();
    ASSERT_NE(start, nullptr);
    // The two boost buttons are separate objects with different component types, so swapping the
    // references would fail.
    EXPECT_NE(start->boostButton.Get()->GetComponent<Widgets::GoodGuyBoost>(), nullptr);
    EXPECT_NE(start->boostButtonWithGems.Get()->GetComponent<Widgets::GoodGuyBoostWithGems>(), nullptr);
    EXPECT_NE(start->container.Get()->GetComponentInChildren<Widgets::LevelProgressScript>(true), nullptr);
}

} // namespace
