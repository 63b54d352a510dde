/*
 * Simulates a store that handles one purchase at a time and reports to registered delegates. A
 * purchase is checked, its outcome is decided at once, and the answer is posted for later, when
 * the transaction is recorded and the delegates are told. Start results and completions also reach
 * delegates that register late. Delegates are held as plain pointers, so each must unregister
 * before it is destroyed.
 */
#include "platform/sdk/PurchaseService.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform::sdk {

// A disabled store reports IAPModuleDisabled even if its table is empty too, since that check
// comes first. m_Started becomes true even when starting fails: it says the result is known, so
// RegisterDelegate can pass that result on.
void PurchaseService::Start(ProductTable products, bool iapEnabled) {
    m_Products = std::move(products);
    m_Started = true;
    if (!iapEnabled)
        m_StartFailure = PurchaseInitFailureReason::IAPModuleDisabled;
    else if (m_Products.Empty())
        m_StartFailure = PurchaseInitFailureReason::NoProductsAvailable;
    else
        m_StartFailure.reset();
    if (m_StartFailure)
        log::Warningf("Store: purchase service not started ({})", Name(*m_StartFailure));
    else
        log::Infof("Store: purchase service started with {} products", m_Products.Products().size());
    ForEachDelegate([this](IPurchaseDelegate& d) { TellStart(d); });
}

void PurchaseService::RegisterDelegate(IPurchaseDelegate& purchaseDelegate) {
    if (IsRegistered(&purchaseDelegate)) {
        log::Warning("Store: purchase delegate registered twice; kept once");
        return;
    }
    m_Delegates.push_back(&purchaseDelegate);
    if (m_Started) TellStart(purchaseDelegate);
    // Completions nobody heard are handed to the first delegate, so no purchase is lost.
    std::vector<std::string> held = std::move(m_Undelivered);
    // A moved-from vector has unspecified contents, so it is cleared explicitly. Working from the
    // local list also lets callbacks touch m_Undelivered during the loop.
    m_Undelivered.clear();
    for (const std::string& id : held)
        if (IsRegistered(&purchaseDelegate)) purchaseDelegate.OnPurchaseComplete(id);
}

void PurchaseService::UnregisterDelegate(IPurchaseDelegate& purchaseDelegate) {
    std::erase(m_Delegates, &purchaseDelegate);
}

// The id is copied because the posted calls outlive the caller's string_view. Refusals are posted
// too, so delegates are not called from inside Purchase, and they leave m_InProgress alone, so a
// pending purchase carries on undisturbed.
void PurchaseService::Purchase(std::string_view productId) {
    std::string id(productId);
    auto refuse = [&](PurchaseFailureReason reason) {
        log::Warningf("Store: purchase of '{}' refused ({})", id, Name(reason));
        m_Post(0, [this, id, reason] {
            ForEachDelegate([&](IPurchaseDelegate& d) { d.OnPurchaseFailure(id, reason, {}); });
        });
    };
    if (!Started()) return refuse(PurchaseFailureReason::PurchasingUnavailable);
    if (m_InProgress) return refuse(PurchaseFailureReason::ExistingPurchasePending);
    const Product* product = m_Products.Find(id);
    if (!product) return refuse(PurchaseFailureReason::ProductUnavailable);

    // Stays set until Finish runs; purchases asked for in between are refused with
    // ExistingPurchasePending.
    m_InProgress = id;
    // The outcome is fixed now, so a SetFailure call made while the answer is pending affects only
    // later purchases.
    std::optional<PurchaseFailureReason> failure = FailureOf(*product);
    // Only a successful purchase takes a number: the first, for "coins1", gets "local-1-coins1",
    // while a failure carries an empty transaction id.
    std::string transaction = failure ? std::string() : Format("local-{}-{}", ++m_Transactions, id);
    log::Infof("Store: buying '{}' for {}", id, product->priceText);
    m_Post(m_AnswerSeconds, [this, id, failure, transaction] { Finish(id, failure, transaction); });
}

void PurchaseService::Finish(std::string productId, std::optional<PurchaseFailureReason> failure,
                             std::string transactionId) {
    // Released before delegates are told, so one of them may start the next purchase from its
    // callback.
    m_InProgress.reset();
    if (failure) {
        log::Infof("Store: purchase of '{}' failed ({})", productId, Name(*failure));
        ForEachDelegate(
            [&](IPurchaseDelegate& d) { d.OnPurchaseFailure(productId, *failure, transactionId); });
        return;
    }
    // Stored before the delegates hear of it, so GetProduct called from OnPurchaseComplete already
    // returns this transaction.
    m_LastTransaction[productId] = transactionId;
    log::Infof("Store: purchase of '{}' complete ({})", productId, transactionId);
    TellComplete(productId);
}

