#pragma once
// The shop's product cells. A press of the buy button is reported through the cell's event, to
// the shop screen that holds it, which starts the purchase.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::ui {
class Button;
class Image;
class Text;
} // namespace platform::ui
class BaseIapData;
class BundleIapData;

class ShopPack final : public platform::Component {
public:
    Qor::Event<const BaseIapData&> OnPurchaseButtonPressed;
    Qor::Event<const BaseIapData&> OnPrePurchaseButtonPressed;

    const BaseIapData* iapData = nullptr;
    platform::Handle<platform::ui::Image> iconImage;
    platform::Handle<platform::ui::Button> purchaseButton;
    platform::Handle<platform::ui::Text> amountText;
    platform::Handle<platform::ui::Text> priceText;
    bool _useConfirmationPopup = false;

    void Construct(const BaseIapData& data);
    void Construct();
    // A no-ads cell stops selling once ads are off; it never sells again.
    void Refresh();
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();
    bool m_Constructed = false;
};

class ShopBundle final : public platform::Component {
public:
    struct IapVisual {
        platform::Handle<platform::ui::Image> Image;
        platform::Handle<platform::ui::Text> AmountText;
    };

    Qor::Event<const BundleIapData&> OnPurchaseButtonPressed;

    const BundleIapData* bundleData = nullptr;
    platform::Handle<platform::ui::Image> bundleImage;
    platform::Handle<platform::ui::Button> purchaseButton;
    std::vector<IapVisual> iapVisuals;
    platform::Handle<platform::ui::Text> priceText;

    void Construct();
    void Refresh();
    void Start() override;
    void OnDestroy() override;

private:
    bool m_Constructed = false;
};
