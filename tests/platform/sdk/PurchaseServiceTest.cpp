// The local store: start-up reports, purchase outcomes, restore, and the product table.
#include "tests/platform/sdk/SdkTestSupport.h"

#include "platform/sdk/ProductTable.h"

#include <functional>
#include <string>
#include <vector>

using platform::log::Level;
using platform::sdk::PurchaseFailureReason;
using platform::sdk::RestorePurchasesResult;

namespace {

// Tests add the short product name to this, as in kPrefix + "coins1", to get the full store id.
const std::string kPrefix = "com.ludrekvantorel.bramhold.";

// Writes every report it gets as one line of text.
struct RecordingDelegate : platform::sdk::IPurchaseDelegate {
    // Kept in order of arrival. A failure reads "failed:<product id>:<reason>"; the free-text
    // message is left out, so tests do not depend on its wording.
    std::vector<std::string> events;
    void OnInitializeSuccess() override { events.push_back("init-ok"); }
    void OnInitializeFailure(platform::sdk::PurchaseInitFailureReason reason) override {
        events.push_back("init-failed:" + std::string(platform::sdk::Name(reason)));
    }
    void OnPurchaseComplete(std::string_view productId) override {
        events.push_back("complete:" + std::string(productId));
    }
    void OnPurchaseFailure(std::string_view productId, PurchaseFailureReason reason,
                           std::string_view) override {
        events.push_back("failed:" + std::string(productId) + ":" + std::string(platform::sdk::Name(reason)));
    }
};

} // namespace

class PurchaseServiceTest : public sdk_test::SdkTest {
protected:
    // Not registered by the fixture: when a delegate joins decides which reports it gets, so each
    // test does that itself.
    RecordingDelegate store;
};

// Registers one delegate before the store starts and one after. Each must hear the start outcome
// exactly once, the early one when initialisation finishes and the late one inside its own
// RegisterDelegate call.
TEST_F(PurchaseServiceTest, StartOutcomeReachesDelegatesRegisteredBeforeAndAfter) {
    struct Case {
        const char* name;
        bool iapEnabled;
        const char* expected;
    };
    for (const Case& c :
         {Case{"enabled", true, "init-ok"}, Case{"disabled", false, "init-failed:IAPModuleDisabled"}}) {
        SCOPED_TRACE(c.name);
        platform::sdk::PublisherSdk sdk(Engine());
        // Set before initialisation finishes, because that is when the store settles its start
        // outcome.
        sdk.SetIAPEnabled(c.iapEnabled);
        RecordingDelegate early, late;
        sdk.Store().RegisterDelegate(early);
        EXPECT_TRUE(early.events.empty()); // nothing to tell before the store starts
        sdk.FinishInitialization();
        sdk.Store().RegisterDelegate(late);
        EXPECT_EQ(early.events, std::vector<std::string>{c.expected});
        EXPECT_EQ(late.events, std::vector<std::string>{c.expected});
    }
}

