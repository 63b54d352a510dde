// Purchases through the local store: the loading panel while the store works, the grant (currency
// packs with their share of the price, the no-ads product by the premium state), the message box
// with the outcome, refusals, restore, and purchases the store hands over by itself.
#include "shell/monetization/purchases/PurchaseManager.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Localization.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/monetization/purchases/ShellPurchaseTypes.h"
#include "shell/monetization/purchases/ShopCells.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/ShellPlayerTypes.h"
#include "tests/framework/ui/UiFrameTestSupport.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using namespace ui_frame_test;
using platform::sdk::PurchaseFailureReason;
using platform::sdk::RestorePurchasesResult;

// Buys, restores and receives products through PurchaseManager, with a UI frame and two popups
// assembled in code. SetUp fills the shared container with the model and the frame, then creates
// the manager from it. A purchase opens the loading panel and waits; the store answers on a later
// frame, after which the caller's callback, the grant and the message box follow in that order.
// Buying needs the SDK initialised, and deliveries are granted only once OnPlayerReady has run;
// Ready does both, while some tests do them apart to reach the states between.
class PurchaseManagerTest : public UiFrameTest {
protected:
    void SetUp() override {
        UiFrameTest::SetUp();
        // Set before the types, the frame and the manager are created, so that whatever they store
        // goes into the test's own directory.
        platform::storage::DataFolder::SetPath(DataDir());
        auto& registry = platform::resources::ComponentRegistry::Instance();
        RegisterShellPlayerTypes(registry);
        RegisterShellPurchaseTypes(registry);
        // The container hands out this very object: the manager's grants show up in Gems() and
        // Coins(), which read the fixture's member.
        Container().RegisterInstance(model);
        // Takes the place of a prefab. The path must equal the one given to the popup layer below,
        // since the frame creates its screens by that name.
        resources->RegisterFactory("Test/LoadingPanel", [this](platform::Object* parent) {
            platform::Object* o = Engine().CreateObject("LoadingPanel", parent);
            o->AddComponent<platform::ui::RectTransform>()->Stretch();
            o->AddComponent<LoadingPanel>();
            return o;
        });
        resources->RegisterFactory("Test/MessageBox", [this](platform::Object* parent) {
            platform::Object* o = Engine().CreateObject("MessageBox", parent);
            o->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {}, {600, 400});
            auto* box = o->AddComponent<MessageBoxPopUp>();
            platform::Object* text = Engine().CreateObject("Content", o);
            text->AddComponent<platform::ui::RectTransform>()->Stretch();
            // The box's parts are linked by hand here; Message() reads the text through this
            // pointer.
            box->contentText = text->AddComponent<platform::ui::Text>();
            platform::Object* ok = Engine().CreateObject("Ok", o);
            ok->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {0, -150}, {200, 80});
            ok->AddComponent<platform::ui::Image>();
            box->okButton = ok->AddComponent<platform::ui::Button>();
            return o;
        });
        // Built after both factories are registered, because its popup layer refers to their
        // paths.
        frame = Build({Layer("TopPopups", LayerType::Popup,
                             {Info("Test/MessageBox", true), Info("Test/LoadingPanel", true)})});
        Container().RegisterInstance(*frame);
        gem = resources->Load<Data::CurrencyData>("Currencies/gem");
        coin = resources->Load<Data::CurrencyData>("Currencies/coin");
        ASSERT_TRUE(gem && coin);
        // Created last, so the container already holds the model and the frame it may need.
        manager = Container().CreateFromNew<PurchaseManager>();
    }
    void TearDown() override {
        // The manager goes first, while the model and the frame it works with still exist. The
        // model leaves the container next, before the base fixture is taken down.
        manager->Dispose();
        manager.reset();
        Container().UnregisterInstance(model);
        UiFrameTest::TearDown();
        // The path is static and would otherwise carry over into the next test, so it is cleared
        // once the base teardown is through with it.
        platform::storage::DataFolder::SetPath({});
    }
    // One container serves the whole process, so an instance registered by a test stays there
    // until it is unregistered.
    static Corvane::InjectionFramework::DiContainer& Container() {
        return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    }
    platform::sdk::PublisherSdk& Sdk() { return Engine().Service<platform::sdk::PublisherSdk>(); }
    // The store starts and the player's state is there.
    void Ready() {
        Sdk().FinishInitialization();
        // The two conditions are separate: without the first a purchase is refused, without the
        // second a store delivery is held back.
        manager->OnPlayerReady();
    }

    const BaseIapData& Product(const char* path) {
        // Asks for the currency type first and falls back to the base type, since a product such
        // as Shop/NoAds is not a currency pack and the first load returns null for it.
        const BaseIapData* product = resources->Load<CurrencyIapData>(path);
        if (!product) product = resources->Load<BaseIapData>(path);
        EXPECT_NE(product, nullptr) << path;
        return *product;
    }
    bool Loading() const { return frame->IsOpen<LoadingPanel>(); }
    // The open message box's text, or "" when none is open.
    std::string Message() const {
        // An empty string means no box is open, so one comparison can check both the presence and
        // the content of a message.
        if (!frame->IsOpen<MessageBoxPopUp>()) return "";
        return frame->GetScreen<MessageBoxPopUp>()->contentText->GetText();
    }
    // Expected texts go through the same translation as the screens, so the tests hold whatever
    // language is active.
    static std::string Text(std::string_view key) {
        return platform::services::Localization::Get().Translate(key);
    }
    void CloseMessage() {
        frame->Close<MessageBoxPopUp>();
        // Gives the frame a step to finish closing, so that a message read later belongs to a new
        // box.
        Step();
    }
    int Gems() const { return model.GetCurrencyValue(*gem); }
    int Coins() const { return model.GetCurrencyValue(*coin); }
    // The iap item transactions sent so far: (units, unit cost).
    std::vector<std::pair<int, float>> PaidTransactions() {
        std::vector<std::pair<int, float>> out;
        // The file may not exist before the first event is written; that counts as no
        // transactions.
        if (!std::filesystem::exists(Sdk().AnalyticsFile())) return out;
        std::ifstream in(Sdk().AnalyticsFile());
        for (std::string text; std::getline(in, text);) {
            // Exceptions are switched off for the parse, so a line that is not valid JSON comes
            // back as discarded and is skipped on the next line.
            const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
            if (line.is_discarded() || line.value("event", "") != "item_transaction") continue;
            const nlohmann::json& p = line.at("params");
            // Leaves out transactions paid with game currency. The number of units must be present
            // or at() throws, while a missing unit cost reads as 0.
            if (p.value("currencyUsed", "") == "iap")
                out.emplace_back(p.at("nbUnits").get<int>(), p.value("unitCost", 0.0f));
        }
        return out;
    }

    PlayerModel model;
    // A plain pointer set in SetUp; teardown does not delete the frame through it.
    UIFrame* frame = nullptr;
    const Data::CurrencyData* gem = nullptr;
    const Data::CurrencyData* coin = nullptr;
    // Held by pointer so that it can be created after the container is filled and destroyed in
    // TearDown, ahead of the model declared above it.
    std::unique_ptr<PurchaseManager> manager;
};

