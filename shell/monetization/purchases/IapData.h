#pragma once
// Store products as data assets under content/data/Shop: a single product (the no-ads product is
// one), a currency pack, and a bundle of several of them sold as one store product.
#include <string>
#include <string_view>
#include <vector>

namespace Data {
class CurrencyData;
}

class BaseIapData {
public:
    virtual ~BaseIapData() = default;

    std::string ProductId;
    std::string Icon; // sprite name

    bool ContainsNoAds() const { return ProductId.find("no_ads") != std::string::npos; }
    // The weight of this item when a bundle's price is split over its items.
    virtual float ReferencePrice() const;
};

class CurrencyIapData final : public BaseIapData {
public:
    const Data::CurrencyData* CurrencyData = nullptr;
    int Amount = 0;

    float ReferencePrice() const override;
};

class BundleIapData {
public:
    std::string ProductId;
    std::string Icon;
    std::vector<const BaseIapData*> IapDatas;
};

// Every product asset under content/data/Shop, looked up by store product id.
namespace ShopCatalogue {
inline constexpr std::string_view kFolder = "Shop";
const BaseIapData* FindProduct(std::string_view productId);
const BundleIapData* FindBundle(std::string_view productId);
} // namespace ShopCatalogue
