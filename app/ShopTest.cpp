#include "app/ShopTest.h"

#include "framework/di/DiContainer.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseManager.h"
#include "shell/monetization/purchases/ShopCells.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/CurrencyHudScreen.h"

namespace app {
namespace {

using platform::Object;
using platform::Vec2;

Object* Node(Object& parent, const char* name, Vec2 position, Vec2 size) {
    Object* o = parent.GetEngine().CreateObject(name, &parent);
    o->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, position, size);
    return o;
}

platform::ui::Text* Label(Object& parent, const char* name, Vec2 position, Vec2 size, float fontSize) {
    auto* text = Node(parent, name, position, size)->AddComponent<platform::ui::Text>();
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetAlignment(platform::ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

// One cell: caption, amount, and a buy button with the price.
Object& Cell(Object& parent, const char* caption, float y) {
    Object* cell = Node(parent, caption, {0, y}, {900, 150});
    auto* face = cell->AddComponent<platform::ui::Image>();
    face->SetColor({0.13f, 0.19f, 0.29f, 0.92f});
    face->SetCornerRadius(30);
    Label(*cell, "Caption", {-260, 25}, {360, 60}, 40)->SetText(caption);
    Label(*cell, "Amount", {-260, -35}, {360, 60}, 36);
    Object* buy = Node(*cell, "Buy", {270, 0}, {300, 110});
    auto* buyFace = buy->AddComponent<platform::ui::Image>();
    buyFace->SetColor({0.98f, 0.62f, 0.18f, 1});
    buyFace->SetCornerRadius(30);
    buy->AddComponent<platform::ui::Button>();
    Label(*buy, "Price", {0, 0}, {280, 100}, 40)->SetColor({0.12f, 0.08f, 0.02f, 1});
    return *cell;
}

} // namespace

bool BuildShopTest(platform::Engine&) {
    Corvane::InjectionFramework::DiContainer* container = Project::ProjectInstaller::DiContainer();
    if (!container || !container->Has<Corvane::UIFramework::UIFrame>() ||
        !container->Has<PurchaseManager>()) {
        platform::log::Error("ShopTest: the project scope is not composed");
        return false;
    }
    auto& frame = container->Get<Corvane::UIFramework::UIFrame>();
    auto& purchases = container->Get<PurchaseManager>();
    auto& model = container->Get<PlayerModel>();
    frame.Open<Project::Screens::CurrencyHudScreen>();

    Object* panel = Node(frame.GetObject(), "ShopTest", {0, -260}, {940, 900});
    panel->SetSiblingIndex(1); // below the layers, so the loading panel and messages cover it
    const struct {
        const char* caption;
        std::string_view product;
    } products[] = {{"Remove ads", PurchaseManager::NoAdsId},
                    {"Coins", PurchaseManager::Coins1Id},
                    {"Gems", PurchaseManager::Gems1Id}};
    float y = 300;
    for (const auto& p : products) {
        const BaseIapData* data = ShopCatalogue::FindProduct(p.product);
        if (!data) continue;
        Object& cell = Cell(*panel, p.caption, y);
        auto* pack = cell.AddComponent<ShopPack>();
        pack->purchaseButton = cell.Child(2)->GetComponent<platform::ui::Button>();
        pack->amountText = cell.Child(1)->GetComponent<platform::ui::Text>();
        pack->priceText = cell.Child(2)->Child(0)->GetComponent<platform::ui::Text>();
        pack->OnPurchaseButtonPressed.Add([&purchases, pack](const BaseIapData& product) {
            purchases.Purchase(product, "Shop", {}, {});
            static_cast<void>(pack);
        });
        pack->Construct(*data);
        y -= 180;
    }
    if (const BundleIapData* bundle = ShopCatalogue::FindBundle(PurchaseManager::Bundle1Id)) {
        Object& cell = Cell(*panel, "Starter bundle", y);
        auto* cellBundle = cell.AddComponent<ShopBundle>();
        cellBundle->bundleData = bundle;
        cellBundle->purchaseButton = cell.Child(2)->GetComponent<platform::ui::Button>();
        cellBundle->priceText = cell.Child(2)->Child(0)->GetComponent<platform::ui::Text>();
        cellBundle->OnPurchaseButtonPressed.Add(
            [&purchases](const BundleIapData& product) { purchases.Purchase(product, "Shop", {}, {}); });
        cellBundle->Construct();
        y -= 180;
    }
    Object& ticket = Cell(*panel, "Ticket (test)", y);
    ticket.Child(2)->GetComponent<platform::ui::Button>()->OnClick().AddListener([container, &model] {
        auto& currencies = container->Get<Data::CurrencyConfigData>();
        model.ChangeCurrency(currencies.GetCurrencyById("hoplit"), 1, TransactionInfo::Cheat());
    });
    ticket.Child(2)->Child(0)->GetComponent<platform::ui::Text>()->SetText("+1 free");
    return true;
}

} // namespace app
