/*
 * Registers one reader for each offer component and for the revive tuning asset, so that template
 * data can fill their public fields. Plain values, object references and assets each go through
 * their own FieldReader call, and the popup and screen types that are views read their shared view
 * fields first. Bad values are reported through the reader and reading goes on, so a reported
 * error does not undo what was already stored. Run-time state, such as the wheel's angle or the
 * revive screen's link to its manager, is not read here.
 */
#include "original/offers/OfferTypes.h"

#include "level/hud/LevelHudTypes.h"
#include "original/offers/AdOverlayView.h"
#include "original/offers/BonusRVLabelScript.h"
#include "original/offers/BonusRVScript.h"
#include "original/offers/NoAdsPopup.h"
#include "original/offers/OfflinePopup.h"
#include "original/offers/ReviveManager.h"
#include "original/offers/ReviveScreen.h"
#include "original/rewards/HoplitRV.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/player/ProgressionData.h"

namespace Original {

using platform::resources::FieldReader;

namespace {

// Replaces the popup's promotions with the entries of the section, in file order, which is also
// the order in which the popup steps through them.
void ReadPromotions(FieldReader& f, std::vector<OfflinePromotion>& out) {
    auto entries = f.Sections("promotions");
    // With no section list the function reports and leaves the output untouched; a list that is
    // present but has no entries is reported separately at the end.
    if (!entries) {
        f.Error("promotions", "the popup needs its list of promoted games");
        return;
    }
    out.clear();
    for (FieldReader& entry : *entries) {
        OfflinePromotion promotion;
        entry.Read("name", promotion.name);
        entry.Read("path", promotion.path);
        entry.Read("url", promotion.url);
        entry.Read("color", promotion.color);
        // An entry without a page is reported but still added, so the list keeps the same length
        // and order as the data.
        if (promotion.url.empty()) entry.Error("url", "a promoted game needs its store page");
        entry.Finish();
        out.push_back(std::move(promotion));
    }
    if (out.empty()) f.Error("promotions", "the list of promoted games is empty");
}

} // namespace

void RegisterOfferTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<ReviveDatas>("ReviveDatas", [](ReviveDatas& d, FieldReader& f) {
        f.Read("maximumCharacter", d.maximumCharacter);
        f.Read("invincibleDuration", d.invincibleDuration);
        f.Read("timeToRevive", d.timeToRevive);
        // Zero is allowed and makes a revive bring back nobody. invincibleDuration has no check,
        // because a negative value is a valid way to turn invincibility off.
        if (d.maximumCharacter < 0) f.Error("maximumCharacter", "must be 0 or more");
        // The negated comparison also rejects NaN, which a plain "<= 0" test would let through.
        // The value is the divisor of the countdown's progress.
        if (!(d.timeToRevive > 0)) f.Error("timeToRevive", "must be more than 0 seconds");
    });
    registry.Register<BonusRVLabelScript>("Original.BonusRVLabelScript",
                                          [](BonusRVLabelScript& c, FieldReader& f) {
                                              f.Read("multiplier", c.multiplier);
                                              f.ReadRef("label", c.label);
                                              f.ReadRef("rectTRN", c.rectTRN);
                                              f.Read("normal", c.normal);
                                              f.Read("hilite", c.hilite);
                                          });
    registry.Register<BonusRVScript>("Original.BonusRVScript", [](BonusRVScript& c, FieldReader& f) {
        f.ReadRefs("labels", c.labels);
        f.ReadRef("parent", c.parent);
        f.ReadRef("closeButton", c.closeButton);
        f.ReadRef("arrow", c.arrow);
        f.ReadRef("buttonLabel", c.buttonLabel);
        f.ReadRef("button", c.button);
        // The component's field points to const data, so the asset is read into a plain local
        // pointer first and then assigned. The local starts as null, so the field does not keep an
        // older pointer when no asset is delivered.
        LevelEndMultipliers* multipliers = nullptr;
        f.ReadAsset("_levelEndMultipliers", multipliers);
        c._levelEndMultipliers = multipliers;
    });
    registry.Register<ReviveManager>("Original.ReviveManager", [](ReviveManager& c, FieldReader& f) {
        // A null here is workable: ReviveManager::Datas then answers with its built-in defaults.
        ReviveDatas* datas = nullptr;
        f.ReadAsset("reviveDatas", datas);
        c.reviveDatas = datas;
    });
    registry.Register<ReviveScreen>("Original.ReviveScreen", [](ReviveScreen& c, FieldReader& f) {
        Level::Hud::ReadViewFields(c, f);
        f.ReadRef("reviveButton", c.reviveButton);
        f.ReadRef("declineButton", c.declineButton);
        f.ReadRef("fillImage", c.fillImage);
        f.ReadRef("fillText", c.fillText);
        f.ReadRef("_rv", c._rv);
    });
    registry.Register<OfflinePopup>("Original.OfflinePopup", [](OfflinePopup& c, FieldReader& f) {
        Level::Hud::ReadViewFields(c, f);
        f.ReadRef("button", c.button);
        f.ReadRef("okButton", c.okButton);
        f.ReadRef("progressImage", c.progressImage);
        f.ReadRef("image", c.image);
        f.ReadRef("countDownLabel", c.countDownLabel);
        f.ReadRef("nameLabel", c.nameLabel);
        ReadPromotions(f, c.promotions);
    });
    registry.Register<NoAdsPopup>("Original.NoAdsPopup", [](NoAdsPopup& c, FieldReader& f) {
        Level::Hud::ReadViewFields(c, f);
        f.ReadRef("buyButton", c.buyButton);
        f.ReadRef("closeButton", c.closeButton);
        // purchaseManager is not read from the template, since injection supplies it. A null
        // product makes the buy tap log an error and only close the popup.
        BaseIapData* product = nullptr;
        f.ReadAsset("noAdsProduct", product);
        c.noAdsProduct = product;
    });
    registry.Register<AdOverlayView>("Original.AdOverlayView", [](AdOverlayView& c, FieldReader& f) {
        f.ReadRef("panel", c.panel);
        f.ReadRef("title", c.title);
        f.ReadRef("completeButton", c.completeButton);
        f.ReadRef("failButton", c.failButton);
        f.ReadRef("completeLabel", c.completeLabel);
    });
}

} // namespace Original
