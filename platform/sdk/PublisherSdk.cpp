/*
 * Drives the simulated SDK from one per-frame system, which counts down to initialisation and then
 * delivers posted answers. Answers wait in two queues, one due by frame number and one by unscaled
 * time, so callers hear back from a later tick and not from inside their own call. Saved state and
 * remote items are loaded on first use, and analytics calls are turned into JSON and stamped with
 * frame and time.
 */
#include "platform/sdk/PublisherSdk.h"

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PreferencesStore.h"

#include <algorithm>

namespace platform::sdk {

// The store gets a posting function instead of a queue. A positive delay becomes a due time in
// microseconds: 0.5 seconds asked for at unscaled time 2.0 is due at 2500000. Zero or less means
// the next frame. Both queues are declared before m_Store, so they are built before it and
// destroyed after it.
PublisherSdk::PublisherSdk(Engine& engine)
    : m_Engine(engine), m_Store([this](double seconds, std::function<void()> call) {
          if (seconds > 0)
              m_Timed.Post(Microseconds() + static_cast<int64_t>(seconds * 1e6), std::move(call));
          else
              Post(std::move(call));
      }) {
    m_System = engine.AddSystem(FramePhase::PreUpdate, [this] { Tick(); });
}

// The system's callback captures this, so it has to be removed before the object goes away.
PublisherSdk::~PublisherSdk() {
    m_Engine.RemoveSystem(m_System);
}

// Initialisation comes first, so calls due in the same tick already find the SDK ready. With the
// default of 3 frames, the third tick finishes it.
void PublisherSdk::Tick() {
    if (!m_Initialized && ++m_FramesSeen >= m_InitFrames) FinishInitialization();
    m_Pending.RunDue(m_Engine.GetTime().FrameCount());
    m_Timed.RunDue(Microseconds());
}

int64_t PublisherSdk::Microseconds() const {
    return static_cast<int64_t>(m_Engine.GetTime().UnscaledTime() * 1e6);
}

// Due one frame ahead, so a call posted while Tick runs waits for a later tick.
void PublisherSdk::Post(std::function<void()> call) {
    m_Pending.Post(m_Engine.GetTime().FrameCount() + 1, std::move(call));
}

// Zero and negative values become 1. Lowering the number below the frames already counted finishes
// initialisation on the next tick.
void PublisherSdk::SetInitFrames(int frames) {
    m_InitFrames = std::max(1, frames);
}

// The flag is set before anything is told, so a nested call returns at once and a callback that
// subscribes meanwhile runs immediately. The store starts before the listeners are raised, so they
// find its start result settled. If the asset can't be loaded, the store receives an empty table.
void PublisherSdk::FinishInitialization() {
    if (m_Initialized) return;
    m_Initialized = true;
    log::Info("Publisher SDK: initialised");
    ProductTable products;
    products.LoadAsset(m_ProductsAsset);
    m_Store.Start(std::move(products), m_IAPEnabled);
    m_SubscriptionsRefreshed.Raise();
    m_InitFinished.RaiseOnce();
}

// Kept callbacks get tokens from 1 upwards, so unsubscribing with the returned 0 removes nothing.
PublisherSdk::Token PublisherSdk::SubscribeOnInitFinished(std::function<void()> callback) {
    if (m_Initialized) {
        if (callback) callback();
        return 0;
    }
    return m_InitFinished.Add(std::move(callback));
}

void PublisherSdk::UnsubscribeOnInitFinished(Token token) {
    m_InitFinished.Remove(token);
}

void PublisherSdk::Track(std::string_view event, nlohmann::json params) {
    const Time& time = m_Engine.GetTime();
    m_Analytics.Append(event, std::move(params), time.FrameCount(), time.UnscaledTime());
}

void PublisherSdk::OnGameStarted(const GameStartedParameters& parameters) {
    Track("game_started", ToJson(parameters));
}

void PublisherSdk::OnGameFinished(const GameFinishedParameters& parameters) {
    Track("game_finished", ToJson(parameters));
}

void PublisherSdk::OnItemTransaction(const ItemTransactionParameters& parameters) {
    Track("item_transaction", ToJson(parameters));
}

// Arguments left out are omitted from the JSON and not written as null: an event with only the
// name "x" is tracked with {"name": "x"}.
void PublisherSdk::TrackCustomEvent(std::string_view eventName, const Properties& eventProperties,
                                    std::string_view type, std::span<const AnalyticsProvider> providers,
                                    const Properties& eventContextProperties) {
    nlohmann::json params = {{"name", eventName}};
    if (!eventProperties.is_null()) params["eventProperties"] = eventProperties;
    if (!type.empty()) params["type"] = type;
    if (!providers.empty()) {
        nlohmann::json names = nlohmann::json::array();
        for (AnalyticsProvider provider : providers)
            names.push_back(Name(provider));
        params["providers"] = std::move(names);
    }
    if (!eventContextProperties.is_null()) params["eventContextProperties"] = eventContextProperties;
    Track("custom_event", std::move(params));
}

void PublisherSdk::SetInterstitialAdsDisplayConditions(int delayBeforeFirst, int delayBetween,
                                                       int maxGamesBetween, int delayAfterRewardedVideo) {
    m_Pacing = {delayBeforeFirst, delayBetween, maxGamesBetween, delayAfterRewardedVideo};
}

storage::PreferencesStore& PublisherSdk::State() {
    if (!m_State) {
        auto file = storage::DataFolder::FilePath(kStateFileName);
        m_State = std::make_unique<storage::PreferencesStore>(
            file ? *file : storage::DataFolder::Path() / kStateFileName);
    }
    return *m_State;
}

bool PublisherSdk::IsPremium() {
    return State().GetInt("premium", 0) != 0;
}

// The value is set on each call, but logged only when it changes.
void PublisherSdk::SetPremium(bool premium) {
    if (premium != IsPremium()) log::Infof("Publisher SDK: premium {}", premium ? "on" : "off");
    State().SetInt("premium", premium ? 1 : 0);
}

// Setting the flag here keeps Remote() from loading the packaged configuration over this file
// later.
void PublisherSdk::SetRemoteItemsFile(const std::filesystem::path& file) {
    m_Remote.LoadFile(file);
    m_RemoteLoaded = true;
}

RemoteItems& PublisherSdk::Remote() {
    if (!m_RemoteLoaded) {
        m_Remote.LoadAsset(kRemoteItemsAsset);
        m_RemoteLoaded = true;
    }
    return m_Remote;
}

// The lookup works on the string_view directly; a std::string key is built only the first time an
// operation is seen.
void PublisherSdk::Record(std::string_view operation) {
    auto it = m_Calls.find(operation);
    if (it == m_Calls.end()) it = m_Calls.emplace(std::string(operation), 0).first;
    ++it->second;
    log::Infof("Publisher SDK: {} (simulated, nothing to show)", operation);
}

int PublisherSdk::CallCount(std::string_view operation) const {
    auto it = m_Calls.find(operation);
    return it == m_Calls.end() ? 0 : it->second;
}

void PublisherSdk::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    Record("ShowGDPRSettings");
    Post([onSettingsClosed = std::move(onSettingsClosed)] {
        if (onSettingsClosed) onSettingsClosed();
    });
}

