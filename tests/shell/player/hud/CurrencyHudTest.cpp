// The currency HUD over a real UI frame: the original game's bar jumps to each balance, the newer
// meta's holds and counts up; a panel follows its currency with its label's format; each answers
// reward-icon flights for its own currencies only while it shows them. A click-through overlay
// hands its click to the button below.
#include "framework/di/InjectionExtensions.h"
#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberPanel.h"
#include "framework/toolbox/UniqueDataAsset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/ClickThroughButton.h"
#include "shell/player/hud/CurrencyHudScreen.h"
#include "shell/player/hud/CurrencyPanel.h"
#include "shell/player/hud/DooberScreen.h"
#include "tests/framework/ui/UiFrameTestSupport.h"

#include <string>
#include <typeindex>

namespace {

using namespace ui_frame_test;
using Project::Screens::CurrencyHudScreen;
using Project::Screens::CurrencyHudScreenZun;
using Project::Screens::CurrencyInfo;
using Project::Screens::CurrencyKey;

// Grants currency to a player model and checks two things on bars and panels built here: the
// number in the label, and the point where a reward icon of that currency would land. The model is
// shared through the project container, and a landing is asked of the doober panel, whose screen
// SetUp opens for every test. The currencies are fixture members because counters and keys are
// given their addresses. The last test leaves currency aside and sends taps through stacked images
// to a button.
Data::CurrencyData Currency(std::string uid) {
    Data::CurrencyData currency;
    Qor::Toolbox::UniqueDataAsset::UidField(currency) = std::move(uid);
    return currency;
}

class CurrencyHudTest : public UiFrameTest {
protected:
    void SetUp() override {
        UiFrameTest::SetUp();
        // The model, hub and config go into the container before the frame is built and a screen
        // opened, so they are there to be injected.
        Container().RegisterInstance(model);
        Container().RegisterInstance(hub);
        Container().RegisterInstance(remoteConfig);
        AddHud<CurrencyHudScreen>("Test/Hud");
        AddHud<CurrencyHudScreenZun>("Test/HudZun");
        resources->RegisterFactory("Test/Doobers", [this](platform::Object* parent) {
            platform::Object* o = Engine().CreateObject("Doobers", parent);
            o->AddComponent<platform::ui::RectTransform>()->Stretch();
            auto* screen = o->AddComponent<Castle::DooberScreen>();
            platform::Object* panel = Engine().CreateObject("Panel", o);
            panel->AddComponent<platform::ui::RectTransform>()->Stretch();
            screen->_dooberPanel = panel->AddComponent<Qor::UI::DooberPanel>();
            return o;
        });
        frame = Build({Layer("Hud", LayerType::Panel, {Info("Test/Hud", true), Info("Test/HudZun", true)}),
                       Layer("Top", LayerType::Panel, {Info("Test/Doobers", true)})});
        Container().RegisterInstance(*frame);
        frame->Open<Castle::DooberScreen>();
    }
    void TearDown() override {
        // The base goes first, so the model, hub and config stay registered while it tears down.
        UiFrameTest::TearDown();
        Container().UnregisterInstance(model);
        Container().UnregisterInstance(hub);
        Container().UnregisterInstance(remoteConfig);
    }
    static Corvane::InjectionFramework::DiContainer& Container() {
        return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    }

    // A bar with a coin counter on the left and a gem counter on the right.
    template <class T> void AddHud(const std::string& path) {
        resources->RegisterFactory(path, [this](platform::Object* parent) {
            platform::Object* o = Engine().CreateObject("Hud", parent);
            o->AddComponent<platform::ui::RectTransform>()->Stretch();
            auto* hud = o->AddComponent<T>();
            // Tests rely on this order: index 0 is coin, index 1 is gem. Star gets no counter,
            // which makes it the currency a bar has to ignore.
            hud->_currencyInfos = {Counter(*o, coin, {-300, 800}), Counter(*o, gem, {300, 800})};
            return o;
        });
    }
    CurrencyInfo Counter(platform::Object& parent, const Data::CurrencyData& currency, platform::Vec2 at) {
        platform::Object* slot = Engine().CreateObject(currency.Uid().c_str(), &parent);
        slot->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, at, {300, 100});
        platform::Object* icon = Engine().CreateObject("Icon", slot);
        auto* iconRect = icon->AddComponent<platform::ui::RectTransform>();
        // The icon sits 100 left of its slot's centre, so the coin target is at x -400 and the gem
        // target at x 200, both at height 800. That gap is far wider than the tolerance of 1, so a
        // landing on the wrong counter fails.
        iconRect->Place({0.5f, 0.5f}, {-100, 0}, {60, 60});
        platform::Object* amount = Engine().CreateObject("Amount", slot);
        amount->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {50, 0}, {200, 100});
        CurrencyInfo info;
        info.CurrencyData = &currency;
        info.DooberTarget = iconRect;
        info.CurrencyText = amount->AddComponent<platform::ui::Text>();
        return info;
    }
    static std::string Shown(const CurrencyInfo& counter) { return counter.CurrencyText->GetText(); }
    // Reads the leading number; std::stoi throws on a label without one, which fails the test.
    static int ShownNumber(const CurrencyInfo& counter) { return std::stoi(Shown(counter)); }
    void Grant(const Data::CurrencyData& currency, int delta) {
        model.ChangeCurrency(currency, delta, TransactionInfo::Null());
    }
    // Where a flight of that currency's icon would land, as the doober panel resolves it.
    std::optional<platform::Vec2> Landing(const Data::CurrencyData& currency) {
        Step(); // laid out
        auto* panel = frame->GetScreen<Castle::DooberScreen>()->_dooberPanel.Get();
        // Empty when no provider answers for the key, which is how the tests see that a display is
        // closed or has no such counter.
        return panel->GetPositionFromProvider(CurrencyKey(&currency), typeid(CurrencyKey), nullptr);
    }
    static platform::Vec2 ScreenCenter(const CurrencyInfo& counter) {
        return CenterOf(counter.DooberTarget->GetObject());
    }

    PlayerModel model;
    Corvane::SignalHub::SignalHub hub;
    Project::RemoteConfigManager remoteConfig;
    Data::CurrencyData coin = Currency("coin");
    Data::CurrencyData gem = Currency("gem");
    Data::CurrencyData star = Currency("star");
    UIFrame* frame = nullptr;
};

