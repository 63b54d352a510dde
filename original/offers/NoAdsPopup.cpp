/*
 * Wires the two buttons to the popup and hands the buy tap to the purchase manager, then hides the
 * popup without waiting for an outcome.
 */
#include "original/offers/NoAdsPopup.h"

#include "platform/log/Log.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseManager.h"

namespace Original {

void NoAdsPopup::Awake() {
    s_view = this;
    ViewScript::Awake();
    // The handlers hold a handle instead of this, so a click that comes after the popup is gone
    // does nothing.
    ConnectClick(buyButton, [self = platform::Handle<NoAdsPopup>(this)] {
        if (NoAdsPopup* popup = self.Get()) popup->BuyButtonTapped();
    });
    ConnectClick(closeButton, [self = platform::Handle<NoAdsPopup>(this)] {
        if (NoAdsPopup* popup = self.Get()) popup->CloseButtonTapped();
    });
}

void NoAdsPopup::OnDestroy() {
    // A popup that woke later has already replaced s_view, and must stay registered.
    if (s_view.Get() == this) s_view.Reset();
}

void NoAdsPopup::BuyButtonTapped() {
    // The purchase front shows its own loading panel and outcome; the offer closes either way.
    if (!noAdsProduct)
        platform::log::Error("NoAdsPopup: no no-ads product is set; nothing was bought");
    else if (!purchaseManager)
        platform::log::Error("NoAdsPopup: no purchase front in this scene; nothing was bought");
    else
        purchaseManager->Purchase(*noAdsProduct, kPurchaseContext);
    Hide();
}

} // namespace Original
