/*
 * Parses a JSON product list into checked records, so later code can rely on each product having a
 * non-empty, unrepeated id and a price of 0 or more. Asset text becomes a parsed document, then
 * entries are read one at a time, and a fault in one entry costs that entry alone. The old table
 * is dropped before parsing starts, so a failed load leaves no products instead of the earlier
 * ones.
 */
#include "platform/sdk/ProductTable.h"

#include "platform/log/Log.h"
#include "platform/storage/PackagedAssets.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace platform::sdk {
namespace {

// One entry, or nothing after a logged error naming what is wrong with it.
std::optional<Product> ReadProduct(const nlohmann::json& entry, size_t index, std::string_view source) {
    // The std::nullopt returned here converts to an empty std::optional<Product>, so each check
    // can log its reason and leave in one statement.
    auto fail = [&](std::string_view why) {
        log::Errorf("Product table '{}', entry {}: {}; entry left out", source, index, why);
        return std::nullopt;
    };
    if (!entry.is_object()) return fail("not an object");
    Product product;
    auto id = entry.find("id");
    if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
        return fail("\"id\" must be a non-empty string");
    product.id = id->get<std::string>();
    static constexpr std::pair<const char*, std::string Product::*> texts[] = {
        {"name", &Product::name}, {"currency", &Product::currency}, {"priceText", &Product::priceText}};
    for (auto [key, member] : texts) {
        auto it = entry.find(key);
        if (it == entry.end()) continue;
        if (!it->is_string()) return fail(Format("\"{}\" must be a string", key));
        product.*member = it->get<std::string>();
    }
    // An absent price stays 0, but a null one is refused because null is not a number; only
    // "failure" treats null like an absent member.
    if (auto price = entry.find("price"); price != entry.end()) {
        if (!price->is_number() || price->get<double>() < 0)
            return fail("\"price\" must be a number of 0 or more");
        product.price = price->get<double>();
    }
    if (auto type = entry.find("type"); type != entry.end()) {
        auto parsed = type->is_string() ? ParseStoreProductType(type->get<std::string>()) : std::nullopt;
        if (!parsed || *parsed == StoreProductType::Unknown)
            return fail("\"type\" must be Consumable, NonConsumable or Subscription");
        product.type = *parsed;
    }
    if (auto failure = entry.find("failure"); failure != entry.end() && !failure->is_null()) {
        auto parsed =
            failure->is_string() ? ParsePurchaseFailureReason(failure->get<std::string>()) : std::nullopt;
        if (!parsed) return fail("\"failure\" must name a purchase failure reason");
        product.failure = parsed;
    }
    // A misspelt member costs only a warning: with "prise" in place of "price" the entry is kept
    // and its price stays 0.
    static constexpr std::string_view known[] = {"id",       "name",      "type",   "price",
                                                 "currency", "priceText", "failure"};
    for (const auto& [key, value] : entry.items())
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            log::Warningf("Product table '{}', entry {}: unknown member \"{}\" ignored", source, index, key);
    // Without a text of its own, a product priced 0.99 in "USD" shows "0.99 USD".
    if (product.priceText.empty()) product.priceText = Format("{} {}", product.price, product.currency);
    return product;
}

} // namespace

bool ProductTable::Load(std::string_view text, std::string_view source) {
    m_Products.clear();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) { // a syntax error, or a number that overflows
        log::Errorf("Product table '{}' is not valid JSON ({}); the store has no products", source, e.what());
        return false;
    }
    auto products = document.is_object() ? document.find("products") : document.end();
    if (!document.is_object() || products == document.end() || !products->is_array()) {
        log::Errorf(
            "Product table '{}' must be an object with a \"products\" array; the store has no products",
            source);
        return false;
    }
    for (size_t i = 0; i < products->size(); ++i) {
        auto product = ReadProduct((*products)[i], i, source);
        if (!product) continue;
        // The comparison covers accepted entries only, so an entry left out for an error does not
        // reserve its id, and a later valid entry may still use it.
        if (Find(product->id)) {
            log::Errorf("Product table '{}', entry {}: id \"{}\" repeats an earlier entry; entry left out",
                        source, i, product->id);
            continue;
        }
        m_Products.push_back(std::move(*product));
    }
    return true;
}

bool ProductTable::LoadAsset(std::string_view assetPath) {
    auto text = storage::PackagedAssets::ReadText(assetPath); // logs a missing asset
    if (!text) {
        m_Products.clear();
        return false;
    }
    return Load(*text, assetPath);
}

// The pointer leads into the table's own vector, so it must not be kept across a Load or
// LoadAsset, or past the table's life.
const Product* ProductTable::Find(std::string_view id) const {
    for (const Product& product : m_Products)
        if (product.id == id) return &product;
    return nullptr;
}

} // namespace platform::sdk