TEST_F(PurchaseManagerTest, APackIsGrantedAfterTheSuccessCallbackBehindTheLoadingPanel) {
    Ready();
    std::vector<int> gemsAtSuccess;
    int failures = 0;
    manager->Purchase(
        Product("Shop/Gems1"), "Shop",
        [&](PurchaseManager::Items items) {
            EXPECT_EQ(items.size(), 1u);
            // Records the balance as the callback sees it. The 0 expected below, against 100
            // afterwards, proves that the callback runs before the grant.
            gemsAtSuccess.push_back(Gems());
        },
        [&](PurchaseFailureReason, PurchaseManager::Items) { ++failures; });
    // Both are checked without a step, so the manager is busy and the panel is up by the time
    // Purchase returns.
    EXPECT_TRUE(manager->IsPurchasing());
    EXPECT_TRUE(Loading());
    EXPECT_TRUE(logs.Contains("[PurchaseManager] Start buying com.ludrekvantorel.bramhold.gems1 from: Shop"));
    Step(2); // the store answers on a later frame
    EXPECT_EQ(gemsAtSuccess, std::vector<int>{0}) << "told before anything is granted";
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(manager->IsPurchasing());
    // The grant is done after two frames, but the switch from loading panel to message box is
    // checked one frame later.
    Step();
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Message(), Text("purchase-successful"));
    const auto paid = PaidTransactions();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].first, 100);
    // The transaction holds the cost of one gem, so multiplying by the 100 units must give back
    // the full price of the product.
    EXPECT_NEAR(paid[0].second * 100, Brindle::GetProduct(PurchaseManager::Gems1Id)->LocalizedPriceInfo.price,
                1e-3)
        << "a single product carries the whole price";
}

