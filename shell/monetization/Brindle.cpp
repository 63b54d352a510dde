/*
 * Gives game code static calls that end in one of two places. Sdk() reaches the publisher SDK for
 * analytics, purchases, premium, cohorts and privacy, while Bridge() reaches the ad bridge and
 * logs when there is none. The premium state links the two: it is read from the SDK before an
 * interstitial or banner is requested from the bridge. The class keeps no state of its own, so
 * subscriptions, tokens and delegates live in the SDK.
 */
#include "shell/monetization/Brindle.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "shell/monetization/VornSDK.h"

namespace {

// The bridge of the first scene, or null after an error naming the operation that needed it.
VornSDK* Bridge(std::string_view operation) {
    // Asked for anew on each call, so a bridge created later is picked up without any setup here.
    VornSDK* bridge = VornSDK::instance();
    if (!bridge)
        platform::log::Errorf("[{}] {}: no VornSDK bridge is running (the first scene creates it)",
                              Brindle::TAG, operation);
    return bridge;
}

} // namespace

platform::sdk::PublisherSdk& Brindle::Sdk() {
    // Looked up on every call instead of being cached, so no reference outlives the engine that
    // owns the service.
    return platform::Engine::Get().Service<platform::sdk::PublisherSdk>();
}

Brindle::Token Brindle::SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished) {
    // When the callback runs inside this call, the caller does not have its token yet, so the
    // callback must not depend on it.
    return Sdk().SubscribeOnInitFinished(std::move(onInitFinished));
}

void Brindle::UnSubscribeOnInitFinishedEvent(Token token) {
    Sdk().UnsubscribeOnInitFinished(token);
}

Brindle::Token Brindle::AddSubscriptionsRefreshedHandler(std::function<void()> handler) {
    return Sdk().AddSubscriptionsRefreshedHandler(std::move(handler));
}

void Brindle::RemoveSubscriptionsRefreshedHandler(Token token) {
    Sdk().RemoveSubscriptionsRefreshedHandler(token);
}

void Brindle::ShowInterstitial(const std::function<void()>& onComplete, bool ignoreConditions,
                               std::string_view interstitialType) {
    (void)ignoreConditions; // pacing is never consulted here
    (void)interstitialType;
    // Ads removed by purchase: no interstitial, and the follow-up as always.
    if (IsPremium()) {
        if (onComplete) onComplete();
        return;
    }
    if (VornSDK* bridge = Bridge("ShowInterstitial")) {
        // The scene name is emptied before Inter() runs, so a name left by an earlier request is
        // not carried into this one.
        bridge->InterSceneName.clear();
        bridge->Inter();
    }
    // Outside the bridge check on purpose: a caller that continues its flow in this callback would
    // otherwise hang when no bridge exists.
    if (onComplete) onComplete();
}

void Brindle::ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType) {
    // The callback is handed over to the bridge or answered with false here, never both. The move
    // happens only in the first branch, so the second still holds a usable callback.
    if (VornSDK* bridge = Bridge("ShowRewardedVideo"))
        bridge->ShowRewardedVideo(std::move(onComplete), rewardedType);
    else if (onComplete)
        onComplete(false);
}

Brindle::Token
Brindle::SubscribeOnRewardedVideoLoaded(std::function<void(bool)> onRewardedVideoLoadComplete) {
    // Copied first because the next line moves the original into the SDK, after which it could not
    // be called reliably.
    std::function<void(bool)> callback = onRewardedVideoLoadComplete;
    Token token = Sdk().AddRewardedVideoLoadedListener(std::move(onRewardedVideoLoadComplete));
    // Runs after registration but before the token is returned, so the callback cannot unsubscribe
    // itself during this first call.
    if (callback) callback(true);
    return token;
}

void Brindle::UnSubscribeOnRewardedVideoLoaded(Token token) {
    Sdk().RemoveRewardedVideoLoadedListener(token);
}

void Brindle::ShowBanner(const std::function<void(float)>& onBannerShown) {
    (void)onBannerShown;     // the banner's height is never reported
    // Returns before the bridge is fetched, so premium players get neither a banner nor an error
    // log.
    if (IsPremium()) return; // ads removed by purchase
    if (VornSDK* bridge = Bridge("ShowBanner")) bridge->ShowBanner();
}

void Brindle::HideBanner() {
    // Has no premium check, so a banner can still be taken down after the purchase.
    if (VornSDK* bridge = Bridge("HideBanner")) bridge->HideBanner();
}

void Brindle::SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                  int delayInSecondsBetweenInterstitialAds,
                                                  int maxGamesBetweenInterstitialAds,
                                                  int delayInSecondsBetweenRewardedVideoAndInterstitial) {
    Sdk().SetInterstitialAdsDisplayConditions(
        delayInSecondsBeforeFirstInterstitialAd, delayInSecondsBetweenInterstitialAds,
        maxGamesBetweenInterstitialAds, delayInSecondsBetweenRewardedVideoAndInterstitial);
}

void Brindle::OnGameStarted(const GameStartedParameters& parameters) {
    auto& sdk = Sdk();
    // Only reports the early call; the event is passed on below either way.
    if (!sdk.IsInitialized())
        platform::log::Errorf(
            "[{}] OnGameStarted was called before the SDK finished initialising; wait for the "
            "init-finished event (SubscribeOnInitFinishedEvent) before reporting a level start",
            TAG);
    sdk.OnGameStarted(parameters);
}