TEST_F(CurrencyHudTest, TheOriginalBarJumpsToEachBalanceWhileOpenAndLandsIconsOnItsOwnCounters) {
    // Granted before the bar is opened, so its first numbers must come from the balance and not
    // from a change it heard.
    Grant(coin, 50);
    Grant(gem, 10);
    auto* hud = frame->Open<CurrencyHudScreen>();
    ASSERT_NE(hud, nullptr);
    const CurrencyInfo& coins = hud->_currencyInfos[0];
    const CurrencyInfo& gems = hud->_currencyInfos[1];
    EXPECT_EQ(Shown(coins), "50");
    EXPECT_EQ(Shown(gems), "10");

    Grant(gem, 25);
    EXPECT_EQ(Shown(gems), "35") << "at once, no count-up";
    Grant(coin, -20);
    EXPECT_EQ(Shown(coins), "30");
    Grant(star, 3); // no counter: ignored
    EXPECT_EQ(Shown(coins), "30");
    EXPECT_EQ(Shown(gems), "35");

    const auto gemLanding = Landing(gem);
    const auto coinLanding = Landing(coin);
    ASSERT_TRUE(gemLanding && coinLanding);
    EXPECT_NEAR(gemLanding->x, ScreenCenter(gems).x, 1);
    EXPECT_NEAR(gemLanding->y, ScreenCenter(gems).y, 1);
    EXPECT_NEAR(coinLanding->x, ScreenCenter(coins).x, 1);
    EXPECT_FALSE(Landing(star).has_value());

    // Closed: it neither follows nor answers.
    frame->Close<CurrencyHudScreen>();
    Step();
    Grant(gem, 5);
    // The counter is read after Close and must show 40 after the next Open, so the test depends on
    // the frame reusing the same screen object.
    EXPECT_EQ(Shown(gems), "35");
    EXPECT_FALSE(Landing(gem).has_value());
    frame->Open<CurrencyHudScreen>();
    EXPECT_EQ(Shown(gems), "40") << "opening shows the balance of now";
}