// Each case prepares the store, buys its products within one frame, steps once and compares all
// the reports. A case that buys two products therefore expects two reports.
TEST_F(PurchaseServiceTest, PurchaseOutcomes) {
    struct Case {
        const char* name;
        // Runs after the store has started and before the first purchase, the point where a
        // failure has to be scripted.
        std::function<void(platform::sdk::PublisherSdk&)> setup;
        std::vector<std::string> buys;
        std::vector<std::string> expected;
    };
    const std::string coins = kPrefix + "coins1", gems = kPrefix + "gems1";
    const std::vector<Case> cases = {
        {"succeeds", [](auto&) {}, {coins}, {"complete:" + coins}},
        {"unknown product",
         [](auto&) {},
         {kPrefix + "nothing"},
         {"failed:" + kPrefix + "nothing:ProductUnavailable"}},
        {"scripted failure",
         [&](auto& sdk) { sdk.Store().SetFailure(coins, PurchaseFailureReason::PaymentDeclined); },
         {coins},
         {"failed:" + coins + ":PaymentDeclined"}},
        {"scripted failure lifted",
         [&](auto& sdk) {
             // Sets a failure and then clears it with nullopt, so the purchase has to succeed as
             // if nothing had been scripted.
             sdk.Store().SetFailure(coins, PurchaseFailureReason::UserCancelled);
             sdk.Store().SetFailure(coins, std::nullopt);
         },
         {coins},
         {"complete:" + coins}},
        {"one at a time",
         [](auto&) {},
         {coins, gems},
         {"complete:" + coins, "failed:" + gems + ":ExistingPurchasePending"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::sdk::PublisherSdk sdk(Engine());
        sdk.FinishInitialization();
        RecordingDelegate delegate;
        sdk.Store().RegisterDelegate(delegate);
        // Registering with a started store reports "init-ok" at once. Dropping it leaves only
        // purchase reports to compare.
        delegate.events.clear();
        c.setup(sdk);
        // No frame passes between purchases. In the last case coins1 is still pending when gems1
        // is asked for, so gems1 is refused while coins1 goes on to complete.
        for (const auto& id : c.buys)
            sdk.Store().Purchase(id);
        EXPECT_TRUE(delegate.events.empty()); // results come on a later frame, never inside the call
        Step();
        EXPECT_EQ(delegate.events, c.expected);
        EXPECT_FALSE(sdk.Store().InProgress());
        // The delegate is declared after the SDK and so is destroyed before it. Removing it here
        // keeps the store from holding a delegate that is gone.
        sdk.Store().UnregisterDelegate(delegate);
    }
}

TEST_F(PurchaseServiceTest, PurchaseBeforeTheStoreStartsFails) {
    auto& sdk = Sdk();
    sdk.Store().RegisterDelegate(store);
    sdk.Store().Purchase(kPrefix + "coins1");
    Step(); // the init, three frames away, has not happened yet
    // The list has no init report, which shows that the purchase failed on its own and did not
    // wait for the store to start.
    EXPECT_EQ(store.events, std::vector<std::string>{"failed:" + kPrefix + "coins1:PurchasingUnavailable"});
}

TEST_F(PurchaseServiceTest, CompletedProductCarriesItsTransactionAndPrice) {
    auto& sdk = Sdk();
    sdk.FinishInitialization();
    sdk.Store().RegisterDelegate(store);
    const std::string id = kPrefix + "gems2";
    ASSERT_TRUE(sdk.Store().GetProduct(id));
    // A product can be looked up before it is bought, but its transaction id is empty until a
    // purchase completes.
    EXPECT_TRUE(sdk.Store().GetProduct(id)->TransactionID.empty());
    sdk.Store().Purchase(id);
    Step();
    // Looked up again, because the transaction id is there only after the step above.
    auto product = sdk.Store().GetProduct(id);
    ASSERT_TRUE(product);
    EXPECT_FALSE(product->TransactionID.empty());
    EXPECT_DOUBLE_EQ(product->LocalizedPriceInfo.price, 2.99);
    EXPECT_EQ(product->LocalizedPriceInfo.isoCurrencyCode, "USD");
    EXPECT_EQ(sdk.Store().GetLocalizedProductPrice(id), "$2.99");
    // An id the table does not hold gives no product and an empty price text, and the log gets an
    // error that names it.
    EXPECT_FALSE(sdk.Store().GetProduct(kPrefix + "nothing"));
    EXPECT_EQ(sdk.Store().GetLocalizedProductPrice(kPrefix + "nothing"), "");
    EXPECT_TRUE(logs.Contains("nothing", Level::Error));
}

TEST_F(PurchaseServiceTest, DelegateMayUnregisterAnotherWhileBeingTold) {
    auto& sdk = Sdk();
    sdk.FinishInitialization();
    // Records the report like its base and then runs an extra action, which lets the test change
    // the delegate list in the middle of a notification.
    struct Unregistering : RecordingDelegate {
        std::function<void()> then;
        void OnPurchaseComplete(std::string_view id) override {
            RecordingDelegate::OnPurchaseComplete(id);
            then();
        }
    } first;
    // The order matters: the first delegate is told first, so it can remove the second before that
    // one's turn comes.
    sdk.Store().RegisterDelegate(first);
    sdk.Store().RegisterDelegate(store);
    first.then = [&] { sdk.Store().UnregisterDelegate(store); };
    // Clears the init report so that the empty list at the end proves the removed delegate heard
    // nothing about the purchase.
    store.events.clear();
    // A purchase that comes from the store's side, with no Purchase call before it.
    sdk.Store().DeliverStorePurchase(kPrefix + "no_ads");
    Step();
    // Only the last event is compared, since the init report is still in front of it.
    EXPECT_EQ(first.events.back(), "complete:" + kPrefix + "no_ads");
    EXPECT_TRUE(store.events.empty());
}

// Each request keeps the result that held when it was made. The first came before the store
// started, the second after, and the third after the result was changed, so one step yields three
// different answers in the order of the calls.
TEST_F(PurchaseServiceTest, RestoreReportsTheStoreState) {
    auto& sdk = Sdk();
    std::vector<RestorePurchasesResult> results;
    auto record = [&](RestorePurchasesResult r) { results.push_back(r); };
    sdk.Store().RestorePurchases(record);
    sdk.FinishInitialization();
    sdk.Store().RestorePurchases(record);
    sdk.Store().SetRestoreResult(RestorePurchasesResult::FailRestorationProcess);
    sdk.Store().RestorePurchases(record);
    // A null callback is accepted and adds nothing: four requests, three results.
    sdk.Store().RestorePurchases(nullptr);
    Step();
    EXPECT_EQ(results, (std::vector{RestorePurchasesResult::FailStoreNotInitialized,
                                    RestorePurchasesResult::SuccessRestorationProcess,
                                    RestorePurchasesResult::FailRestorationProcess}));
}

TEST_F(PurchaseServiceTest, ShippedTableHoldsEveryStoreProduct) {
    platform::sdk::ProductTable table;
    ASSERT_TRUE(table.LoadAsset(platform::sdk::PublisherSdk::kProductsAsset));
    // The shipped table has to load without a single complaint, warnings included.
    EXPECT_EQ(logs.Count(Level::Warning) + logs.Count(Level::Error), 0);
    // Every name listed must be found, and the size check after the loop rules out extras. A
    // product added to the table needs its name here and a higher count there.
    for (const char* suffix : {"no_ads", "coins1", "coins2", "coins3", "coins4", "gems1", "gems2", "gems3",
                               "gems4", "bundle1", "coins_bundle1", "gems_bundle1"}) {
        const auto* product = table.Find(kPrefix + suffix);
        ASSERT_NE(product, nullptr) << suffix;
        EXPECT_GT(product->price, 0) << suffix;
        EXPECT_FALSE(product->name.empty()) << suffix;
        // A failure set in the table would make the product fail when bought, so no shipped
        // product may have one.
        EXPECT_FALSE(product->failure) << suffix;
    }
    EXPECT_EQ(table.Products().size(), 12u);
    // Find can be used without a null check here, because the loop has already required this
    // product to exist.
    EXPECT_EQ(table.Find(kPrefix + "no_ads")->type, platform::sdk::StoreProductType::NonConsumable);
}

TEST_F(PurchaseServiceTest, BadProductEntriesAreNamedAndLeftOut) {
    platform::sdk::ProductTable table;
    // Eight entries, numbered from 0. Entries 0 and 6 are kept and the other six are dropped with
    // an error each, yet the load as a whole still succeeds.
    ASSERT_TRUE(table.Load(R"({"products": [
        {"id": "good", "price": 1.5, "currency": "EUR"},
        {"price": 1},
        {"id": "typed", "type": "Rental"},
        {"id": "cheap", "price": -1},
        {"id": "broken", "failure": "Gremlins"},
        {"id": "good", "price": 9},
        {"id": "failing", "failure": "UserCancelled", "colour": "red"},
        7
    ]})",
                           "test-table"));
    ASSERT_EQ(table.Products().size(), 2u);
    // Also shows that the first of two equal ids wins: entry 5 repeats "good" with price 9, and
    // the price stays 1.5.
    EXPECT_EQ(table.Find("good")->priceText, "1.5 EUR"); // made up when the table gives none
    EXPECT_EQ(table.Find("failing")->failure, PurchaseFailureReason::UserCancelled);
    for (const char* expected :
         {"entry 1: \"id\"", "entry 2: \"type\"", "entry 3: \"price\"", "entry 4: \"failure\"",
          "entry 5: id \"good\" repeats", "entry 7: not an object"})
        EXPECT_TRUE(logs.Contains(std::string("Product table 'test-table', ") + expected, Level::Error))
            << expected;
    // An unknown member only warns, and its entry is kept.
    EXPECT_TRUE(logs.Contains("unknown member \"colour\"", Level::Warning));

    // Broken syntax, a root that is not an object, and a product list that is not an array. These
    // fail the whole load, and the two products loaded above must be gone afterwards instead of
    // lingering as stale data.
    for (const char* document : {"{", "[]", R"({"products": {}})"}) {
        EXPECT_FALSE(table.Load(document, "bad")) << document;
        EXPECT_TRUE(table.Empty());
    }
}

