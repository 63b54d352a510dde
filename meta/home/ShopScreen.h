#pragma once
// The shop tab: single products and bundles sold through the purchase manager (context "Shop").
// Without a network it says so in the message box and sells nothing. A purchase that went
// through flies the bought currencies to their counters (at most a hundred icons each), plays
// its feedback and refreshes every cell at the end of the frame. A cell set to ask first shows
// the confirmation panel, which hides again once its product is bought.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/monetization/purchases/PurchaseManager.h"

#include <span>
#include <string_view>
#include <vector>

class BaseIapData;
class BundleIapData;
class FeedbackData;
class ShopBundle;
class ShopPack;
namespace platform::ui {
class Button;
}

class PurchaseConfirmationScreen final : public platform::Component {
public:
    platform::Handle<ShopPack> _pack;
    // Hides the panel without buying.
    platform::Handle<platform::ui::Button> _closeButton;

    void Show(const BaseIapData& iap);
    void Start() override;
};

class ShopScreen final : public Corvane::UIFramework::UIScreen<>,
                         public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(ShopScreen, d) {
        d.Field(&ShopScreen::_purchaseManager);
        d.Field(&ShopScreen::_uiFrame);
        d.Field(&ShopScreen::_signalHub);
    }

public:
    static constexpr std::string_view kPurchaseContext = "Shop";
    static constexpr std::string_view kNoInternet = "No Internet connection.";

    std::vector<platform::Handle<ShopPack>> _shopPacks;
    std::vector<platform::Handle<ShopBundle>> _shopBundles;
    platform::Handle<PurchaseConfirmationScreen> _confirmation;
    int _maxDooberCount = 100;
    float _dooberBurstDuration = 1;
    FeedbackData* _purchaseSucceededFeeback = nullptr;
    PurchaseManager* _purchaseManager = nullptr;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;

    void ShowConfirmation(const BaseIapData& iapData);
    void Refresh();
    void OnSinglePurchaseButtonPressed(const BaseIapData& iap);
    void OnBundlePurchaseButtonPressed(const BundleIapData& bundle);
    void OnPurchaseSuccess(std::span<const BaseIapData* const> granted);
    // The icons that fly for one bought item: its amount, at most the cap; none for items that
    // are no currency.
    int DooberCount(const BaseIapData& item) const;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;

private:
    bool Reachable();
    void FlyDoobers(const BaseIapData& item);
    platform::Routine RefreshAtEndOfFrame();
};
