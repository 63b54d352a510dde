/*
 * Fills shop cells from product data and turns a button press into an event carrying that product.
 * Construct draws the cell, connects the button and ends in Refresh, which may switch the button
 * off. Start calls Construct only when no earlier call found data, so a cell set up by code
 * beforehand is not built twice. Widgets are resolved from their handles at each use, and a
 * missing one is skipped.
 */
#include "shell/monetization/purchases/ShopCells.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/player/CurrencyData.h"

#include <algorithm>

namespace {

// An empty name or one the atlas does not hold leaves the image with the sprite it already has.
void ShowSprite(platform::ui::Image* image, const std::string& sprite) {
    if (!image || sprite.empty()) return;
    if (auto found = platform::Engine::Get().Service<platform::ui::UiService>().Sprites().Find(sprite))
        image->SetSprite(*found);
}

void ShowAmount(platform::ui::Text* text, int amount) {
    if (text) text->SetText(std::to_string(amount));
}

// One-way: no code in these cells makes the button interactable again.
void StopSelling(platform::Handle<platform::ui::Button>& button) {
    if (platform::ui::Button* b = button.Get()) b->SetInteractable(false);
}

} // namespace

void ShopPack::Construct(const BaseIapData& data) {
    // Keeps the address and makes no copy, so the data must outlive the cell's use of it.
    iapData = &data;
    Construct();
}

void ShopPack::Construct() {
    if (!iapData) return;
    // Set only after data is found, so an early call without data still leaves Start its own try.
    m_Constructed = true;
    ShowSprite(iconImage.Get(), iapData->Icon);
    if (const auto* pack = dynamic_cast<const CurrencyIapData*>(iapData))
        ShowAmount(amountText.Get(), pack->Amount);
    if (platform::ui::Text* price = priceText.Get())
        price->SetText(Brindle::GetLocalizedProductPrice(iapData->ProductId));
    if (platform::ui::Button* button = purchaseButton.Get()) {
        // Construct can run more than once. Without the clearing, a second run would add a second
        // listener and one press would raise the event twice.
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([this] { OnClick(); });
    }
    Refresh();
}

void ShopPack::Refresh() {
    if (iapData && iapData->ContainsNoAds() && Brindle::IsPremium()) StopSelling(purchaseButton);
}

void ShopPack::OnClick() {
    if (!iapData) return;
    // Exactly one of the two events is raised per press, so a listener that wants both paths must
    // subscribe to both.
    if (_useConfirmationPopup)
        OnPrePurchaseButtonPressed.Raise(*iapData);
    else
        OnPurchaseButtonPressed.Raise(*iapData);
}

void ShopPack::Start() {
    if (!m_Constructed) Construct();
}

void ShopPack::OnDestroy() {
    // The listener captures this, so it must be gone from the button before the cell is.
    if (platform::ui::Button* button = purchaseButton.Get()) button->OnClick().RemoveAllListeners();
}

void ShopBundle::Construct() {
    if (!bundleData) return;
    m_Constructed = true;
    // Stops at the shorter list: three items with two visuals draw items 0 and 1.
    for (size_t i = 0; i < bundleData->IapDatas.size() && i < iapVisuals.size(); ++i) {
        const BaseIapData* item = bundleData->IapDatas[i];
        IapVisual& visual = iapVisuals[i];
        // A pack inside a bundle shows its currency's icon, not the pack's own. Other items, and a
        // pack without a currency, show their own icon and leave the amount text alone.
        if (const auto* pack = dynamic_cast<const CurrencyIapData*>(item); pack && pack->CurrencyData) {
            ShowSprite(visual.Image.Get(), pack->CurrencyData->Icon);
            ShowAmount(visual.AmountText.Get(), pack->Amount);
        } else {
            ShowSprite(visual.Image.Get(), item->Icon);
        }
    }
    ShowSprite(bundleImage.Get(), bundleData->Icon);
    if (platform::ui::Text* price = priceText.Get())
        price->SetText(Brindle::GetLocalizedProductPrice(bundleData->ProductId));
    if (platform::ui::Button* button = purchaseButton.Get()) {
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([this] {
            if (bundleData) OnPurchaseButtonPressed.Raise(*bundleData);
        });
    }
    Refresh();
}

void ShopBundle::Refresh() {
    if (!bundleData) return;
    // One no-ads item is enough to stop the sale of the whole bundle once premium is on.
    const bool noAds = std::any_of(bundleData->IapDatas.begin(), bundleData->IapDatas.end(),
                                   [](const BaseIapData* item) { return item->ContainsNoAds(); });
    if (noAds && Brindle::IsPremium()) StopSelling(purchaseButton);
}

void ShopBundle::Start() {
    if (!m_Constructed) Construct();
}

void ShopBundle::OnDestroy() {
    if (platform::ui::Button* button = purchaseButton.Get()) button->OnClick().RemoveAllListeners();
}
