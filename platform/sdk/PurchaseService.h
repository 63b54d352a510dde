#pragma once
// The publisher SDK's store: products from a local table, one purchase at a time, results told
// on a later frame (or after the answer time, as a store's own sheet takes a moment) to every
// registered delegate, succeeding unless the product or a test says it fails. A completion told
// while no delegate is registered waits for the first one. Delegates are held by reference:
// unregister one before it is destroyed.
#include "platform/sdk/ProductTable.h"
#include "platform/sdk/SdkRecords.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

class PurchaseService {
public:
    // Delivers a call on a later frame, or once that many seconds of unscaled time have passed.
    using Post = std::function<void(double seconds, std::function<void()>)>;
    explicit PurchaseService(Post post) : m_Post(std::move(post)) {}

    // The store starts: without IAP, or with no products, it reports a failure. Every delegate,
    // registered now or later, is told the outcome.
    void Start(ProductTable products, bool iapEnabled);
    bool Started() const { return m_Started && !m_StartFailure; }
    std::optional<PurchaseInitFailureReason> StartFailure() const { return m_StartFailure; }

    void RegisterDelegate(IPurchaseDelegate& purchaseDelegate);
    void UnregisterDelegate(IPurchaseDelegate& purchaseDelegate);
    size_t DelegateCount() const { return m_Delegates.size(); }

    void Purchase(std::string_view productId);
    bool InProgress() const { return m_InProgress.has_value(); }
    void RestorePurchases(std::function<void(RestorePurchasesResult)> callback);
    // How long a purchase or a restore takes to answer (0, the default: the next frame).
    void SetAnswerSeconds(double seconds) { m_AnswerSeconds = seconds; }

    // Null for a product the table lacks.
    std::optional<ProductReceivedInfo> GetProduct(std::string_view productId) const;
    // The price text, or empty (logged) for a product the table lacks.
    std::string GetLocalizedProductPrice(std::string_view productId) const;
    const ProductTable& Products() const { return m_Products; }

    // Test scripting: a failure for every purchase of the product (none: back to the table's).
    void SetFailure(std::string_view productId, std::optional<PurchaseFailureReason> reason);
    void SetRestoreResult(RestorePurchasesResult result) { m_RestoreResult = result; }
    // A purchase the store hands over by itself (made on another device, or left over from an
    // earlier run), told to the delegates like any completion.
    void DeliverStorePurchase(std::string_view productId);

private:
    std::optional<PurchaseFailureReason> FailureOf(const Product& product) const;
    void Finish(std::string productId, std::optional<PurchaseFailureReason> failure,
                std::string transactionId);
    void TellStart(IPurchaseDelegate& purchaseDelegate) const;
    // Held until a delegate registers when there is none.
    void TellComplete(const std::string& productId);
    bool IsRegistered(const IPurchaseDelegate* purchaseDelegate) const;
    void ForEachDelegate(const std::function<void(IPurchaseDelegate&)>& call);

    Post m_Post;
    ProductTable m_Products;
    bool m_Started = false;
    std::optional<PurchaseInitFailureReason> m_StartFailure;
    std::vector<IPurchaseDelegate*> m_Delegates;
    std::vector<std::string> m_Undelivered;
    std::optional<std::string> m_InProgress;
    std::map<std::string, PurchaseFailureReason, std::less<>> m_ScriptedFailures;
    std::map<std::string, std::string, std::less<>> m_LastTransaction;
    RestorePurchasesResult m_RestoreResult = RestorePurchasesResult::SuccessRestorationProcess;
    double m_AnswerSeconds = 0;
    int m_Transactions = 0;
};

} // namespace platform::sdk