// Readiness is captured at the call, not at delivery: a request made just before initialisation
// finishes still reports NotInitialized, even though the SDK is ready when the answer arrives.
void PublisherSdk::ShowCrossPromo(std::function<void(const CrossPromoAsset&)> onSuccess,
                                  std::function<void(CrossPromoFailure)> onFailure) {
    (void)onSuccess; // there is never anything to promote here
    Record("ShowCrossPromo");
    if (onFailure)
        Post([onFailure = std::move(onFailure), ready = m_Initialized] {
            onFailure(ready ? CrossPromoFailure::NoContent : CrossPromoFailure::NotInitialized);
        });
}

void PublisherSdk::HideCrossPromo() {
    Record("HideCrossPromo");
}

void PublisherSdk::ShowCohortDebugMenu() {
    Record("ShowCohortDebugMenu");
}

// Recorded before the list is built, so the first use already shows ShowDebugger=1. Asking for the
// cohort may trigger the first load of the remote items.
void PublisherSdk::ShowDebugger() {
    Record("ShowDebugger");
    std::string calls;
    for (const auto& [operation, count] : m_Calls)
        calls += platform::Format(" {}={}", operation, count);
    log::Infof("PublisherSdk debugger: initialized={} cohort={} gamesPlayed={} calls:{}", m_Initialized,
               GetPlayerCohort().value_or("none"), m_GamesPlayed, calls);
}

} // namespace platform::sdk
