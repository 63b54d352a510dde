/*
 * Fills product assets, shop cells and purchase screens from resource fields. The product readers
 * check what they load and report problems through the reader's Error, while the cell readers
 * leave a product that was not named as a null pointer, which the cells test before use. A
 * currency pack is read under its own class and then held as a BaseIapData pointer, so bundles and
 * cells keep either kind in one field and find the amount again with a dynamic_cast.
 */
#include "shell/monetization/purchases/ShellPurchaseTypes.h"

#include "framework/ui/FrameworkUiTypes.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/monetization/purchases/ShopCells.h"
#include "shell/player/CurrencyData.h"

using platform::resources::FieldReader;

namespace {

// Shared by the plain product and the currency pack, whose data derives from BaseIapData. An empty
// id is reported without a return, so the icon is still read.
void ReadProduct(BaseIapData& d, FieldReader& f) {
    f.Read("ProductId", d.ProductId);
    if (d.ProductId.empty()) f.Error("ProductId", "a product needs a store product id");
    f.Read("Icon", d.Icon);
}

} // namespace

void RegisterShellPurchaseTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<BaseIapData>("BaseIapData", &ReadProduct);
    registry.RegisterAsset<CurrencyIapData>("CurrencyIapData", [](CurrencyIapData& d, FieldReader& f) {
        ReadProduct(d, f);
        // The asset is read into a local that starts as null, so the check below can tell a found
        // currency from none.
        Data::CurrencyData* currency = nullptr;
        f.ReadAsset("CurrencyData", currency);
        d.CurrencyData = currency;
        if (!currency) f.Error("CurrencyData", "a currency pack needs its currency");
        f.Read("Amount", d.Amount);
        // Zero is reported as well as negative values, so 1 is the smallest amount that passes.
        if (d.Amount <= 0) f.Error("Amount", "a currency pack grants a positive amount");
    });
    // Items are {"pack": path} for currency packs, {"product": path} for any other product.
    registry.RegisterAsset<BundleIapData>("BundleIapData", [](BundleIapData& d, FieldReader& f) {
        f.Read("ProductId", d.ProductId);
        if (d.ProductId.empty()) f.Error("ProductId", "a bundle needs a store product id");
        f.Read("Icon", d.Icon);
        auto items = f.Sections("IapDatas");
        // A missing list and an empty one are treated alike: one error, and IapDatas gets no
        // entries.
        if (!items || items->empty()) {
            f.Error("IapDatas", "a bundle lists at least one item");
            return;
        }
        for (FieldReader& item : *items) {
            CurrencyIapData* pack = nullptr;
            BaseIapData* product = nullptr;
            item.ReadAsset("pack", pack);
            item.ReadAsset("product", product);
            // Both null tests agree when neither or both keys gave an asset: true == true for
            // none, false == false for two. Only an item with one of them gets past. A rejected
            // item is skipped and the items after it are still read.
            if ((pack == nullptr) == (product == nullptr)) {
                f.Error("IapDatas", "each item names exactly one \"pack\" or \"product\"");
                continue;
            }
            // The order of pushing matters, because ShopBundle draws entry i into its
            // iapVisuals[i]. The cast changes only the pointer type, so the cell can still
            // recognise a pack and show its amount.
            d.IapDatas.push_back(pack ? static_cast<const BaseIapData*>(pack) : product);
            item.Finish();
        }
    });
    registry.Register<ShopPack>("ShopPack", [](ShopPack& c, FieldReader& f) {
        BaseIapData* product = nullptr;
        CurrencyIapData* pack = nullptr;
        f.ReadAsset("product", product);
        f.ReadAsset("pack", pack);
        // The pack wins when both are named. With neither, iapData stays null and the cell shows
        // nothing until ShopPack::Construct(data) gives it a product.
        c.iapData = pack ? static_cast<const BaseIapData*>(pack) : product;
        f.ReadRef("iconImage", c.iconImage);
        f.ReadRef("purchaseButton", c.purchaseButton);
        f.ReadRef("amountText", c.amountText);
        f.ReadRef("priceText", c.priceText);
        f.Read("_useConfirmationPopup", c._useConfirmationPopup);
    });
    registry.Register<ShopBundle>("ShopBundle", [](ShopBundle& c, FieldReader& f) {
        BundleIapData* bundle = nullptr;
        f.ReadAsset("bundle", bundle);
        // May be null. ShopBundle::Construct then returns early, leaving the cell undrawn and its
        // button without a listener.
        c.bundleData = bundle;
        f.ReadRef("bundleImage", c.bundleImage);
        f.ReadRef("purchaseButton", c.purchaseButton);
        f.ReadRef("priceText", c.priceText);
        if (auto visuals = f.Sections("iapVisuals")) {
            // Sized before the loop so that section i fills iapVisuals[i], in step with the
            // bundle's items.
            c.iapVisuals.resize(visuals->size());
            for (size_t i = 0; i < visuals->size(); ++i) {
                (*visuals)[i].ReadRef("Image", c.iapVisuals[i].Image);
                (*visuals)[i].ReadRef("AmountText", c.iapVisuals[i].AmountText);
                (*visuals)[i].Finish();
            }
        }
    });
    // Registered without a field reader, unlike the two screens below, which use one to connect
    // their text and buttons.
    Corvane::UIFramework::RegisterScreen<LoadingPanel>(registry, "LoadingPanel");
    Corvane::UIFramework::RegisterScreen<MessageBoxPopUp>(registry, "MessageBoxPopUp",
                                                          [](MessageBoxPopUp& c, FieldReader& f) {
                                                              f.ReadRef("contentText", c.contentText);
                                                              f.ReadRef("okButton", c.okButton);
                                                          });
    Corvane::UIFramework::RegisterScreen<NoAdsPopupZun>(registry, "NoAdsPopupZun",
                                                        [](NoAdsPopupZun& c, FieldReader& f) {
                                                            f.ReadRef("buyButton", c.buyButton);
                                                            f.ReadRef("closeButton", c.closeButton);
                                                        });
}
