#pragma once
// The records and callback interfaces that pass between the game and the publisher SDK: level
// start and end, currency transactions, store products and purchase results.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdk {

// Event properties: a JSON object of name to value, or null for none.
using Properties = nlohmann::json;

// The analytics back ends an event can be limited to; the publisher's own comes first.
enum class AnalyticsProvider {
    Publisher = 0,
    Attribution = 1,
    Marketing = 2,
    Monetization = 3,
    Diagnostics = 4
};
std::string_view Name(AnalyticsProvider provider);

// A level start. Enumeration values of the game travel as their member names.
struct GameStartedParameters {
    std::string level;
    std::string levelDefinitionID;
    std::string progression;
    int levelMoves = 0;
    int additionalMovesGranted = 0;
    Properties eventProperties;
    Properties eventContextProperties;
    std::optional<int> ordinal;
    std::optional<int> loop;
    std::optional<int> numberOfObjectives;
    std::optional<std::string> gameMode;
    std::optional<int> seed;
};

// A level end; `status` is true when the level was completed.
struct GameFinishedParameters {
    bool status = false;
    float score = 0;
    std::string level;
    std::string levelDefinitionID;
    std::string gameEndReason;
    std::optional<int> levelMoves;
    std::optional<int> additionalMovesGranted;
    std::optional<int> nbInGameBoostersUsed;
    int egpsUsed = 0;
    int egpsRvUsed = 0;
    Properties eventProperties;
    Properties eventContextProperties;
    std::optional<float> gameDuration;
    std::optional<int> nbStars;
    std::optional<int> movesUsed;
    std::optional<int> movesLeft;
    std::optional<int> objectivesLeft;
    std::optional<int> softCurrencyUsed;
    std::optional<int> hardCurrencyUsed;
    std::optional<int> egpMoves;
};

enum class TransactionType { In = 0, Out = 1 };

// One currency change.
struct ItemTransactionParameters {
    std::string level;
    std::string item;
    std::string itemType;
    TransactionType transactionType = TransactionType::In;
    std::optional<float> unitCost;
    float nbUnits = 0;
    std::optional<std::string> currencyUsed;
    float balance = 0;
    std::optional<std::string> iapLocalCurrency;
    std::string placement;
    std::optional<std::string> subPlacement;
    std::optional<std::string> placementId;
    Properties eventContextProperties;
};

nlohmann::json ToJson(const GameStartedParameters& p);
nlohmann::json ToJson(const GameFinishedParameters& p);
nlohmann::json ToJson(const ItemTransactionParameters& p);

// Why the store's purchase service did not start.
enum class PurchaseInitFailureReason {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
    IAPModuleNotInstalled = 3,
    IAPModuleDisabled = 4
};
std::string_view Name(PurchaseInitFailureReason reason);

// Why one purchase failed.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
std::string_view Name(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

enum class RestorePurchasesResult {
    FailNotIphone = 0,
    FailStoreNotInitialized = 1,
    FailAppleStoreExtNotFound = 2,
    FailRestorationProcess = 3,
    SuccessRestorationProcess = 4,
    IAPModuleNotInstalled = 5
};

enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2, Unknown = 3 };
std::optional<StoreProductType> ParseStoreProductType(std::string_view name);

struct LocalizedPrice {
    double price = 0;
    std::string isoCurrencyCode;
};

// A store product as the SDK knows it; the transaction fields name the last purchase of it.
struct ProductReceivedInfo {
    std::string ProductId;
    std::string ProductName;
    StoreProductType ProductType = StoreProductType::Unknown;
    std::string TransactionID;
    std::string Token;
    LocalizedPrice LocalizedPriceInfo;
    bool IsAvailable = false;
    std::string ConnectivityType;
    bool DeviceLocal = false;
};

// Told whether the purchase service started; also told at once when registering after it did.
class IPurchaseDelegateBase {
public:
    virtual ~IPurchaseDelegateBase() = default;
    virtual void OnInitializeSuccess() = 0;
    virtual void OnInitializeFailure(PurchaseInitFailureReason reason) = 0;
};

// Told every purchase result, whoever started the purchase.
class IPurchaseDelegate : public IPurchaseDelegateBase {
public:
    virtual void OnPurchaseComplete(std::string_view productId) = 0;
    virtual void OnPurchaseFailure(std::string_view productId, PurchaseFailureReason reason,
                                   std::string_view transactionId) = 0;
};

// Cross promotion: the promoted asset, or why nothing could be shown.
struct CrossPromoAsset {
    std::string id;
};
enum class CrossPromoFailure { NoContent, NotInitialized };

} // namespace platform::sdk
