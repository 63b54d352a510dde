// The upgrade screen on the run loop's road: shown between levels with digging off and the
// preview unit in the player's look, shown again after every raise, and closed by its play
// button back to the rebuilt level's start screen.
#include "original/upgrades/UpgradeScreen.h"
#include "original/upgrades/UpgradeCamManager.h"
#include "original/upgrades/UpgradeUnitsButton.h"
#include "original/upgrades/UpgradeUnitsButtons.h"

#include "crowd/looks/AppearanceScript.h"
#include "framework/di/DiContainer.h"
#include "level/hud/ClassicScreen.h"
#include "platform/ui/Button.h"
#include "shell/flow/FlowSignals.h"
#include "shell/player/ProgressionData.h"
#include "tests/level/hud/HudFixture.h"

#include <vector>

using namespace Original;
using Level::RunView;

namespace {

// Builds a small upgrade screen by hand, with a preview stage and a single Attack button, and
// plugs it into the run loop's canvas. The tests open it through the run, then buy, play on or
// hide it, and read the outcome from the screen, the set, the stage and the digging state. The
// screen and its button set keep separate counts: one of times shown, one that leads to the video
// offer. Wiring and injection are finished before the held objects are released.
class UpgradeScreenTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A raise costs this amount times the next level, so the first costs 25 and the second 50.
        step.CostIncrement = 25;
        // The model has to be registered before the set is injected further down, as the set
        // spends gems through it.
        container.RegisterInstance(model);

        platform::Object* stageObject = Engine().CreateHeldObject("UpgradePreview");
        stage = stageObject->AddComponent<UpgradeCamManager>();
        look = Engine().CreateObject("Cute", stageObject)->AddComponent<Crowd::AppearanceScript>();
        // Both appearance fields share one component, so the stage has a look to work on whichever
        // of them it uses.
        stage->SingleGuyCuteAppearance = look;
        stage->SingleGuyAppearance = look;
        Engine().Release(*stageObject);

        platform::Object* root = Engine().CreateHeldObject("UpgradeScreen");
        screen = root->AddComponent<UpgradeScreen>();
        platform::Object* box = Engine().CreateObject("Container", root);
        screen->container = box;
        platform::Object* setObject = Engine().CreateObject("Buttons", box);
        set = setObject->AddComponent<UpgradeUnitsButtons>();
        platform::Object* attack = Engine().CreateObject("Attack", setObject);
        attack->AddComponent<platform::ui::Button>();
        auto* button = attack->AddComponent<UpgradeUnitsButton>();
        button->button = attack;
        button->progressionData = &step;
        button->videoView = Engine().CreateObject("VideoView", attack);
        button->priceView = Engine().CreateObject("PriceView", attack);
        set->attackButton = button;
        set->priceCurrencyData = &gem;
        screen->_upgradesClassic = set;
        play = Engine().CreateObject("PlayButton", box);
        play->AddComponent<platform::ui::Button>();
        screen->closeButton = play;
        // Injection follows the wiring and comes before the release, so the set has its model by
        // the time it runs.
        container.Inject(*set, true);
        Engine().Release(*root);
        canvas->upgradeScreen = screen;
        // The listener is keyed by this fixture and captures it, so TearDown has to remove it
        // under the same key.
        hub.Get<Signals::GameModeStartSignal>().AddListener(
            this, [this](Signals::GameMode mode) { modesStarted.push_back(mode); });
        Step();
    }
    void TearDown() override {
        hub.Get<Signals::GameModeStartSignal>().RemoveListener(this);
        HudTest::TearDown();
    }
    void SetGems(int gems) {
        // ChangeCurrency takes a difference, not a target: with 35 gems held, asking for 60 adds
        // 25, and asking for 10 takes 25 away.
        model.ChangeCurrency(gem, gems - model.GetCurrencyValue(gem), TransactionInfo::Cheat());
    }

    Corvane::InjectionFramework::DiContainer container;
    UpgradeProgressionData step;
    UpgradeCamManager* stage = nullptr;
    Crowd::AppearanceScript* look = nullptr;
    UpgradeScreen* screen = nullptr;
    UpgradeUnitsButtons* set = nullptr;
    platform::Object* play = nullptr;
    std::vector<Signals::GameMode> modesStarted;
};

// Follows one visit from start to end: open, raise attack once, press play. The order matters,
// since each count and balance builds on the step before.
TEST_F(UpgradeScreenTest, ShowsBetweenLevelsBuysAndPlaysOn) {
    EXPECT_FALSE(stage->Shown()) << "the stage waits for the screen";
    run->ShowUpgradeScreen();
    ASSERT_EQ(run->state, GameState::upgrade);
    EXPECT_TRUE(screen->active());
    EXPECT_TRUE(canvas->IsShown(RunView::UpgradeScreen));
    EXPECT_FALSE(Level::Hud::ClassicScreen::view()->active());
    EXPECT_FALSE(Digging());
    EXPECT_TRUE(stage->Shown());
    EXPECT_EQ(screen->Shows(), 1);
    EXPECT_EQ(set->ForcedRVIndex(), 1);

    Step(); // the set starts with its first display and follows the balance from then on
    SetGems(60);
    // The raise costs 25 of the 60 gems and leaves 35. Attack goes from 0 to 1, so the next price
    // is 25 times 2, which is 50.
    set->ButtonTapped(UpgradeStat::Attack);
    EXPECT_EQ(model.GetCurrencyValue(gem), 35);
    EXPECT_EQ(QvPlayerData::attack(), 1);
    EXPECT_EQ(screen->Shows(), 2) << "the screen shows itself again after the raise";
    EXPECT_EQ(set->attackButton.Get()->Price(), 50);

    // Pressing play closes the screen, restores digging and sends the mode signal at once, but the
    // run's state is checked only after another frame.
    play->GetComponent<platform::ui::Button>()->OnClick().Invoke();
    EXPECT_FALSE(screen->active());
    EXPECT_FALSE(stage->Shown());
    EXPECT_TRUE(Digging());
    EXPECT_TRUE(Level::Hud::ClassicScreen::view()->active());
    EXPECT_EQ(modesStarted, std::vector<Signals::GameMode>{Signals::GameMode::Main});
    Step();
    EXPECT_EQ(run->state, GameState::mainMenu);
}

// The count towards the offer has to survive hiding, or the third display would never reach it.
// With 1000 gems the price of 25 is no obstacle, so a video on the button can come only from the
// offer.
TEST_F(UpgradeScreenTest, TheThirdDisplayOffersVideosAndHidingDropsTheOffer) {
    SetGems(1000);
    for (int shown = 1; shown <= 2; ++shown) {
        run->ShowUpgradeScreen();
        EXPECT_FALSE(set->IsForcedRV()) << "display " << shown;
        // Hiding without the play button must also give digging back, otherwise the level would
        // stay locked.
        screen->Hide();
        EXPECT_TRUE(Digging());
    }
    run->ShowUpgradeScreen();
    EXPECT_TRUE(set->IsForcedRV());
    EXPECT_TRUE(set->attackButton.Get()->VideoShown()) << "affordable, offered by video all the same";
    screen->Hide();
    EXPECT_FALSE(set->IsForcedRV()) << "the offer ends with the screen";
    EXPECT_TRUE(Digging());
}

} // namespace
