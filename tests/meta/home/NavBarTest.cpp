// The navigation bar: which tab a tap or a request selects, in what order the flow and the
// selection move, the default tab on opening, and the lock text of a tab's level.
#include "meta/home/NavBarButton.h"
#include "meta/home/NavBarScreen.h"
#include "meta/home/NavBarTabRules.h"

#include "framework/ui/ScreenTypes.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvPlayerData.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

using Home::NavBarButton;
using Home::NavBarState;

namespace {

// Builds a three-tab bar by hand and drives it through opening, taps and requests by screen class.
// The fixture replaces the bar's changeState with a recorder, so each change of flow is stored
// with the name of the tab selected at that moment; the length of `entered` counts the changes and
// its pairs show the order. The derived bar makes the lifecycle methods callable from the tests.
// The last test leaves the bar aside and checks a lock component on a button of its own.
class TestBar final : public Home::NavBarScreen {
public:
    using NavBarScreen::OnClosing;
    using NavBarScreen::OnCreated;
    using NavBarScreen::OnOpening;
};
// Two empty classes whose only use is to be distinct screen types.
class FakeCastleTab final : public Corvane::UIFramework::UIScreen<> {};
class FakeShopTab final : public Corvane::UIFramework::UIScreen<> {};

class NavBarTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        using Game::Flow::FlowScreen;
        using Game::Flow::UIFrameFlowScreens;
        // These mappings are the link between a screen class and a tab: the tabs hold a
        // FlowScreen, while Open names a class.
        UIFrameFlowScreens::MapScreen(FlowScreen::CastleScreen,
                                      Corvane::UIFramework::ScreenTypeOf<FakeCastleTab>());
        UIFrameFlowScreens::MapScreen(FlowScreen::ShopScreen,
                                      Corvane::UIFramework::ScreenTypeOf<FakeShopTab>());
        platform::Object* root = Create("Bar");
        bar = root->AddComponent<TestBar>();
        // The screen is optional because a tab may have none, as Play does here; a request by
        // screen class cannot reach such a tab.
        struct Tab {
            const char* name;
            std::optional<FlowScreen> screen;
            NavBarState state;
        } tabs[] = {{"Shop", FlowScreen::ShopScreen, NavBarState::Shop},
                    {"Castle", FlowScreen::CastleScreen, NavBarState::OriginalCastle},
                    {"Play", std::nullopt, NavBarState::OriginalPlayTab}};
        for (const Tab& t : tabs) {
            platform::Object* o = Create(t.name, root);
            o->AddComponent<platform::ui::Button>();
            auto* button = o->AddComponent<NavBarButton>();
            button->button = o->GetComponent<platform::ui::Button>();
            button->lockText = Create("Lock", o)->AddComponent<platform::ui::Text>();
            // The order of the table fixes the indices used by Button and CurrentTab: 0 is Shop, 1
            // Castle and 2 Play.
            bar->navBarInfos.push_back({t.screen, button, t.state});
        }
        // Set before OnCreated so that no change of flow goes unrecorded. The stored name stays
        // empty when no tab is selected.
        bar->changeState = [this](NavBarState state) {
            // The selection has not moved yet when the flow changes.
            std::string selected;
            for (const Home::NavBarInfo& info : bar->navBarInfos)
                if (info.Button->IsSelected) selected = info.Button->GetObject().Name();
            entered.push_back({state, selected});
        };
        bar->OnCreated();
        Step();
    }
    void TearDown() override {
        // The mappings are static and would otherwise carry over into later tests.
        Game::Flow::UIFrameFlowScreens::ResetMappings();
        HeadlessTest::TearDown();
    }
    NavBarButton* Button(size_t i) const { return bar->navBarInfos[i].Button.Get(); }
    // Raises the click event directly, with no pointer input.
    static void Tap(NavBarButton* b) { b->button->OnClick().Invoke(); }

    TestBar* bar = nullptr;
    std::vector<std::pair<NavBarState, std::string>> entered;
};

TEST_F(NavBarTest, OpeningSelectsTheDefaultTabAndClosingForgetsIt) {
    // The default is deliberately not the first tab, so that falling back to the first would be
    // noticed.
    bar->defaultSelected = Button(2);
    bar->OnOpening();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].first, NavBarState::OriginalPlayTab);
    EXPECT_TRUE(Button(2)->IsSelected);
    EXPECT_EQ(bar->CurrentTab(), 2u);

    bar->OnClosing();
    // No tab is an empty optional and not index 0, which is the Shop tab.
    EXPECT_FALSE(bar->CurrentTab());
    bar->defaultSelected = {};
    bar->OnOpening(); // no default: the first tab
    EXPECT_EQ(entered.back().first, NavBarState::Shop);
}

