/*
 * Runs a purchase from the request to the grant and the closing message. Purchase stores the
 * items, callbacks and product id, then calls the store; the answer comes back through
 * OnPurchaseComplete or OnPurchaseFailure, and EndPurchase clears that state for the next one.
 * _currentIapDatas doubles as the busy flag. Completions that don't match the stored id take a
 * separate path through GrantStoreDelivery, which waits for OnPlayerReady. Without a UI frame the
 * purchase still runs, only without screens.
 */
#include "shell/monetization/purchases/PurchaseManager.h"

#include "framework/log/GameLog.h"
#include "framework/ui/UIFrame.h"
#include "platform/services/Localization.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/TransactionInfo.h"

#include <memory>
#include <numeric>

using Corvane::Utility::LogWrapper::GameLog;
using platform::sdk::PurchaseFailureReason;

// Registration as delegate waits for the SDK's init event, so OnInitializeSuccess, and with it any
// purchase, can only follow later.
void PurchaseManager::OnInjected() {
    m_InitToken = Brindle::SubscribeOnInitFinishedEvent([this] {
        m_Registered = true;
        Brindle::RegisterPurchaseDelegate(*this);
    });
}

void PurchaseManager::Dispose() {
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
    m_InitToken = {};
    // The init event may not have come yet; m_Registered makes sure that only a registration that
    // took place is undone.
    if (m_Registered) Brindle::UnregisterPurchaseDelegate(*this);
    m_Registered = false;
}

bool PurchaseManager::CanPurchase() const {
    if (!_isInitialized) {
        GameLog::Log(TAG, "Purchase manager not initialized yet");
        return false;
    }
    if (IsPurchasing()) {
        GameLog::Log(TAG, "Transaction already in progress");
        return false;
    }
    return true;
}

// Returns true when the purchase must not go on. The reason tells the caller which case it was:
// PurchasingUnavailable before initialisation, ExistingPurchasePending while another purchase
// runs.
bool PurchaseManager::Refuse(const FailureCallback& onFailure, Items items) const {
    if (CanPurchase()) return false;
    if (onFailure)
        onFailure(_isInitialized ? PurchaseFailureReason::ExistingPurchasePending
                                 : PurchaseFailureReason::PurchasingUnavailable,
                  items);
    return true;
}

void PurchaseManager::Purchase(const BaseIapData& iapData, std::string_view purchaseContext,
                               SuccessCallback onSuccess, FailureCallback onFailure) {
    const BaseIapData* item = &iapData;
    if (Refuse(onFailure, Items(&item, 1))) return;
    // From here on IsPurchasing is true. Only the pointer is kept, so the product asset must
    // outlive the purchase.
    _currentIapDatas.emplace(1, item);
    InitiatePurchase(iapData.ProductId, purchaseContext, std::move(onSuccess), std::move(onFailure));
}

void PurchaseManager::Purchase(const BundleIapData& iapData, std::string_view purchaseContext,
                               SuccessCallback onSuccess, FailureCallback onFailure) {
    if (Refuse(onFailure, iapData.IapDatas)) return;
    _currentIapDatas = iapData.IapDatas;
    InitiatePurchase(iapData.ProductId, purchaseContext, std::move(onSuccess), std::move(onFailure));
}

void PurchaseManager::InitiatePurchase(std::string_view productId, std::string_view purchaseContext,
                                       SuccessCallback onSuccess, FailureCallback onFailure) {
    _onPurchaseSuccessCallback = std::move(onSuccess);
    _onPurchaseFailedCallback = std::move(onFailure);
    m_CurrentProductId = std::string(productId);
    if (_uiFrame) _uiFrame->Open<LoadingPanel>();
    GameLog::Log(TAG, "Start buying " + m_CurrentProductId + " from: " + std::string(purchaseContext));
    // The store is called last: an answer is recognised by IsPurchasing and m_CurrentProductId, so
    // both must be set even if it arrives inside this call.
    Brindle::Purchase(productId);
}

void PurchaseManager::OnPurchaseComplete(std::string_view productId) {
    if (!IsPurchasing() || productId != m_CurrentProductId) {
        // Not the purchase in progress: the store handed it over by itself.
        GameLog::Log(TAG, "Store delivered: " + std::string(productId));
        // Before the player's state is loaded only the id is kept; the product is looked up when
        // OnPlayerReady grants it.
        if (m_PlayerReady)
            GrantStoreDelivery(std::string(productId));
        else
            m_HeldDeliveries.emplace_back(productId);
        return;
    }
    GameLog::Log(TAG, "Buying success: " + std::string(productId));
    // Moving the list out leaves the optional engaged, so IsPurchasing stays true and a purchase
    // started from the success callback is refused until EndPurchase has run.
    std::vector<const BaseIapData*> items = std::move(*_currentIapDatas);
    // The callback runs before the grant, so it must not expect the new currency to be in the
    // player model yet.
    if (SuccessCallback done = std::move(_onPurchaseSuccessCallback)) done(items);
    Grant(productId, items);
    EndPurchase("purchase-successful");
}

void PurchaseManager::OnPurchaseFailure(std::string_view productId, PurchaseFailureReason reason,
                                        std::string_view transactionId) {
    static_cast<void>(transactionId);
    // Unlike a completion, an unmatched failure has nothing to grant, and acting on it would end a
    // purchase that is still running.
    if (!IsPurchasing() || productId != m_CurrentProductId) {
        GameLog::LogWarning(TAG,
                            "Failure of " + std::string(productId) + ", which is not being bought, ignored");
        return;
    }
    GameLog::Log(TAG, "Failed to buy: " + std::string(productId) + " because " +
                          std::string(platform::sdk::Name(reason)));
    std::vector<const BaseIapData*> items = std::move(*_currentIapDatas);
    if (FailureCallback failed = std::move(_onPurchaseFailedCallback)) failed(reason, items);
    EndPurchase("purchase-failed");
}

