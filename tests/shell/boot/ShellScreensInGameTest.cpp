// The shell's screens as the game composes them, after a real start-up into the first level:
// the reward-icon layer is open, the level's gem counter and the currency HUD follow the
// balance, a no-ads purchase runs behind the loading panel to its message and removes ads, and
// the level's video offers carry their ticket entry: the start screen's spends a held ticket, not a video.
#include "framework/ui/UIFrame.h"
#include "level/course/CoinManager.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/ChannelKit.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseManager.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/CurrencyHudScreen.h"
#include "shell/player/hud/CurrencyPanel.h"
#include "shell/player/hud/DooberScreen.h"
#include "tests/shell/boot/BootHarness.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using boot_testing::BootHarness;
using Corvane::UIFramework::UIFrame;

template <class T> std::vector<T*> InScene(platform::Scene& scene) {
    std::vector<T*> out;
    for (platform::Object* root : scene.RootObjects())
        root->GetComponentsInChildren(out, true);
    return out;
}

TEST(ShellScreensInGameTest, TheHudAndTheLevelsCounterFollowTheBalanceAndANoAdsPurchaseRemovesAds) {
    testing_support::TempDir data;
    testing_support::LogCapture logs;
    BootHarness run(data.Path());
    run.LoadFirstScene();
    ASSERT_TRUE(run.StepUntil([&] { return run.Scene("Game") && run.Container().Has<PurchaseManager>(); }));
    run.Step(10); // the flow starts: a first run goes straight into the level
    auto& frame = run.Container().Get<UIFrame>();
    auto& model = run.Container().Get<PlayerModel>();
    auto& currencies = run.Container().Get<Data::CurrencyConfigData>();
    const Data::CurrencyData& gem = currencies.GetCurrencyById("gem");
    EXPECT_TRUE(frame.IsOpen<Castle::DooberScreen>());
    EXPECT_FALSE(frame.IsOpen<Project::Screens::CurrencyHudScreen>()) << "no HUD over the level";

    // The level's gem counter: the balance and what the level has picked up so far.
    auto coinManagers = InScene<CoinManager>(*run.Scene("Game"));
    ASSERT_EQ(coinManagers.size(), 1u);
    platform::ui::Text* counter = coinManagers[0]->_coinCounter.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetText(), "x0");
    model.ChangeCurrency(gem, 25, TransactionInfo::Cheat());
    EXPECT_EQ(counter->GetText(), "x25");

    // The original game's HUD, as a menu tab opens it.
    auto* hud = frame.Open<Project::Screens::CurrencyHudScreen>();
    ASSERT_NE(hud, nullptr);
    const auto* gems = hud->CounterOf(gem);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->CurrencyText->GetText(), "25");
    model.ChangeCurrency(gem, 10, TransactionInfo::Cheat());
    EXPECT_EQ(gems->CurrencyText->GetText(), "35");
    frame.Close<Project::Screens::CurrencyHudScreen>();

    // No ads, bought through the local store.
    auto& purchases = run.Container().Get<PurchaseManager>();
    const BaseIapData* noAds = ShopCatalogue::FindProduct(PurchaseManager::NoAdsId);
    ASSERT_NE(noAds, nullptr);
    ASSERT_TRUE(purchases.CanPurchase());
    purchases.Purchase(*noAds, "Shop");
    EXPECT_TRUE(frame.IsOpen<LoadingPanel>());
    run.Step(3);
    EXPECT_FALSE(frame.IsOpen<LoadingPanel>());
    ASSERT_TRUE(frame.IsOpen<MessageBoxPopUp>());
    EXPECT_EQ(frame.GetScreen<MessageBoxPopUp>()->contentText->GetText(),
              platform::services::Localization::Get().Translate("purchase-successful"));
    EXPECT_TRUE(Brindle::IsPremium());

    // Every video offer of the level's canvas goes through its ticket entry, which knows the
    // player's tickets.
    auto offers = InScene<HoplitRV>(*run.Scene("Game"));
    EXPECT_EQ(offers.size(), 11u)
        << "four offers of the level, three upgrade buttons, the chest room's refill, the "
           "end chest, the survival combo and its revive";
    for (HoplitRV* offer : offers)
        EXPECT_EQ(offer->GetHoplitsNum(), 0) << offer->GetObject().Path();
    Brindle::GetItemOrDefault<GameGlobalsRemote>()->hoplitsEnabled = true;
    model.ChangeCurrency(currencies.GetCurrencyById("hoplit"), 1, TransactionInfo::Cheat());
    for (HoplitRV* offer : offers) {
        EXPECT_EQ(offer->GetHoplitsNum(), 1) << offer->GetObject().Path();
        if (offer->GetObject().ActiveInHierarchy()) {
            EXPECT_TRUE(offer->_hoplitsView->ActiveSelf()) << offer->GetObject().Path();
        }
    }

    // The start screen's video button spends the ticket, and no video is asked for.
    auto& kit = platform::Engine::Get().Service<platform::sdk::ChannelKit>();
    const int adsBefore = kit.AdsShown();
    HoplitRV* boost = nullptr;
    for (HoplitRV* offer : offers)
        if (offer->GetObject().Name() == "BoostButton") boost = offer;
    ASSERT_NE(boost, nullptr);
    ASSERT_TRUE(boost->GetObject().ActiveInHierarchy());
    auto* button = boost->GetObject().GetComponent<platform::ui::Button>();
    ASSERT_NE(button, nullptr);
    button->OnClick().Invoke();
    EXPECT_TRUE(boost->IsSpending());
    ASSERT_TRUE(run.StepUntil([&] { return !boost->IsSpending(); }, 180));
    EXPECT_EQ(model.GetCurrencyValue(currencies.GetCurrencyById("hoplit")), 0);
    EXPECT_EQ(kit.AdsShown(), adsBefore);
    EXPECT_TRUE(boost->_videoView->ActiveSelf()) << "no ticket left: the video look again";
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
