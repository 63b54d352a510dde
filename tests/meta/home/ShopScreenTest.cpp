// The shop's icon flights: one burst per bought currency, capped, none for items that are no
// currency; and the screens' small fixed rules (the level label, the heroes popup's flag).
#include "meta/home/ShopScreen.h"
#include "meta/home/HomeScreens.h"

#include "framework/signals/SignalHub.h"
#include "platform/core/Object.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/flow/DooberSignals.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/player/CurrencyData.h"
#include "tests/support/Headless.h"

#include <vector>

namespace {

// Checks small rules of the home screens by calling them directly and reading what they signal,
// return, store or draw. For the shop, a listener on the fixture's own signal hub records each
// icon burst as a pair of count and seconds, so a purchase can be compared with the bursts it
// caused. The remaining tests cover the level label's text, the stored flag of the heroes popup
// and the HUD counter, whose gradual fill needs simulated time to pass.
class ShopScreenTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::Object* o = Create("Shop");
        o->AddComponent<platform::ui::RectTransform>();
        shop = o->AddComponent<ShopScreen>();
        shop->_signalHub = &hub;
        // The listener goes on the same hub the shop was given, so bursts fill up in the order in
        // which the shop sends them. The icon size is checked here for each burst.
        hub.Get<Castle::Signals::DooberBurstSignal>().AddListener(
            this, [this](const Qor::UI::DooberPayload& payload, int count, float seconds) {
                bursts.push_back({count, seconds});
                EXPECT_EQ(payload.Size.x, 80);
            });
        gems.DooberSprite = "Doobers/gem";
        coins.DooberSprite = "Doobers/coin";
    }
    CurrencyIapData Pack(const Data::CurrencyData& currency, int amount) {
        CurrencyIapData pack;
        // The pack keeps only a pointer to the currency, so the currency has to outlive it; gems
        // and coins are fixture members for that reason.
        pack.CurrencyData = &currency;
        pack.Amount = amount;
        return pack;
    }

    Corvane::SignalHub::SignalHub hub;
    Data::CurrencyData gems;
    Data::CurrencyData coins;
    ShopScreen* shop = nullptr;
    std::vector<std::pair<int, float>> bursts;
};

TEST_F(ShopScreenTest, EachBoughtCurrencyFliesItsAmountUpToTheCap) {
    CurrencyIapData many = Pack(gems, 500);
    CurrencyIapData few = Pack(coins, 30);
    BaseIapData noAds;
    noAds.ProductId = "com.example.no_ads";
    // The product without a currency stands in the middle to show that it is skipped without
    // ending the loop: 500 gems give a burst of 100, no_ads gives none, and 30 coins still give
    // 30.
    const BaseIapData* bundle[] = {&many, &noAds, &few};
    shop->OnPurchaseSuccess(bundle);
    EXPECT_EQ(bursts, (std::vector<std::pair<int, float>>{{100, 1.0f}, {30, 1.0f}}));
    EXPECT_EQ(shop->DooberCount(noAds), 0);

    CurrencyIapData none = Pack(gems, 0);
    const BaseIapData* nothing[] = {&none};
    shop->OnPurchaseSuccess(nothing);
    // An amount of 0 sends no burst at all, rather than one with count 0, so the two earlier
    // entries remain the whole list.
    EXPECT_EQ(bursts.size(), 2u);
}

TEST(LevelLabelText, FillsEveryPlaceOfTheLevelNumber) {
    EXPECT_EQ(LevelLabel::LevelText("LEVEL {0}", 12), "LEVEL 12");
    EXPECT_EQ(LevelLabel::LevelText("{0}/{0}", 3), "3/3");
    EXPECT_EQ(LevelLabel::LevelText("LEVEL", 3), "LEVEL");
}

class HeroesUnlockFlag : public testing_support::HeadlessTest {};

TEST_F(HeroesUnlockFlag, IsStoredAsOneAndReadOnlyAsExactlyOne) {
    EXPECT_FALSE(Heroes::HeroesUnlockScreen::WasDisplayed());
    Heroes::HeroesUnlockScreen::SetWasDisplayed(true);
    EXPECT_EQ(platform::storage::PlayerPrefs::GetInt("heroes_unlocked"), 1);
    EXPECT_TRUE(Heroes::HeroesUnlockScreen::WasDisplayed());
    // Any number can end up in the store, but only 1 counts as displayed, so 2 reads as false.
    platform::storage::PlayerPrefs::SetInt("heroes_unlocked", 2);
    EXPECT_FALSE(Heroes::HeroesUnlockScreen::WasDisplayed());
}

} // namespace

namespace {

class HomeHudCounterTest : public testing_support::HeadlessTest {};

TEST_F(HomeHudCounterTest, WithoutAClipTheCounterShowsAtOnceAndAZeroFillTimeFillsAtOnce) {
    platform::Object* o = Create("Counter");
    auto* counter = o->AddComponent<Home::HomeHudCounter>();
    auto* label = Create("Label", o)->AddComponent<platform::ui::Text>();
    auto* fill = Create("Fill", o)->AddComponent<platform::ui::Image>();
    counter->texts.push_back(label);
    counter->fillTarget = fill;
    counter->UpdateCounter("12/20", 0.6f, false);
    EXPECT_EQ(label->GetText(), "12/20");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.6f);

    counter->newFill = 0.9f;
    counter->fillTime = 0;
    counter->Fill();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.9f);

    // The fill now runs down from 0.9 to 0.1 over one second. After 0.5 s it must lie strictly
    // between the two, and after 1.1 s in total it must rest exactly on the target.
    counter->newFill = 0.1f;
    counter->fillTime = 1;
    counter->Fill();
    StepSeconds(0.5);
    EXPECT_GT(fill->FillAmount(), 0.1f);
    EXPECT_LT(fill->FillAmount(), 0.9f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.1f);
}

} // namespace