TEST_F(PurchaseServiceTest, ADeliveryBeforeAnyDelegateWaitsForTheFirstOne) {
    auto& sdk = Sdk();
    sdk.FinishInitialization();
    sdk.Store().DeliverStorePurchase(kPrefix + "gems1");
    Step(); // nobody registered: held, not dropped
    sdk.Store().RegisterDelegate(store);
    // No step lies between registering and this check, so both reports came inside
    // RegisterDelegate, the init report ahead of the held purchase.
    EXPECT_EQ(store.events, (std::vector<std::string>{"init-ok", "complete:" + kPrefix + "gems1"}));
    RecordingDelegate later;
    sdk.Store().RegisterDelegate(later);
    EXPECT_EQ(later.events, std::vector<std::string>{"init-ok"}); // told once, to one delegate
    // The local delegate ends with this test body while the fixture's SDK lives on, so it has to
    // be removed first.
    sdk.Store().UnregisterDelegate(later);
    sdk.Store().UnregisterDelegate(store);
}

TEST_F(PurchaseServiceTest, WithAnAnswerTimeThePurchaseAndTheRestoreAnswerOnlyOnceItHasPassed) {
    auto& sdk = Sdk();
    sdk.FinishInitialization();
    sdk.Store().RegisterDelegate(store);
    // Replaces the usual answer on the next frame with a wait of one second, for purchases and
    // restores alike.
    sdk.Store().SetAnswerSeconds(1);
    sdk.Store().Purchase(kPrefix + "gems1");
    std::vector<RestorePurchasesResult> restored;
    sdk.Store().RestorePurchases([&](RestorePurchasesResult r) { restored.push_back(r); });
    Engine().GetTime().SetTimeScale(0); // the store's sheet runs in real time
    // 0.9 s is short of the one-second wait, so only the init report is there. The next 0.2 s
    // brings the total to 1.1 s and releases both answers, although the time scale is 0.
    StepSeconds(0.9);
    EXPECT_EQ(store.events, std::vector<std::string>{"init-ok"});
    EXPECT_TRUE(restored.empty());
    StepSeconds(0.2);
    EXPECT_EQ(store.events, (std::vector<std::string>{"init-ok", "complete:" + kPrefix + "gems1"}));
    EXPECT_EQ(restored,
              std::vector<RestorePurchasesResult>{RestorePurchasesResult::SuccessRestorationProcess});
    sdk.Store().UnregisterDelegate(store);
}