TEST_F(PurchaseManagerTest, ABundleGrantsEveryItemWithItsShareOfThePriceAndNoAdsTurnsAdsOff) {
    Ready();
    const BundleIapData* bundle = resources->Load<BundleIapData>("Shop/Bundle1");
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->IapDatas.size(), 3u); // 100 gems, 500 coins, no ads
    // A shop cell for the no-ads product, built by hand with only its button, to follow that
    // button from before the bundle purchase to after it.
    platform::Object* cell = Create("NoAdsCell", &frame->GetObject());
    cell->AddComponent<platform::ui::RectTransform>();
    auto* noAdsCell = cell->AddComponent<ShopPack>();
    noAdsCell->purchaseButton = cell->AddComponent<platform::ui::Button>();
    noAdsCell->Construct(Product("Shop/NoAds"));
    EXPECT_TRUE(noAdsCell->purchaseButton->IsInteractable());
    EXPECT_FALSE(Brindle::IsPremium());

    // Neither callback is passed; both are optional, and the grant does not depend on them.
    manager->Purchase(*bundle, "Shop");
    Step(3);
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(Brindle::IsPremium()) << "granted by the premium state, never as currency";
    // R = 100 (gems) + 500 x 1.2 (coins) + 1500 (no ads).
    const float price =
        static_cast<float>(Brindle::GetProduct(PurchaseManager::Bundle1Id)->LocalizedPriceInfo.price);
    const auto paid = PaidTransactions();
    // Three items but two transactions: no-ads is no currency and sends none, though its 1500
    // still counts in the total the shares are taken from.
    ASSERT_EQ(paid.size(), 2u);
    // The total is 100 + 600 + 1500 = 2200. At a price of 22.00 the gems would carry 1.00, or 0.01
    // each, and the coins 6.00, or 0.012 each; the other 15.00 belongs to no-ads and is not
    // reported.
    EXPECT_NEAR(paid[0].second * 100, 100.0f / 2200 * price, 1e-4);
    EXPECT_NEAR(paid[1].second * 500, 600.0f / 2200 * price, 1e-4);
    EXPECT_EQ(Message(), Text("purchase-successful"));
    // The cell is refreshed by hand before its button is read again; it was built before the
    // purchase, when no-ads could still be bought.
    noAdsCell->Refresh();
    EXPECT_FALSE(noAdsCell->purchaseButton->IsInteractable());
}

TEST_F(PurchaseManagerTest, AFailureOrACancelReachesTheCallerAndThePlayerWithNothingGranted) {
    Ready();
    for (PurchaseFailureReason reason :
         {PurchaseFailureReason::PaymentDeclined, PurchaseFailureReason::UserCancelled}) {
        SCOPED_TRACE(platform::sdk::Name(reason));
        // Set before the purchase and again in each pass, so the store answers with the reason
        // under test.
        Sdk().Store().SetFailure(PurchaseManager::Gems1Id, reason);
        std::vector<PurchaseFailureReason> told;
        bool succeeded = false;
        manager->Purchase(
            Product("Shop/Gems1"), "Shop", [&](PurchaseManager::Items) { succeeded = true; },
            [&](PurchaseFailureReason r, PurchaseManager::Items items) {
                // Collected in a list, so the comparison below also fails if the caller is told
                // twice about one purchase.
                told.push_back(r);
                // A failure hands over the items of the attempted purchase even though none of
                // them is granted.
                EXPECT_EQ(items.size(), 1u);
            });
        Step(3);
        EXPECT_EQ(told, std::vector<PurchaseFailureReason>{reason});
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(Gems(), 0);
        EXPECT_FALSE(Loading());
        EXPECT_FALSE(manager->IsPurchasing());
        EXPECT_EQ(Message(), Text("purchase-failed"));
        EXPECT_TRUE(
            logs.Contains("[PurchaseManager] Failed to buy: com.ludrekvantorel.bramhold.gems1 because " +
                          std::string(platform::sdk::Name(reason))));
        // The box has to be closed here, or the next pass could read this pass's message as its
        // own.
        CloseMessage();
    }
}

