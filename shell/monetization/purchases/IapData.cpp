/*
 * Gives each shop item its weight for splitting a price, and finds products and bundles in the
 * shop folder by store id. Both lookups return null when nothing matches, and a bundle is not a
 * BaseIapData, so a caller that has only an id must try both.
 */
#include "shell/monetization/purchases/IapData.h"

#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "shell/monetization/purchases/PurchaseManager.h"
#include "shell/player/CurrencyData.h"

float BaseIapData::ReferencePrice() const {
    return ProductId == PurchaseManager::NoAdsId ? 1500.0f : 1.0f;
}

// A coin weighs 1.2 and a gem 1. In a bundle priced 17, 100 coins weigh 120 and 50 gems 50, so the
// coins take 12 and the gems 5.
float CurrencyIapData::ReferencePrice() const {
    if (!CurrencyData) return 1;
    if (CurrencyData->Uid() == "coin") return static_cast<float>(Amount) * 1.2f;
    if (CurrencyData->Uid() == "gem") return static_cast<float>(Amount);
    return 1;
}

namespace ShopCatalogue {

const BaseIapData* FindProduct(std::string_view productId) {
    auto& resources = platform::Engine::Get().Service<platform::resources::Resources>();
    for (const CurrencyIapData* pack : resources.LoadAll<CurrencyIapData>(kFolder))
        if (pack->ProductId == productId) return pack;
    for (const BaseIapData* product : resources.LoadAll<BaseIapData>(kFolder))
        if (product->ProductId == productId) return product;
    return nullptr;
}

const BundleIapData* FindBundle(std::string_view productId) {
    auto& resources = platform::Engine::Get().Service<platform::resources::Resources>();
    for (const BundleIapData* bundle : resources.LoadAll<BundleIapData>(kFolder))
        if (bundle->ProductId == productId) return bundle;
    return nullptr;
}

} // namespace ShopCatalogue
