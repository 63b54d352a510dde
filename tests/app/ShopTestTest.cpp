// The --shop-test scene as the game builds it: the cells come from their template, buy through
// the purchase manager and stop selling no ads once ads are bought off; the ticket cell grants a
// ticket.
#include "app/GameStart.h"
#include "framework/di/DiContainer.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/GameScenePlaceholder.h"
#include "shell/boot/MetaServices.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/purchases/PurchaseManager.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/CurrencyHudScreen.h"
#include "tests/support/Headless.h"

namespace {

// Starts the game with the shop test option, waits for the panel to appear under the UI frame, and
// then clicks the cells' buy buttons as a player would. Everything is checked from outside: which
// screens are open, which buttons can still be pressed, and what the player model holds. The steps
// build on each other, since the no-ads purchase is what shuts two of the cells. The boot leaves
// hooks and services behind that belong to the process, so the teardown resets them.
class ShopTestSceneTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        HeadlessTest::TearDown();
        Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
        Boot::GameScenePlaceholder::SetOnWake({});
        Boot::BootFailure::Reset();
        MetaServices::Reset();
    }
    // Looks the button up by path below the panel and gives null if the cell or its button is
    // missing, so callers assert before they use it.
    platform::ui::Button* BuyButton(platform::Object& panel, std::string_view cell) {
        platform::Object* buy = panel.Find(std::string(cell) + "/Buy");
        return buy ? buy->GetComponent<platform::ui::Button>() : nullptr;
    }
};

TEST_F(ShopTestSceneTest, CellsBuyThroughTheStoreAndStopSellingNoAdsOnceAdsAreOff) {
    app::Options options;
    options.headless = true;
    options.shopTest = true;
    ASSERT_TRUE(app::StartGame(Engine(), options));
    platform::Object* panel = nullptr;
    // Up to 600 frames for the boot: the container, the UI frame in it and the panel appear one
    // after another, so each is checked before the next is asked for.
    for (int i = 0; i < 600 && !panel; ++i) {
        Step();
        if (auto* container = Project::ProjectInstaller::DiContainer();
            container && container->Has<Corvane::UIFramework::UIFrame>())
            panel = container->Get<Corvane::UIFramework::UIFrame>().GetObject().Find("ShopTestPanel");
    }
    ASSERT_NE(panel, nullptr);
    Step(2); // the cells start
    auto& container = *Project::ProjectInstaller::DiContainer();
    auto& frame = container.Get<Corvane::UIFramework::UIFrame>();
    auto& model = container.Get<PlayerModel>();
    auto& currencies = container.Get<Data::CurrencyConfigData>();
    EXPECT_TRUE(frame.IsOpen<Project::Screens::CurrencyHudScreen>());

    // The baseline for the checks after the purchase: every cell starts out pressable, so a
    // disabled one later is the purchase's doing.
    for (const char* cell : {"NoAds", "Coins", "Gems", "StarterBundle", "Ticket"}) {
        ASSERT_NE(BuyButton(*panel, cell), nullptr) << cell;
        EXPECT_TRUE(BuyButton(*panel, cell)->IsInteractable()) << cell;
    }
    BuyButton(*panel, "NoAds")->OnClick().Invoke();
    EXPECT_TRUE(frame.IsOpen<LoadingPanel>());
    // The store answers after some frames; the message box marks the end of the purchase, and 180
    // frames is the most it may take.
    for (int i = 0; i < 180 && !frame.IsOpen<MessageBoxPopUp>(); ++i)
        Step();
    ASSERT_TRUE(frame.IsOpen<MessageBoxPopUp>());
    Step(2);
    EXPECT_TRUE(Brindle::IsPremium());
    EXPECT_FALSE(BuyButton(*panel, "NoAds")->IsInteractable());
    EXPECT_FALSE(BuyButton(*panel, "StarterBundle")->IsInteractable()) << "it holds no ads";
    EXPECT_TRUE(BuyButton(*panel, "Coins")->IsInteractable());

    const Data::CurrencyData& hoplit = currencies.GetCurrencyById("hoplit");
    // The count is compared with the one before the click, so the test does not depend on how many
    // tickets a new player has. No frame is stepped in between: this grant takes effect within the
    // click, unlike the no-ads purchase.
    const int tickets = model.GetCurrencyValue(hoplit);
    BuyButton(*panel, "Ticket")->OnClick().Invoke();
    EXPECT_EQ(model.GetCurrencyValue(hoplit), tickets + 1);
}

} // namespace