void PurchaseManager::Grant(std::string_view productId, Items items) {
    // Without a product record the price is 0 and the transaction and currency code are empty, but
    // the items are still granted.
    std::optional<Brindle::ProductReceivedInfo> product = Brindle::GetProduct(productId);
    const float price = product ? static_cast<float>(product->LocalizedPriceInfo.price) : 0.0f;
    const std::string transaction = product ? product->TransactionID : std::string();
    const std::string iso = product ? product->LocalizedPriceInfo.isoCurrencyCode : std::string();
    // The weights only matter relative to each other. Weights of 120 and 50 at a price of 17 give
    // shares of 12 and 5. The check for a total above 0 below avoids dividing by zero.
    const float total =
        std::accumulate(items.begin(), items.end(), 0.0f,
                        [](float sum, const BaseIapData* i) { return sum + i->ReferencePrice(); });
    // Every item the product lists is granted, with its share of the price.
    for (const BaseIapData* item : items)
        GrantOne(*item,
                 PurchaseInfo(transaction, iso, total > 0 ? item->ReferencePrice() / total * price : 0));
}

void PurchaseManager::GrantOne(const BaseIapData& item, PurchaseInfo price) {
    // No-ads comes first because it needs neither a currency nor the player model; the SDK keeps
    // that state.
    if (item.ProductId == NoAdsId) {
        Brindle::EnablePremium();
        return;
    }
    const auto* pack = dynamic_cast<const CurrencyIapData*>(&item);
    // A product that is no currency pack, or a pack without a currency, has nothing to add to the
    // player.
    if (!pack || !pack->CurrencyData) return;
    if (!playerModel) {
        GameLog::LogError(TAG, "No player model to grant " + item.ProductId);
        return;
    }
    TransactionInfo info(TransactionPlacement::iap, TransactionSubPlacement::Null);
    info.purchaseInfo = std::move(price);
    playerModel->ChangeCurrency(*pack->CurrencyData, pack->Amount, info);
}

void PurchaseManager::GrantStoreDelivery(const std::string& productId) {
    // An id alone does not tell a bundle from a single product, so bundles are tried first and
    // products second.
    if (const BundleIapData* bundle = ShopCatalogue::FindBundle(productId)) {
        Grant(productId, bundle->IapDatas);
    } else if (const BaseIapData* product = ShopCatalogue::FindProduct(productId)) {
        const BaseIapData* item = product;
        Grant(productId, Items(&item, 1));
    } else {
        GameLog::LogError(TAG, "Store delivered " + productId + ", which no product of the shop sells");
        return;
    }
    // ShowMessage is used here and not EndPurchase, which would clear the state of a purchase that
    // may be running at the same time.
    ShowMessage("purchase-successful");
}

void PurchaseManager::OnPlayerReady() {
    // The flag is set first, so deliveries from now on are granted directly. The held ids are
    // moved to a local list, which keeps the loop apart from the member and grants each held entry
    // once.
    m_PlayerReady = true;
    std::vector<std::string> held = std::move(m_HeldDeliveries);
    m_HeldDeliveries.clear();
    for (const std::string& productId : held)
        GrantStoreDelivery(productId);
}

void PurchaseManager::EndPurchase(std::string_view messageKey) {
    // Resetting the list is what allows the next purchase, so both the success and the failure
    // path must end here.
    _currentIapDatas.reset();
    m_CurrentProductId.clear();
    _onPurchaseSuccessCallback = nullptr;
    _onPurchaseFailedCallback = nullptr;
    if (_uiFrame) _uiFrame->TryClose<LoadingPanel>();
    ShowMessage(messageKey);
}

void PurchaseManager::ShowMessage(std::string_view messageKey) {
    if (!_uiFrame) return;
    std::string text = platform::services::Localization::Get().Translate(messageKey);
    // A message still showing is replaced by the newer one.
    _uiFrame->TryClose<MessageBoxPopUp>();
    _uiFrame->Open<MessageBoxPopUp>(std::make_shared<MessageBoxPopUpProperties>(std::move(text)));
}

void PurchaseManager::RestorePurchases() {
    if (_uiFrame) _uiFrame->Open<LoadingPanel>();
    Brindle::RestorePurchases([this](Brindle::RestorePurchasesResult result) {
        if (_uiFrame) _uiFrame->TryClose<LoadingPanel>();
        // Any other result counts as failed; its number is logged and the player sees the general
        // failure text.
        const bool restored = result == Brindle::RestorePurchasesResult::SuccessRestorationProcess;
        if (!restored)
            GameLog::LogWarning(TAG, "Restore failed: " + std::to_string(static_cast<int>(result)));
        ShowMessage(restored ? "purchase-restored" : "purchase-failed");
    });
}

void PurchaseManager::OnInitializeSuccess() {
    _isInitialized = true;
}

void PurchaseManager::OnInitializeFailure(platform::sdk::PurchaseInitFailureReason reason) {
    // _isInitialized stays false, so purchases keep being refused with PurchasingUnavailable.
    GameLog::LogError(TAG, "Failed to initialize: " + std::string(platform::sdk::Name(reason)));
}
