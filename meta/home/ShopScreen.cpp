/*
 * Connects the shop's cells to the purchase manager and turns a successful purchase into feedback.
 * OnCreated fills the cells and subscribes to them; a press either goes straight to a purchase
 * handler or first through the confirmation panel, whose own cell leads to the same handler. Both
 * handlers check the network and end in OnPurchaseSuccess, which sends out the flying icons and
 * schedules a refresh. The prices and states in the cells are refreshed again each time the screen
 * has opened.
 */
#include "meta/home/ShopScreen.h"

#include "original/localdb/NetworkReachability.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/DooberSignals.h"
#include "shell/monetization/purchases/IapData.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/monetization/purchases/ShopCells.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/hud/CurrencyInfo.h"

#include <algorithm>

// The cell is filled before the panel becomes active, so the panel does not appear with the
// previous product.
void PurchaseConfirmationScreen::Show(const BaseIapData& iap) {
    if (ShopPack* pack = _pack.Get()) pack->Construct(iap);
    GetObject().SetActive(true);
}

// The cell is a child of the panel and dies with it: the subscription needs no removal.
void PurchaseConfirmationScreen::Start() {
    // Hides the panel on the press itself, without waiting for the purchase to succeed or fail.
    if (ShopPack* pack = _pack.Get())
        pack->OnPurchaseButtonPressed.Add([this](const BaseIapData&) { GetObject().SetActive(false); });
    if (platform::ui::Button* close = _closeButton.Get())
        close->OnClick().AddListener([this] { GetObject().SetActive(false); });
}

// The cells are children of the screen and die with it: their subscriptions need no removal.
void ShopScreen::OnCreated() {
    for (platform::Handle<ShopPack>& handle : _shopPacks)
        if (ShopPack* pack = handle.Get()) {
            pack->Construct();
            pack->OnPurchaseButtonPressed.Add(
                [this](const BaseIapData& iap) { OnSinglePurchaseButtonPressed(iap); });
            // A cell raises this event instead of buying when it asks first; the product then
            // travels through the panel and comes back by way of the panel's own cell.
            pack->OnPrePurchaseButtonPressed.Add([this](const BaseIapData& iap) { ShowConfirmation(iap); });
        }
    for (platform::Handle<ShopBundle>& handle : _shopBundles)
        if (ShopBundle* bundle = handle.Get()) {
            bundle->Construct();
            bundle->OnPurchaseButtonPressed.Add(
                [this](const BundleIapData& b) { OnBundlePurchaseButtonPressed(b); });
        }
    // The panel's own cell buys what it shows; the panel hides itself on the same press.
    if (PurchaseConfirmationScreen* confirmation = _confirmation.Get())
        if (ShopPack* pack = confirmation->_pack.Get()) {
            pack->OnPurchaseButtonPressed.Add(
                [this](const BaseIapData& iap) { OnSinglePurchaseButtonPressed(iap); });
        }
}

void ShopScreen::OnOpening() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayCityMusic();
}

void ShopScreen::OnOpened() {
    Refresh();
}

void ShopScreen::ShowConfirmation(const BaseIapData& iapData) {
    if (PurchaseConfirmationScreen* confirmation = _confirmation.Get()) confirmation->Show(iapData);
}

void ShopScreen::Refresh() {
    for (platform::Handle<ShopPack>& pack : _shopPacks)
        if (ShopPack* p = pack.Get()) p->Refresh();
    for (platform::Handle<ShopBundle>& bundle : _shopBundles)
        if (ShopBundle* b = bundle.Get()) b->Refresh();
}

// Answers whether a purchase may start, and tells the player when it may not. Without an injected
// UI frame the answer is still false, only without the message.
bool ShopScreen::Reachable() {
    if (Original::NetworkReachability::IsReachable()) return true;
    if (_uiFrame)
        _uiFrame->Open<MessageBoxPopUp>(
            std::make_shared<MessageBoxPopUpProperties>(std::string(kNoInternet)));
    return false;
}

void ShopScreen::OnSinglePurchaseButtonPressed(const BaseIapData& iap) {
    // The network check runs first, so an offline player gets the message even when no purchase
    // manager was injected.
    if (!Reachable() || !_purchaseManager) return;
    _purchaseManager->Purchase(iap, kPurchaseContext,
                               [this](PurchaseManager::Items granted) { OnPurchaseSuccess(granted); });
}

void ShopScreen::OnBundlePurchaseButtonPressed(const BundleIapData& bundle) {
    if (!Reachable() || !_purchaseManager) return;
    _purchaseManager->Purchase(bundle, kPurchaseContext,
                               [this](PurchaseManager::Items granted) { OnPurchaseSuccess(granted); });
}

int ShopScreen::DooberCount(const BaseIapData& item) const {
    const auto* currency = dynamic_cast<const CurrencyIapData*>(&item);
    if (!currency || !currency->CurrencyData) return 0;
    // With the default cap of 100, an amount of 250 gives 100 icons, 30 gives 30 and a negative
    // amount gives 0. The cap must not be negative, because std::clamp requires its lower bound to
    // be no greater than its upper one.
    return std::clamp(currency->Amount, 0, _maxDooberCount);
}

void ShopScreen::OnPurchaseSuccess(std::span<const BaseIapData* const> granted) {
    // A purchase can grant several items, and each currency among them gets its own burst; null
    // entries are skipped.
    for (const BaseIapData* item : granted)
        if (item) FlyDoobers(*item);
    if (_purchaseSucceededFeeback) _purchaseSucceededFeeback->Play();
    StartRoutine("Refresh", RefreshAtEndOfFrame());
}

void ShopScreen::FlyDoobers(const BaseIapData& item) {
    const int count = DooberCount(item);
    if (count <= 0 || !_signalHub) return;
    // A positive count means DooberCount has already found a CurrencyIapData with its currency
    // set, so the cast and the pointer need no second check. Changing that method to count other
    // items would break this line.
    const Data::CurrencyData* currency = static_cast<const CurrencyIapData&>(item).CurrencyData;
    platform::ui::Sprite sprite;
    // A sprite name that is not found leaves the default sprite, and the burst is still
    // dispatched.
    if (auto found = GetEngine().Service<platform::ui::UiService>().Sprites().Find(currency->DooberSprite))
        sprite = *found;
    Qor::UI::DooberPayload payload(sprite, {80, 80}, GetObject().GetComponent<platform::ui::RectTransform>(),
                                   Project::Screens::CurrencyKey{currency});
    // The arrival callback is set only when the currency names a feedback and it loads.
    if (!currency->DooberFeedback.empty())
        if (FeedbackData* feedback = GetEngine().Service<platform::resources::Resources>().Load<FeedbackData>(
                currency->DooberFeedback))
            payload.DooberReachedTarget = [feedback](float) { feedback->Play(); };
    _signalHub->Get<Castle::Signals::DooberBurstSignal>().Dispatch(payload, count, _dooberBurstDuration);
}

platform::Routine ShopScreen::RefreshAtEndOfFrame() {
    co_await platform::WaitForEndOfFrame{};
    Refresh();
}