void Brindle::OnGameStarted() {
    // The explicit empty record selects the overload that checks initialisation, so this start
    // gets the same check.
    OnGameStarted(GameStartedParameters{});
}

void Brindle::OnGameStarted(std::string_view levelNumber, const Properties& eventProperties,
                            const Properties& eventContextProperties) {
    GameStartedParameters parameters;
    // Copied into an owned string, so the caller's text need not outlive the call.
    parameters.level = std::string(levelNumber);
    parameters.eventProperties = eventProperties;
    parameters.eventContextProperties = eventContextProperties;
    OnGameStarted(parameters);
}

void Brindle::OnGameFinished(const GameFinishedParameters& parameters) {
    auto& sdk = Sdk();
    sdk.OnGameFinished(parameters);
    // The other overloads all end in this one, so each finished game is counted exactly once,
    // whichever overload is used. A new overload should call this one too instead of the SDK
    // directly.
    sdk.CountGamePlayed();
}

void Brindle::OnGameFinished(float score) {
    GameFinishedParameters parameters;
    // A score on its own is reported as a completed level; a failed one needs an overload that
    // takes levelComplete.
    parameters.status = true;
    parameters.score = score;
    OnGameFinished(parameters);
}

void Brindle::OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                             const Properties& eventContextProperties) {
    // The level field keeps its default here; use the overload with levelNumber to name the level.
    GameFinishedParameters parameters;
    parameters.status = levelComplete;
    parameters.score = score;
    parameters.eventProperties = eventProperties;
    parameters.eventContextProperties = eventContextProperties;
    OnGameFinished(parameters);
}

void Brindle::OnGameFinished(bool levelComplete, float score, std::string_view levelNumber,
                             const Properties& eventProperties, const Properties& eventContextProperties) {
    GameFinishedParameters parameters;
    parameters.status = levelComplete;
    parameters.score = score;
    parameters.level = std::string(levelNumber);
    parameters.eventProperties = eventProperties;
    parameters.eventContextProperties = eventContextProperties;
    OnGameFinished(parameters);
}

void Brindle::OnItemTransaction(const ItemTransactionParameters& parameters) {
    Sdk().OnItemTransaction(parameters);
}

void Brindle::TrackCustomEvent(std::string_view eventName, const Properties& eventProperties,
                               std::string_view type, std::span<const AnalyticsProvider> analyticsProviders,
                               const Properties& eventContextProperties) {
    Sdk().TrackCustomEvent(eventName, eventProperties, type, analyticsProviders, eventContextProperties);
}

bool Brindle::IsIAPEnabled() {
    return Sdk().IsIAPEnabled();
}

void Brindle::RegisterPurchaseDelegate(IPurchaseDelegate& purchaseDelegate) {
    // Passed by reference, so the caller keeps ownership of the delegate and must unregister that
    // same object.
    Sdk().Store().RegisterDelegate(purchaseDelegate);
}

void Brindle::UnregisterPurchaseDelegate(IPurchaseDelegate& purchaseDelegate) {
    Sdk().Store().UnregisterDelegate(purchaseDelegate);
}

void Brindle::Purchase(std::string_view productId) {
    Sdk().Store().Purchase(productId);
}

void Brindle::RestorePurchases(std::function<void(RestorePurchasesResult)> successCallback) {
    // The callback moves into the store, so whatever it captures must stay valid until the store
    // has finished with it.
    Sdk().Store().RestorePurchases(std::move(successCallback));
}

std::optional<Brindle::ProductReceivedInfo> Brindle::GetProduct(std::string_view productId) {
    return Sdk().Store().GetProduct(productId);
}

std::string Brindle::GetLocalizedProductPrice(std::string_view productId) {
    return Sdk().Store().GetLocalizedProductPrice(productId);
}

bool Brindle::IsPremium() {
    return Sdk().IsPremium();
}

void Brindle::EnablePremium() {
    // Set before the banner is hidden, so any ShowBanner from here on already sees premium and
    // returns early.
    Sdk().SetPremium(true);
    // A banner already up goes with the purchase, not at the next hide.
    if (VornSDK* bridge = VornSDK::instance()) bridge->HideBanner();
}

std::optional<std::string> Brindle::GetPlayerCohort() {
    return Sdk().GetPlayerCohort();
}

void Brindle::ShowCohortDebugMenu() {
    Sdk().ShowCohortDebugMenu();
}

void Brindle::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    Sdk().ShowGDPRSettings(std::move(onSettingsClosed));
}

void Brindle::RequestGdprApplicability(const std::function<void(bool)>& callback) {
    // Runs inside this call, so callers must be ready for the answer before they ask.
    if (callback) callback(true);
}

void Brindle::ShowCrossPromo(std::function<void(const CrossPromoAsset&)> onSuccess,
                             std::function<void(CrossPromoFailure)> onFailure) {
    // Both callbacks may be empty, as the declaration's defaults allow, and are passed on without
    // a check.
    Sdk().ShowCrossPromo(std::move(onSuccess), std::move(onFailure));
}

void Brindle::HideCrossPromo() {
    Sdk().HideCrossPromo();
}