// Stands for a purchase that did not come from Purchase, so it ignores m_InProgress and scripted
// failures. An unknown id is only warned about and still delivered. The number comes from the same
// counter as Purchase, which keeps transaction ids distinct.
void PurchaseService::DeliverStorePurchase(std::string_view productId) {
    std::string id(productId);
    if (!m_Products.Find(id)) log::Warningf("Store: delivering '{}', which the product table lacks", id);
    std::string transaction = Format("local-{}-{}", ++m_Transactions, id);
    m_Post(0, [this, id, transaction] {
        m_LastTransaction[id] = transaction;
        log::Infof("Store: purchase of '{}' delivered by the store ({})", id, transaction);
        TellComplete(id);
    });
}

// The result is settled at the call, so a restore asked for before Start reports
// FailStoreNotInitialized even if the store starts before the answer arrives.
void PurchaseService::RestorePurchases(std::function<void(RestorePurchasesResult)> callback) {
    RestorePurchasesResult result =
        m_Started && !m_StartFailure ? m_RestoreResult : RestorePurchasesResult::FailStoreNotInitialized;
    m_Post(m_AnswerSeconds, [callback = std::move(callback), result] {
        if (callback) callback(result);
    });
}

// A product without a completed purchase keeps the default TransactionID and Token; afterwards
// both hold the latest transaction id.
std::optional<ProductReceivedInfo> PurchaseService::GetProduct(std::string_view productId) const {
    const Product* product = m_Products.Find(productId);
    if (!product) return std::nullopt;
    ProductReceivedInfo info;
    info.ProductId = product->id;
    info.ProductName = product->name;
    info.ProductType = product->type;
    if (auto it = m_LastTransaction.find(productId); it != m_LastTransaction.end()) {
        info.TransactionID = it->second;
        info.Token = it->second;
    }
    info.LocalizedPriceInfo = {product->price, product->currency};
    info.IsAvailable = Started();
    info.ConnectivityType = "local";
    info.DeviceLocal = true;
    return info;
}

std::string PurchaseService::GetLocalizedProductPrice(std::string_view productId) const {
    if (const Product* product = m_Products.Find(productId)) return product->priceText;
    log::Errorf("Store: no product '{}' for a price", productId);
    return {};
}

// An empty reason removes the scripted failure and brings back the table's own setting, so it does
// not make a product succeed whose table entry names a failure.
void PurchaseService::SetFailure(std::string_view productId, std::optional<PurchaseFailureReason> reason) {
    if (reason)
        m_ScriptedFailures.insert_or_assign(std::string(productId), *reason);
    else if (auto it = m_ScriptedFailures.find(productId); it != m_ScriptedFailures.end())
        m_ScriptedFailures.erase(it);
}

std::optional<PurchaseFailureReason> PurchaseService::FailureOf(const Product& product) const {
    if (auto it = m_ScriptedFailures.find(product.id); it != m_ScriptedFailures.end()) return it->second;
    return product.failure;
}

// Only completions are held for a later delegate; a failure with nobody registered is just logged.
void PurchaseService::TellComplete(const std::string& productId) {
    if (m_Delegates.empty()) {
        log::Infof("Store: no delegate for '{}' yet; held for the first one", productId);
        m_Undelivered.push_back(productId);
        return;
    }
    ForEachDelegate([&](IPurchaseDelegate& d) { d.OnPurchaseComplete(productId); });
}

// Meaningful only after Start has set the result, which is why RegisterDelegate checks m_Started
// first.
void PurchaseService::TellStart(IPurchaseDelegate& purchaseDelegate) const {
    if (m_StartFailure)
        purchaseDelegate.OnInitializeFailure(*m_StartFailure);
    else
        purchaseDelegate.OnInitializeSuccess();
}

// Compares addresses without dereferencing them, so ForEachDelegate can test a snapshot pointer
// whose delegate has since unregistered and been destroyed.
bool PurchaseService::IsRegistered(const IPurchaseDelegate* purchaseDelegate) const {
    return std::find(m_Delegates.begin(), m_Delegates.end(), purchaseDelegate) != m_Delegates.end();
}

// A delegate added during the round is not in the snapshot. During Start that avoids telling it
// twice, because RegisterDelegate has already given it the result.
void PurchaseService::ForEachDelegate(const std::function<void(IPurchaseDelegate&)>& call) {
    // A delegate may unregister itself or another one while being told.
    std::vector<IPurchaseDelegate*> snapshot = m_Delegates;
    for (IPurchaseDelegate* d : snapshot)
        if (IsRegistered(d)) call(*d);
}

} // namespace platform::sdk
