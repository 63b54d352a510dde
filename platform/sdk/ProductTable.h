#pragma once
// The local store's products, read from a JSON document:
//
//   {"products": [{"id": "com.example.coins1", "name": "Pouch of Coins", "type": "Consumable",
//                  "price": 0.99, "currency": "USD", "priceText": "$0.99",
//                  "failure": "PaymentDeclined"}, ...]}
//
// "type" is Consumable, NonConsumable or Subscription (Consumable when absent); "failure", when
// present, makes every purchase of the product fail with that reason. A bad entry is logged with
// its index and the source and left out; a repeated id keeps the first.
#include "platform/sdk/SdkRecords.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

struct Product {
    std::string id;
    std::string name;
    StoreProductType type = StoreProductType::Consumable;
    double price = 0;
    std::string currency;
    std::string priceText;
    std::optional<PurchaseFailureReason> failure;
};

class ProductTable {
public:
    // Replaces the table; false (logged) when the document itself is unusable.
    bool Load(std::string_view text, std::string_view source);
    bool LoadAsset(std::string_view assetPath);

    const Product* Find(std::string_view id) const;
    std::span<const Product> Products() const { return m_Products; }
    bool Empty() const { return m_Products.empty(); }

private:
    std::vector<Product> m_Products;
};

} // namespace platform::sdk
