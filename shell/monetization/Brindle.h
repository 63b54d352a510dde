#pragma once
// The one front through which game code reaches the publisher SDK: its init-finished event,
// analytics, purchases and the premium state, cohorts, remote items, privacy, cross promotion
// and debug menus. Everything is forwarded to the running engine's PublisherSdk unchanged.
//
// Ads are the exception: interstitials, rewarded videos and banners go to the channel bridge
// VornSDK, and the availability queries answer true without asking anyone, so offers are never
// hidden for want of an ad. An interstitial's completion callback runs before ShowInterstitial
// returns, whether or not an ad shows: callers that pause play around it resume at once.
//
// Main thread only. Needs a running engine; the ad operations need the bridge of the first
// scene and, without one, log an error and complete as failed (videos) or at once (the rest).
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/SdkRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class Brindle {
public:
    Brindle() = delete;

    static constexpr std::string_view TAG = "Brindle";

    using Token = platform::sdk::PublisherSdk::Token;
    using Properties = platform::sdk::Properties;
    using AnalyticsProvider = platform::sdk::AnalyticsProvider;
    using GameStartedParameters = platform::sdk::GameStartedParameters;
    using GameFinishedParameters = platform::sdk::GameFinishedParameters;
    using ItemTransactionParameters = platform::sdk::ItemTransactionParameters;
    using IPurchaseDelegate = platform::sdk::IPurchaseDelegate;
    using ProductReceivedInfo = platform::sdk::ProductReceivedInfo;
    using RestorePurchasesResult = platform::sdk::RestorePurchasesResult;
    using CrossPromoAsset = platform::sdk::CrossPromoAsset;
    using CrossPromoFailure = platform::sdk::CrossPromoFailure;

    // Initialisation. Already initialised: the callback runs inside this call, nothing is kept
    // and the token is 0. Otherwise the callback runs once when initialisation finishes.
    static Token SubscribeOnInitFinishedEvent(std::function<void()> onInitFinished);
    static void UnSubscribeOnInitFinishedEvent(Token token);

    // Raised by the SDK when the application resumes and when its store has started.
    static Token AddSubscriptionsRefreshedHandler(std::function<void()> handler);
    static void RemoveSubscriptionsRefreshedHandler(Token token);

    // Ads. Once ads are removed by purchase (premium) no interstitial or banner is shown; the
    // interstitial's follow-up still runs. Rewarded videos are the player's choice and stay.
    static void ShowInterstitial(const std::function<void()>& onComplete, bool ignoreConditions = false,
                                 std::string_view interstitialType = {});
    static bool IsInterstitialAvailable() { return true; }
    static void ShowRewardedVideo(std::function<void(bool)> onComplete, std::string_view rewardedType);
    static bool IsRewardedVideoAvailable() { return true; }
    static bool IsBannerAvailable() { return true; }
    // Also calls the callback once at once with true.
    static Token SubscribeOnRewardedVideoLoaded(std::function<void(bool)> onRewardedVideoLoadComplete);
    static void UnSubscribeOnRewardedVideoLoaded(Token token);
    // The callback (the banner's height) is never called.
    static void ShowBanner(const std::function<void(float)>& onBannerShown = {});
    static void HideBanner();
    // Kept by the SDK; no interstitial shown through this front consults it.
    static void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                    int delayInSecondsBetweenInterstitialAds,
                                                    int maxGamesBetweenInterstitialAds,
                                                    int delayInSecondsBetweenRewardedVideoAndInterstitial);

    // Analytics. A level start before the SDK is ready is logged as an error and still sent.
    static void OnGameStarted(const GameStartedParameters& parameters);
    static void OnGameStarted();
    static void OnGameStarted(std::string_view levelNumber, const Properties& eventProperties,
                              const Properties& eventContextProperties);
    // Also counts one game played for the SDK's ad pacing.
    static void OnGameFinished(const GameFinishedParameters& parameters);
    static void OnGameFinished(float score);
    static void OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                               const Properties& eventContextProperties);
    static void OnGameFinished(bool levelComplete, float score, std::string_view levelNumber,
                               const Properties& eventProperties, const Properties& eventContextProperties);
    static void OnItemTransaction(const ItemTransactionParameters& parameters);
    // Null properties, an empty type and no providers stand for the arguments left out.
    static void TrackCustomEvent(std::string_view eventName, const Properties& eventProperties = nullptr,
                                 std::string_view type = {},
                                 std::span<const AnalyticsProvider> analyticsProviders = {},
                                 const Properties& eventContextProperties = nullptr);

    // Purchases and premium. Results reach the registered delegates only; a delegate must be
    // unregistered before it is destroyed.
    static bool IsIAPEnabled();
    static bool IsIAPDisabled() { return !IsIAPEnabled(); }
    static void RegisterPurchaseDelegate(IPurchaseDelegate& purchaseDelegate);
    static void UnregisterPurchaseDelegate(IPurchaseDelegate& purchaseDelegate);
    static void Purchase(std::string_view productId);
    static void RestorePurchases(std::function<void(RestorePurchasesResult)> successCallback);
    static std::optional<ProductReceivedInfo> GetProduct(std::string_view productId);
    static std::string GetLocalizedProductPrice(std::string_view productId);
    static bool IsPremium();
    // The SDK's premium switch: the no-ads purchase turns it on.
    static void EnablePremium();

    // Cohorts and remote items.
    static std::optional<std::string> GetPlayerCohort();
    static void ShowCohortDebugMenu();
    // The configuration's record of type T, or null.
    template <platform::sdk::RemoteRecord T> static std::shared_ptr<T> GetItem() {
        return Sdk().GetItem<T>();
    }
    // The configuration's record of type T, else a default one; the same object on every call.
    template <platform::sdk::RemoteRecord T> static std::shared_ptr<T> GetItemOrDefault() {
        return Sdk().GetItemOrDefault<T>();
    }

    // Privacy and cross promotion.
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed);
    // Answers true at once, so the settings screens always offer their privacy button.
    static void RequestGdprApplicability(const std::function<void(bool)>& callback);
    static void ShowGDPRBanner() {}
    static void ShowCrossPromo(std::function<void(const CrossPromoAsset&)> onSuccess = {},
                               std::function<void(CrossPromoFailure)> onFailure = {});
    static void HideCrossPromo();

private:
    static platform::sdk::PublisherSdk& Sdk();
};
