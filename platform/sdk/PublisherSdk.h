#pragma once
// Local simulator of the publisher's mobile SDK, an engine service (engine.Service<PublisherSdk>()).
//
// - Initialisation finishes by itself in the pre-update of the N-th frame after the service is
//   made (SetInitFrames; FinishInitialization does it at once). Then the store starts and the
//   init-finished callbacks run once, in the order they were added.
// - Analytics events are appended to "analytics.jsonl" in the data folder (AnalyticsLog).
// - Purchases come from the product table "settings/Products.json" (PurchaseService).
// - The premium (ads removed) state is kept in "publisher_sdk.json" in the data folder.
// - The cohort and the remote-configuration items come from "settings/RemoteItems.json", or a file
//   given to SetRemoteItemsFile (RemoteItems); loaded once, on first use.
// - Privacy screens, cross promotion and debug menus are recorded (CallCount) and logged.
//
// Callbacks of the SDK arrive on the main thread, in the pre-update phase of a later frame.
#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Listeners.h"
#include "platform/sdk/PendingCalls.h"
#include "platform/sdk/PurchaseService.h"
#include "platform/sdk/RemoteItems.h"
#include "platform/sdk/SdkRecords.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::storage {
class PreferencesStore;
}

namespace platform::sdk {

class PublisherSdk final : public EngineService {
public:
    using Token = Listeners<>::Token;

    static constexpr std::string_view kProductsAsset = "settings/Products.json";
    static constexpr std::string_view kRemoteItemsAsset = "settings/RemoteItems.json";
    static constexpr std::string_view kStateFileName = "publisher_sdk.json";

    explicit PublisherSdk(Engine& engine);
    ~PublisherSdk() override;
    PublisherSdk(const PublisherSdk&) = delete;
    PublisherSdk& operator=(const PublisherSdk&) = delete;

    // Initialisation.
    void SetInitFrames(int frames); // at least 1; 3 by default
    void FinishInitialization();
    bool IsInitialized() const { return m_Initialized; }
    // Already initialised: runs `callback` at once, keeps nothing and returns 0. Otherwise keeps
    // it for the end of initialisation and returns a token for Unsubscribe.
    Token SubscribeOnInitFinished(std::function<void()> callback);
    void UnsubscribeOnInitFinished(Token token);

    // Analytics.
    void SetAnalyticsFolder(std::filesystem::path folder) { m_Analytics.SetFolder(std::move(folder)); }
    std::filesystem::path AnalyticsFile() const { return m_Analytics.File(); }
    void OnGameStarted(const GameStartedParameters& parameters);
    void OnGameFinished(const GameFinishedParameters& parameters);
    void OnItemTransaction(const ItemTransactionParameters& parameters);
    // Null properties, an empty type and no providers stand for the arguments left out.
    void TrackCustomEvent(std::string_view eventName, const Properties& eventProperties,
                          std::string_view type, std::span<const AnalyticsProvider> providers,
                          const Properties& eventContextProperties);

    // Interstitial pacing, kept as given; the channel kit shows the ads.
    struct InterstitialPacing {
        int delayBeforeFirstSeconds = 0;
        int delayBetweenSeconds = 0;
        int maxGamesBetween = 0;
        int delayAfterRewardedVideoSeconds = 0;
    };
    void SetInterstitialAdsDisplayConditions(int delayBeforeFirst, int delayBetween, int maxGamesBetween,
                                             int delayAfterRewardedVideo);
    const InterstitialPacing& Pacing() const { return m_Pacing; }
    void CountGamePlayed() { ++m_GamesPlayed; }
    int GamesPlayed() const { return m_GamesPlayed; }

    // The ad mediation's rewarded-video availability event (nothing here raises it on its own).
    Token AddRewardedVideoLoadedListener(std::function<void(bool)> listener) {
        return m_VideoLoaded.Add(std::move(listener));
    }
    void RemoveRewardedVideoLoadedListener(Token token) { m_VideoLoaded.Remove(token); }
    void RaiseRewardedVideoLoaded(bool available) { m_VideoLoaded.Raise(available); }

    // Purchases and premium.
    bool IsIAPEnabled() const { return m_IAPEnabled; }
    void SetIAPEnabled(bool enabled) { m_IAPEnabled = enabled; } // read when the store starts
    void SetProductsAsset(std::string assetPath) { m_ProductsAsset = std::move(assetPath); }
    PurchaseService& Store() { return m_Store; }
    bool IsPremium();
    void SetPremium(bool premium);

    // Cohorts and remote items.
    void SetRemoteItemsFile(const std::filesystem::path& file); // replaces the configuration
    RemoteItems& Remote();
    std::optional<std::string> GetPlayerCohort() { return Remote().Cohort(); }
    template <RemoteRecord T> std::shared_ptr<T> GetItem() { return Remote().Get<T>(); }
    template <RemoteRecord T> std::shared_ptr<T> GetItemOrDefault() { return Remote().GetOrDefault<T>(); }

    // Privacy, cross promotion and debug menus: recorded, logged, nothing shown.
    void ShowGDPRSettings(std::function<void()> onSettingsClosed); // closes on the next frame
    void ShowCrossPromo(std::function<void(const CrossPromoAsset&)> onSuccess,
                        std::function<void(CrossPromoFailure)> onFailure); // nothing to promote
    void HideCrossPromo();
    void ShowCohortDebugMenu();
    // Logs the simulator's state: initialisation, cohort, games played, calls made.
    void ShowDebugger();
    int CallCount(std::string_view operation) const;

    // Raised when the store has started and when the application resumes.
    Token AddSubscriptionsRefreshedHandler(std::function<void()> handler) {
        return m_SubscriptionsRefreshed.Add(std::move(handler));
    }
    void RemoveSubscriptionsRefreshedHandler(Token token) { m_SubscriptionsRefreshed.Remove(token); }
    void NotifyApplicationResumed() { m_SubscriptionsRefreshed.Raise(); }

private:
    void Tick();
    void Post(std::function<void()> call);
    int64_t Microseconds() const; // unscaled time
    void Record(std::string_view operation);
    void Track(std::string_view event, nlohmann::json params);
    storage::PreferencesStore& State();

    Engine& m_Engine;
    Engine::SystemId m_System = 0;
    PendingCalls m_Pending;
    PendingCalls m_Timed; // due by unscaled time, in microseconds
    int m_InitFrames = 3;
    int m_FramesSeen = 0;
    bool m_Initialized = false;
    Listeners<> m_InitFinished;
    Listeners<> m_SubscriptionsRefreshed;
    Listeners<bool> m_VideoLoaded;
    AnalyticsLog m_Analytics;
    InterstitialPacing m_Pacing;
    int m_GamesPlayed = 0;
    bool m_IAPEnabled = true;
    std::string m_ProductsAsset{kProductsAsset};
    PurchaseService m_Store;
    std::unique_ptr<storage::PreferencesStore> m_State;
    RemoteItems m_Remote;
    bool m_RemoteLoaded = false;
    std::map<std::string, int, std::less<>> m_Calls;
};

} // namespace platform::sdk
