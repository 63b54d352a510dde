/*
 * Simulates an ad and login kit with scripted results. InitSdk and Login draw their outcome at
 * once and post the callback through Answer; Tick, run in each pre-update phase, delivers the
 * calls that are due and then advances the ad and the toast timer. Interstitials and videos share
 * one AdPlayer, so only one shows at a time, while the banner, icon and big native ad are
 * independent flags.
 */
#include "platform/sdk/ChannelKit.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform::sdk {

ChannelKit::ChannelKit(Engine& engine) : m_Engine(engine) {
    // The system captures `this`, so the destructor must remove it or the engine would call into a
    // destroyed kit.
    m_System = engine.AddSystem(FramePhase::PreUpdate, [this] { Tick(); });
}

ChannelKit::~ChannelKit() {
    m_Engine.RemoveSystem(m_System);
}

void ChannelKit::Tick() {
    float dt = m_Engine.GetTime().UnscaledDeltaTime();
    // Due calls run before the ads advance, so an ad started by one of them loses this frame's
    // time at once: 5 s with a 0.02 s step leaves 4.98 s.
    m_Pending.RunDue(m_Engine.GetTime().FrameCount());
    m_Ads.Tick(dt);
    m_ToastSecondsLeft = std::max(0.0f, m_ToastSecondsLeft - dt);
}

void ChannelKit::Answer(bool succeeds, std::function<void()> onSuccess, std::function<void()> onFailure) {
    // A request made in frame 10 is answered in frame 11, so callers can finish their own setup
    // before a callback runs.
    m_Pending.Post(m_Engine.GetTime().FrameCount() + 1,
                   [succeeds, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
                       const auto& call = succeeds ? onSuccess : onFailure;
                       if (call) call();
                   });
}

void ChannelKit::InitSdk(std::function<void()> onSuccess, std::function<void()> onFailure) {
    ++m_InitCalls;
    bool succeeds = m_InitOutcomes.Next();
    log::Infof("Channel kit: init {}", succeeds ? "succeeds" : "fails");
    Answer(succeeds, std::move(onSuccess), std::move(onFailure));
}

void ChannelKit::Login(std::function<void()> onSuccess, std::function<void()> onFailure) {
    ++m_LoginCalls;
    bool succeeds = m_LoginOutcomes.Next();
    log::Infof("Channel kit: login attempt {} {}", m_LoginCalls, succeeds ? "succeeds" : "fails");
    Answer(succeeds, std::move(onSuccess), std::move(onFailure));
}

void ChannelKit::ShowInters(std::string_view sceneName, std::function<void()> onClose) {
    // Also false while any ad is playing, which keeps a second request from replacing it.
    if (!HasInters()) {
        // A real kit shows nothing and never calls back; neither do we.
        log::Warningf("Channel kit: interstitial '{}' asked for with none ready; nothing shown", sceneName);
        return;
    }
    ++m_AdsShown;
    m_LastAdScene = std::string(sceneName);
    // Interstitials and videos draw from the same script. With Fail then Complete scripted, an
    // interstitial uses up the Fail and the next video completes.
    m_Ads.Play(AdFormat::Interstitial, sceneName, m_InterstitialSeconds, m_AdResults.Next(), m_ClosesItself,
               std::move(onClose), nullptr);
}

void ChannelKit::ShowVideo(std::string_view sceneName, std::function<void()> onSuccess,
                           std::function<void()> onFailure) {
    if (!HasVideo()) {
        log::Warningf("Channel kit: rewarded video '{}' asked for with none ready; it fails", sceneName);
        // The failure goes through Answer to arrive next frame, and the request does not count in
        // m_AdsShown.
        Answer(false, nullptr, std::move(onFailure));
        return;
    }
    ++m_AdsShown;
    m_LastAdScene = std::string(sceneName);
    m_Ads.Play(AdFormat::RewardedVideo, sceneName, m_VideoSeconds, m_AdResults.Next(), m_ClosesItself,
               std::move(onSuccess), std::move(onFailure));
}

void ChannelKit::ShowBanner(BannerPosition position) {
    m_BannerShown = true;
    m_BannerPosition = position;
    log::Infof("Channel kit: banner shown at the {}", position == BannerPosition::Top ? "top" : "bottom");
}

void ChannelKit::HideBanner() {
    if (m_BannerShown) log::Info("Channel kit: banner hidden");
    m_BannerShown = false;
}

void ChannelKit::ShowFloatIconAd(float x, float y) {
    m_IconShown = true;
    m_IconX = x;
    m_IconY = y;
    log::Infof("Channel kit: floating icon ad at ({}, {})", x, y);
}

void ChannelKit::HideFloatIcon() {
    m_IconShown = false;
}

void ChannelKit::ShowBigNative() {
    if (!m_BigNativeReady) {
        log::Warning("Channel kit: big native ad asked for with none ready; nothing shown");
        return;
    }
    m_BigNativeShown = true;
    log::Info("Channel kit: big native ad shown");
}

void ChannelKit::HideBigNative() {
    m_BigNativeShown = false;
}

void ChannelKit::ShowToast(std::string_view text, bool blockTouches, float seconds) {
    log::Infof("Channel kit toast ({} s{}): {}", seconds, blockTouches ? ", blocking touches" : "", text);
    // Toasts are added only here, one at a time, so testing for equality is enough: the 65th
    // pushes out the first.
    if (m_Toasts.size() == kToastHistory) m_Toasts.pop_front();
    m_Toasts.push_back({std::string(text), blockTouches, seconds});
    // The new toast takes over whatever time the last one had left. With zero or negative seconds
    // none is current, though the text stays in the history.
    m_ToastSecondsLeft = std::max(0.0f, seconds);
}

} // namespace platform::sdk
