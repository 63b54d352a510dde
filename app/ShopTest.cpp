/*
 * Builds a working shop over the running game from services in the project's container and a panel
 * template made under the UI frame. A press in a cell goes to the purchase manager, whose callback
 * starts a routine that refreshes the cells. The project scope has to be composed first. The
 * handlers keep raw pointers and references, so the cells and those services must stay alive for
 * as long as the buttons can be pressed.
 */
#include "app/ShopTest.h"

#include "framework/di/DiContainer.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseManager.h"
#include "shell/monetization/purchases/ShopCells.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/CurrencyHudScreen.h"

#include <vector>

namespace app {

namespace {
constexpr const char* kPanelTemplate = "UI/Shell/ShopTestPanel";

// The success callback runs before the grant: the cells look again a frame later, when a no-ads
// purchase has turned ads off.
platform::Routine RefreshNextFrame(std::vector<ShopPack*> packs, std::vector<ShopBundle*> bundles) {
    // The vectors are parameters taken by value, so the suspended coroutine holds its own copies
    // and does not depend on the callback that started it.
    co_await platform::WaitForNextFrame{};
    for (ShopPack* pack : packs)
        pack->Refresh();
    for (ShopBundle* bundle : bundles)
        bundle->Refresh();
}
} // namespace

bool BuildShopTest(platform::Engine& engine) {
    Corvane::InjectionFramework::DiContainer* container = Project::ProjectInstaller::DiContainer();
    // Asking with Has before the Get calls turns a call made too early into a logged false.
    if (!container || !container->Has<Corvane::UIFramework::UIFrame>() ||
        !container->Has<PurchaseManager>()) {
        platform::log::Error("ShopTest: the project scope is not composed");
        return false;
    }
    auto& frame = container->Get<Corvane::UIFramework::UIFrame>();
    auto& purchases = container->Get<PurchaseManager>();
    auto& model = container->Get<PlayerModel>();
    frame.Open<Project::Screens::CurrencyHudScreen>();

    platform::Object* panel =
        engine.Service<platform::resources::Resources>().Instantiate(kPanelTemplate, &frame.GetObject());
    if (!panel) {
        platform::log::Errorf("ShopTest: the template '{}' could not be made", kPanelTemplate);
        return false;
    }
    panel->SetSiblingIndex(1); // below the layers, so the loading panel and messages cover it
    // The cells report a press; buying is the shop's, here the purchase manager's at once.
    std::vector<ShopPack*> packs;
    panel->GetComponentsInChildren(packs, true);
    std::vector<ShopBundle*> bundles;
    panel->GetComponentsInChildren(bundles, true);
    // The refresh below needs packs.front() to run its routine on, so at least one pack is
    // required. A panel without bundles is accepted.
    if (packs.empty()) {
        platform::log::Errorf("ShopTest: the template '{}' holds no ShopPack", kPanelTemplate);
        return false;
    }
    // Both kinds of cell share this callback. It ignores the items it is given and refreshes the
    // whole panel, because one purchase can change what other cells show.
    auto refresh = [host = packs.front(), packs, bundles](PurchaseManager::Items) {
        host->StartRoutine(RefreshNextFrame(packs, bundles));
    };
    for (ShopPack* pack : packs)
        pack->OnPurchaseButtonPressed.Add([&purchases, refresh](const BaseIapData& product) {
            purchases.Purchase(product, "Shop", refresh, {});
        });
    for (ShopBundle* bundle : bundles)
        bundle->OnPurchaseButtonPressed.Add([&purchases, refresh](const BundleIapData& product) {
            purchases.Purchase(product, "Shop", refresh, {});
        });
    // The ticket button is optional: without the object or its Button the shop still counts as
    // built. The currency is looked up at each click, while model refers to the container's object
    // and not to a local copy.
    if (platform::Object* ticket = panel->Find("Ticket/Buy"))
        if (auto* button = ticket->GetComponent<platform::ui::Button>())
            button->OnClick().AddListener([container, &model] {
                auto& currencies = container->Get<Data::CurrencyConfigData>();
                model.ChangeCurrency(currencies.GetCurrencyById("hoplit"), 1, TransactionInfo::Cheat());
            });
    return true;
}

} // namespace app
