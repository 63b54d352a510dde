#pragma once
// The original game's no-ads offer, opened by the settings view's no-ads button: its buy button
// buys the no-ads product through the game's purchase front, then both buttons close it.
#include "framework/di/InjectDescriptor.h"
#include "level/hud/ViewScript.h"
#include "shell/monetization/purchases/PurchaseManager.h"

class BaseIapData;

namespace Original {

class NoAdsPopup final : public Level::Hud::ViewScript, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(NoAdsPopup, d) { d.Field(&NoAdsPopup::purchaseManager); }

public:
    static constexpr std::string_view kPurchaseContext = "NoAdsPopup";

    static NoAdsPopup* view() { return s_view.Get(); }

    platform::Handle<platform::Object> buyButton;
    platform::Handle<platform::Object> closeButton;
    const BaseIapData* noAdsProduct = nullptr;

    void BuyButtonTapped();
    void CloseButtonTapped() { Hide(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<NoAdsPopup> s_view;
    PurchaseManager* purchaseManager = nullptr;
};

} // namespace Original