TEST_F(PurchaseManagerTest, ARefusedPurchaseOpensNothingAndTellsTheCallerAtOnce) {
    std::vector<PurchaseFailureReason> told;
    auto fail = [&](PurchaseFailureReason r, PurchaseManager::Items) { told.push_back(r); };
    // Ready has not run, so the store is not initialised. The refusal comes inside the call, and
    // an empty success callback is accepted.
    manager->Purchase(Product("Shop/Gems1"), "Shop", {}, fail);
    EXPECT_EQ(told, std::vector<PurchaseFailureReason>{PurchaseFailureReason::PurchasingUnavailable});
    EXPECT_TRUE(logs.Contains("[PurchaseManager] Purchase manager not initialized yet"));
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(manager->IsPurchasing());

    Ready();
    manager->Purchase(Product("Shop/Gems1"), "Shop");
    // Made in the same frame as the purchase above, which is still waiting for the store. Only the
    // new request is refused, with its own reason.
    manager->Purchase(Product("Shop/Coins1"), "Shop", {}, fail);
    EXPECT_EQ(told.back(), PurchaseFailureReason::ExistingPurchasePending);
    EXPECT_TRUE(logs.Contains("[PurchaseManager] Transaction already in progress"));
    // Lets the first purchase finish: 100 gems and no coins show that the refused request neither
    // replaced it nor was queued behind it.
    Step(3);
    EXPECT_EQ(Gems(), 100) << "the first purchase went on";
    EXPECT_EQ(Coins(), 0);
}

TEST_F(PurchaseManagerTest, RestoreShowsTheStoresRealAnswerBehindTheLoadingPanel) {
    Ready();
    struct Case {
        RestorePurchasesResult result;
        const char* message;
    };
    for (const Case& c : {Case{RestorePurchasesResult::SuccessRestorationProcess, "purchase-restored"},
                          Case{RestorePurchasesResult::FailRestorationProcess, "purchase-failed"}}) {
        SCOPED_TRACE(c.message);
        // The result is set before the request, and each pass sets its own, so the message has to
        // follow the store's answer.
        Sdk().Store().SetRestoreResult(c.result);
        manager->RestorePurchases();
        EXPECT_TRUE(Loading());
        Step(3);
        EXPECT_FALSE(Loading());
        EXPECT_EQ(Message(), Text(c.message));
        CloseMessage();
    }
}

TEST_F(PurchaseManagerTest,
       PurchasesTheStoreHandsOverAreHeldUntilThePlayerIsReadyAndNeverTakenForTheOneInProgress) {
    // Only the SDK is started here. The player's state is left out on purpose, so the delivery
    // arrives while the manager still has to hold it.
    Sdk().FinishInitialization();
    Sdk().Store().DeliverStorePurchase(PurchaseManager::Gems1Id); // left over from an earlier run
    Step(2);
    EXPECT_EQ(manager->HeldDeliveries(), 1u);
    EXPECT_EQ(Gems(), 0) << "the player's balances are not loaded yet";
    EXPECT_EQ(Message(), "");
    // Grants the held delivery within the call: the gems are checked before any step, while the
    // message box needs one more frame.
    manager->OnPlayerReady();
    EXPECT_EQ(manager->HeldDeliveries(), 0u);
    EXPECT_EQ(Gems(), 100);
    Step();
    EXPECT_EQ(Message(), Text("purchase-successful"));
    CloseMessage();

    // While coins are being bought the store hands over a bundle: the bundle is granted whole,
    // the coin purchase goes on and ends on its own answer.
    manager->Purchase(Product("Shop/Coins1"), "Shop");
    // Arrives while the coin purchase is still waiting. The manager has to tell the two apart by
    // product id, or the bundle would end the wrong purchase.
    Sdk().Store().DeliverStorePurchase(PurchaseManager::Bundle1Id);
    Step(3);
    // 100 gems from the delivery held earlier and 100 from the bundle.
    EXPECT_EQ(Gems(), 200);
    // 500 coins come from the bundle and the rest from the coin pack, whose amount is read from
    // its asset so that a change there does not break the test.
    EXPECT_EQ(Coins(), 500 + resources->Load<CurrencyIapData>("Shop/Coins1")->Amount);
    EXPECT_FALSE(manager->IsPurchasing());
    CloseMessage();

    // A failure for a product nobody is buying changes nothing; nor does an unknown delivery.
    manager->OnPurchaseFailure(PurchaseManager::Gems2Id, PurchaseFailureReason::PaymentDeclined, "T");
    // The last box was closed just above, so an empty text shows that the stray failure opened
    // none.
    EXPECT_EQ(Message(), "");
    // Called on the manager directly, as the store would call its delegate, with an id that none
    // of the shop's products has.
    manager->OnPurchaseComplete("com.example.other");
    EXPECT_TRUE(logs.Contains(
        "[PurchaseManager] Store delivered com.example.other, which no product of the shop sells",
        platform::log::Level::Error));
    // Unchanged from the check above, so neither the stray failure nor the unknown product touched
    // the balance.
    EXPECT_EQ(Gems(), 200);
}

} // namespace