TEST_F(CurrencyHudTest, TheNewerMetaBarHoldsThenCountsUpAndAGainDuringTheHoldStartsAgain) {
    Grant(coin, 100);
    Grant(gem, 20);
    auto* hud = frame->Open<CurrencyHudScreenZun>();
    ASSERT_NE(hud, nullptr);
    const CurrencyInfo& coins = hud->_currencyInfos[0];
    const CurrencyInfo& gems = hud->_currencyInfos[1];
    EXPECT_EQ(Shown(coins), "100");

    // One gain: the old number for 0.3 s, then up over 0.5 s.
    Grant(coin, 100);
    // Just inside the 0.3 s hold: the model already has 200 while the label still shows 100.
    StepSeconds(0.28);
    EXPECT_EQ(ShownNumber(coins), 100);
    // 0.28 + 0.27 = 0.55 s, which is 0.25 s into the 0.5 s count. A steady count would show about
    // 150; the wide bounds leave room around it.
    StepSeconds(0.27); // about half way
    EXPECT_GT(ShownNumber(coins), 120);
    EXPECT_LT(ShownNumber(coins), 180);
    StepSeconds(0.3);
    EXPECT_EQ(ShownNumber(coins), 200);

    // Two gains 0.2 s apart: one count-up, held from the second, from the number then shown.
    Grant(coin, 100);
    StepSeconds(0.2);
    Grant(coin, 100);
    // 0.48 s after the first gain but 0.28 s after the second: past the first hold, still within
    // the second.
    StepSeconds(0.28);
    EXPECT_EQ(ShownNumber(coins), 200) << "the first count-up never started";
    int last = 200;
    bool rose = true;
    // The frames have to cover the 0.02 s left of the hold and the 0.5 s count. Equal numbers
    // pass, since the label stands still during the hold.
    for (int frameIndex = 0; frameIndex < 40; ++frameIndex) {
        Step();
        rose = rose && ShownNumber(coins) >= last;
        last = ShownNumber(coins);
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(ShownNumber(coins), 400);

    // A coin and a gem gain together count up side by side.
    Grant(coin, 100);
    Grant(gem, 100);
    // At 0.55 s both counts are under way. If the gems waited for the coins to finish, their label
    // would still read 20.
    StepSeconds(0.55);
    EXPECT_GT(ShownNumber(coins), 400);
    EXPECT_LT(ShownNumber(coins), 500);
    EXPECT_GT(ShownNumber(gems), 20);
    EXPECT_LT(ShownNumber(gems), 120);
    StepSeconds(0.4);
    EXPECT_EQ(ShownNumber(coins), 500);
    EXPECT_EQ(ShownNumber(gems), 120);
}

TEST_F(CurrencyHudTest, APanelShowsItsBalanceInTheLabelsFormatAndAnswersOnlyForItsCurrencyWhileEnabled) {
    Grant(gem, 250);
    Grant(coin, 7);
    platform::Object* holder = Engine().CreateObject("GemPanel", &frame->GetObject());
    holder->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {0, -600}, {300, 100});
    auto* label = holder->AddComponent<platform::ui::Text>();
    // The label's own text is the format, so it must be set before the panel first shows a balance
    // and overwrites it.
    label->SetText("x{0}");
    auto* panel = holder->AddComponent<CurrencyPanel>();
    panel->_currencyInfo.CurrencyData = &gem;
    panel->_currencyInfo.CurrencyText = label;
    panel->_currencyInfo.DooberTarget = holder->GetComponent<platform::ui::RectTransform>();
    panel->_useTextFormat = true;
    // This object is built by hand, so it is injected by hand too, after its fields are set and
    // before the step that starts it.
    Corvane::InjectionFramework::InjectionExtensions::Inject(*holder);
    Step(); // started
    EXPECT_EQ(label->GetText(), "x250");
    Grant(coin, 1); // any change shows its own balance again
    Grant(gem, 5);
    EXPECT_EQ(label->GetText(), "x255");

    // With the original bar open too: a coin flight lands on the bar, a gem flight on the panel
    // (the first provider registered answers).
    auto* hud = frame->Open<CurrencyHudScreen>();
    const auto coinLanding = Landing(coin);
    const auto gemLanding = Landing(gem);
    ASSERT_TRUE(coinLanding && gemLanding);
    EXPECT_NEAR(coinLanding->x, ScreenCenter(hud->_currencyInfos[0]).x, 1);
    // Height tells the two apart: the panel is placed at -600, the bar's counters at 800.
    EXPECT_NEAR(gemLanding->y, CenterOf(*holder).y, 1);
    // With the bar still open, it could answer for gems once the panel is disabled, and the check
    // for no landing would fail.
    frame->Close<CurrencyHudScreen>();
    Step();

    holder->SetActive(false);
    Grant(gem, 5);
    EXPECT_EQ(label->GetText(), "x255");
    EXPECT_FALSE(Landing(gem).has_value());
    // By now the label reads x255, with no placeholder left, so showing 260 needs the format saved
    // earlier. The 5 gems granted while the panel was off are picked up from the balance on
    // enabling.
    holder->SetActive(true);
    EXPECT_EQ(label->GetText(), "x260") << "the format was kept from the first display";
    EXPECT_TRUE(Landing(gem).has_value());
    Grant(gem, 1);
    EXPECT_EQ(label->GetText(), "x261") << "listening once, not twice";
}

TEST_F(CurrencyHudTest, AClickOnTheOverlayReachesTheInteractableButtonDrawnBelowIt) {
    platform::Object& root = frame->GetObject();
    // The order of the calls sets the stack, from the bottom up: button, badge, overlay.
    auto place = [&](const char* name, platform::Vec2 size) {
        platform::Object* o = Engine().CreateObject(name, &root);
        o->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, size);
        o->AddComponent<platform::ui::Image>();
        return o;
    };
    auto* below = place("Below", {400, 400})->AddComponent<platform::ui::Button>();
    platform::Object* badge = place("Badge", {100, 100}); // a plain image, over the button's corner
    // Covers 100 to 200 on both axes, inside the button, which reaches 200 from the centre. A
    // click here passes the overlay and stops at the badge, even though the button lies under it.
    badge->GetComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {150, 150}, {100, 100});
    platform::Object* overlay = place("Overlay", {800, 800});
    overlay->AddComponent<ClickThroughButton>();
    int clicks = 0;
    below->OnClick().AddListener([&] { ++clicks; });
    Step();
    const platform::Vec2 centre = CenterOf(*overlay);

    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Tap(CenterOf(*badge)); // the hit right below the overlay carries no button
    EXPECT_EQ(clicks, 1);
    // The overlay reaches 400 from the centre and the button 200, so a tap at 350 hits the overlay
    // alone.
    Tap({centre.x + 350, centre.y}); // nothing under the overlay there
    EXPECT_EQ(clicks, 1);
    below->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // Taps that find no usable button must be dropped without an error in the log.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