TEST_F(NavBarTest, ATapChangesTheFlowFirstAndTheCurrentTabChangesNothing) {
    bar->OnOpening();
    Tap(Button(1));
    ASSERT_EQ(entered.size(), 2u);
    // The recorded name is still Shop, the old tab, which proves that the flow changed before the
    // selection did.
    EXPECT_EQ(entered[1], (std::pair<NavBarState, std::string>{NavBarState::OriginalCastle, "Shop"}));
    EXPECT_TRUE(Button(1)->IsSelected);
    EXPECT_FALSE(Button(0)->IsSelected);

    int clicks = 0;
    Button(1)->OnClick.Add([&] { ++clicks; });
    Tap(Button(1));
    EXPECT_EQ(clicks, 1); // the tap is still reported (and asks for an interstitial)
    // Still the opening and the first tap: tapping the current tab must not enter its state again.
    EXPECT_EQ(entered.size(), 2u);
}

TEST_F(NavBarTest, OpenByScreenClassSelectsALockedTabAndIgnoresUnknownScreens) {
    bar->OnOpening();
    Button(1)->SetLocked(true, 29);
    Tap(Button(1)); // a locked tab takes no taps
    EXPECT_EQ(entered.size(), 1u);

    // A lock only stops taps; a request from code goes through and selects the tab although it is
    // still locked.
    bar->Open<FakeCastleTab>();
    EXPECT_EQ(entered.back().first, NavBarState::OriginalCastle);
    EXPECT_TRUE(Button(1)->IsSelected);

    class Elsewhere final : public Corvane::UIFramework::UIScreen<> {};
    bar->Open<Elsewhere>();
    // The count covers the opening and the castle request. A class without a mapping adds nothing
    // and raises no error.
    EXPECT_EQ(entered.size(), 2u);
    EXPECT_EQ(bar->GetNavButton(NavBarState::Shop), Button(0));
    // A state without a tab gives null, so callers have to check the result.
    EXPECT_EQ(bar->GetNavButton(NavBarState::Heroes), nullptr);
}

TEST_F(NavBarTest, ALockShowsTheLevelNumberThatOpensTheTab) {
    NavBarButton* castle = Button(1);
    // The level passed in is a zero-based index and the text shows it plus one, so 30 reads as 31.
    castle->SetLocked(true, 30);
    EXPECT_EQ(castle->lockText->GetText(), "关卡 31");
    EXPECT_FALSE(castle->button->Interactable());
    EXPECT_TRUE(castle->lockText->GetObject().ActiveSelf());
    castle->SetLocked(false, 30);
    EXPECT_TRUE(castle->button->Interactable());
    EXPECT_FALSE(castle->lockText->GetObject().ActiveSelf());
}

} // namespace

namespace {

TEST_F(NavBarTest, TheCastleTabStaysLockedBelowItsLevelAndOpensOnTheNextEnable) {
    // This writes to settings shared beyond the test, so they and the level index are put back at
    // the end.
    Brindle::GetItemOrDefault<CastleSettings>()->unlocksAfterLevel = 30;
    // 29 is the last locked index; 30, equal to unlocksAfterLevel, already opens the tab.
    QvPlayerData::set_levelIndex(29);
    platform::Object* tab = Create("CityTab");
    tab->AddComponent<platform::ui::Button>();
    auto* button = tab->AddComponent<NavBarButton>();
    button->button = tab->GetComponent<platform::ui::Button>();
    button->lockText = Create("Lock", tab)->AddComponent<platform::ui::Text>();
    // Added last, when the button already has its ui button and lock text to work on.
    tab->AddComponent<Home::NavBarButtonLockCity>();
    Step();
    EXPECT_TRUE(button->IsLocked);
    EXPECT_EQ(button->lockText->GetText(), "关卡 31");

    QvPlayerData::set_levelIndex(30);
    // Switching the object off and on makes the component read the level again, and that is when
    // the tab opens.
    tab->SetActive(false);
    tab->SetActive(true);
    EXPECT_FALSE(button->IsLocked);
    *Brindle::GetItemOrDefault<CastleSettings>() = {};
    QvPlayerData::set_levelIndex(0);
}

} // namespace
