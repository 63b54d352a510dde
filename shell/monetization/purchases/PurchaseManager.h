#pragma once
// The game's one purchase front and the publisher SDK's purchase delegate. It runs one purchase
// at a time behind the loading panel, grants what was bought (currency packs through the player
// model with an in-app-purchase tag and the price share of each item, the no-ads product by the
// SDK's premium state) and tells the player the outcome in a message box.
//
// A completion is matched to its product id: one that belongs to no purchase of this manager (a
// purchase the store hands over at start-up, made on another device, or delivered while another
// purchase runs) is granted from the product catalogue under content/data/Shop, and held until
// the player's state has been loaded so that the load cannot overwrite it.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "platform/sdk/SdkRecords.h"
#include "shell/monetization/Brindle.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/UIFrame.h"
class BaseIapData;
class BundleIapData;
#include "shell/player/PlayerModel.h"
struct PurchaseInfo;

class PurchaseManager final : public platform::sdk::IPurchaseDelegate,
                              public Corvane::InjectionFramework::IInjected,
                              public Corvane::InjectionFramework::IDisposable,
                              public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(PurchaseManager, d) {
        d.Field(&PurchaseManager::_uiFrame);
        d.Field(&PurchaseManager::playerModel);
    }

public:
    static constexpr std::string_view TAG = "PurchaseManager";
#define ORDWYN_PRODUCT(name, suffix)                                                                         \
    static constexpr std::string_view name = "com.ludrekvantorel.bramhold." suffix;
    ORDWYN_PRODUCT(NoAdsId, "no_ads")
    ORDWYN_PRODUCT(Coins1Id, "coins1")
    ORDWYN_PRODUCT(Coins2Id, "coins2")
    ORDWYN_PRODUCT(Coins3Id, "coins3")
    ORDWYN_PRODUCT(Coins4Id, "coins4")
    ORDWYN_PRODUCT(Gems1Id, "gems1")
    ORDWYN_PRODUCT(Gems2Id, "gems2")
    ORDWYN_PRODUCT(Gems3Id, "gems3")
    ORDWYN_PRODUCT(Gems4Id, "gems4")
    ORDWYN_PRODUCT(Bundle1Id, "bundle1")
    ORDWYN_PRODUCT(CoinsBundle1Id, "coins_bundle1")
    ORDWYN_PRODUCT(GemsBundle1Id, "gems_bundle1")
#undef ORDWYN_PRODUCT

    using Items = std::span<const BaseIapData* const>;
    using SuccessCallback = std::function<void(Items)>;
    using FailureCallback = std::function<void(platform::sdk::PurchaseFailureReason, Items)>;

    // A refused purchase (not started, or another one running) opens nothing and tells the
    // failure callback at once, so a caller never waits for an answer that will not come.
    void Purchase(const BaseIapData& iapData, std::string_view purchaseContext,
                  SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
    void Purchase(const BundleIapData& iapData, std::string_view purchaseContext,
                  SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
    bool CanPurchase() const;
    bool IsPurchasing() const {
        return _currentIapDatas.has_value();
    }
    // The message box tells the store's real answer: restored, or failed.
    void RestorePurchases();

    // The player's state is loaded: store deliveries held until now are granted.
    void OnPlayerReady();
    size_t HeldDeliveries() const {
        return m_HeldDeliveries.size();
    }

    void OnPurchaseComplete(std::string_view productId) override;
    void OnPurchaseFailure(std::string_view productId, platform::sdk::PurchaseFailureReason reason,
                           std::string_view transactionId) override;
    void OnInitializeSuccess() override;
    void OnInitializeFailure(platform::sdk::PurchaseInitFailureReason reason) override;
    void OnInjected() override;
    void Dispose() override;

private:
    void InitiatePurchase(std::string_view productId, std::string_view purchaseContext,
                          SuccessCallback onSuccess, FailureCallback onFailure);
    bool Refuse(const FailureCallback& onFailure, Items items) const;
    // Grants `items` as one store product, its localized price split by reference price.
    void Grant(std::string_view productId, Items items);
    void GrantOne(const BaseIapData& item, PurchaseInfo price);
    void GrantStoreDelivery(const std::string& productId);
    void EndPurchase(std::string_view messageKey);
    void ShowMessage(std::string_view messageKey);

    SuccessCallback _onPurchaseSuccessCallback;
    FailureCallback _onPurchaseFailedCallback;
    bool _isInitialized = false;
    std::optional<std::vector<const BaseIapData*>> _currentIapDatas;
    std::string m_CurrentProductId;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    PlayerModel* playerModel = nullptr;

    bool m_Registered = false;
    bool m_PlayerReady = false;
    std::vector<std::string> m_HeldDeliveries;
    Brindle::Token m_InitToken{};
};
