#pragma once
// Local simulator of the channel SDK kit, an engine service (engine.Service<ChannelKit>()):
// initialisation and login that succeed or fail as scripted, full-screen interstitials and
// rewarded videos (AdPlayer: an overlay with a countdown and a close button), a banner, a
// floating icon ad and a big native ad as visible flags, and toasts, which are logged and kept
// as the current toast for a screen to draw.
//
// Answers to InitSdk, Login and a video that cannot be shown arrive in the pre-update phase of
// the next frame, as a real kit posts them to the main thread. Ad countdowns run in unscaled
// time, so an ad that stops game time still ends.
#include "platform/core/Engine.h"
#include "platform/sdk/AdPlayer.h"
#include "platform/sdk/PendingCalls.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

enum class BannerPosition { Bottom = 0, Top = 1 };

struct Toast {
    std::string text;
    bool blockTouches = false;
    float seconds = 0;
};

class ChannelKit final : public EngineService {
public:
    static constexpr size_t kToastHistory = 64;

    explicit ChannelKit(Engine& engine);
    ~ChannelKit() override;
    ChannelKit(const ChannelKit&) = delete;
    ChannelKit& operator=(const ChannelKit&) = delete;

    // Kit operations.
    void InitSdk(std::function<void()> onSuccess, std::function<void()> onFailure);
    void Login(std::function<void()> onSuccess, std::function<void()> onFailure);
    bool HasInters() const { return m_InterstitialReady && !m_Ads.Busy(); }
    void ShowInters(std::string_view sceneName, std::function<void()> onClose);
    bool HasVideo() const { return m_VideoReady && !m_Ads.Busy(); }
    void ShowVideo(std::string_view sceneName, std::function<void()> onSuccess,
                   std::function<void()> onFailure);
    void ShowBanner(BannerPosition position);
    void HideBanner();
    void ShowFloatIconAd(float x, float y);
    void HideFloatIcon();
    bool HasBigNative() const { return m_BigNativeReady; }
    void ShowBigNative();
    void HideBigNative();
    void ShowToast(std::string_view text, bool blockTouches, float seconds);

    // What a screen draws.
    const AdOverlay& Overlay() const { return m_Ads.Overlay(); }
    void PressClose() { m_Ads.PressClose(); }
    void AnswerAd(AdResult result) { m_Ads.Answer(result); }
    bool BannerShown() const { return m_BannerShown; }
    BannerPosition BannerAt() const { return m_BannerPosition; }
    bool FloatIconShown() const { return m_IconShown; }
    float FloatIconX() const { return m_IconX; }
    float FloatIconY() const { return m_IconY; }
    bool BigNativeShown() const { return m_BigNativeShown; }
    // The toast on screen now (null when none) and the seconds it has left.
    const Toast* CurrentToast() const {
        return m_ToastSecondsLeft > 0 && !m_Toasts.empty() ? &m_Toasts.back() : nullptr;
    }
    float ToastSecondsLeft() const { return m_ToastSecondsLeft; }
    // The latest toasts, oldest first (at most kToastHistory).
    const std::deque<Toast>& Toasts() const { return m_Toasts; }

    // Scripting. Each attempt takes the next scripted outcome, then the standing one (success).
    void ScriptInit(std::vector<bool> succeeds) { m_InitOutcomes.Script(std::move(succeeds)); }
    void SetInitSucceeds(bool succeeds) { m_InitOutcomes.SetStanding(succeeds); }
    void ScriptLogins(std::vector<bool> succeeds) { m_LoginOutcomes.Script(std::move(succeeds)); }
    void SetLoginSucceeds(bool succeeds) { m_LoginOutcomes.SetStanding(succeeds); }
    // Each ad shown takes the next scripted result, then Complete.
    void ScriptAdResults(std::vector<AdResult> results) { m_AdResults.Script(std::move(results)); }
    void SetVideoReady(bool ready) { m_VideoReady = ready; }
    void SetInterstitialReady(bool ready) { m_InterstitialReady = ready; }
    void SetBigNativeReady(bool ready) { m_BigNativeReady = ready; }
    void SetVideoSeconds(float seconds) { m_VideoSeconds = seconds; }
    void SetInterstitialSeconds(float seconds) { m_InterstitialSeconds = seconds; }
    // On (the default), an ad ends by itself when its countdown runs out; a screen that draws
    // the overlay turns it off and leaves the close to the player.
    void SetClosesItself(bool closesItself) { m_ClosesItself = closesItself; }

    // What was asked of the kit.
    int InitCalls() const { return m_InitCalls; }
    int LoginCalls() const { return m_LoginCalls; }
    int AdsShown() const { return m_AdsShown; }
    const std::string& LastAdScene() const { return m_LastAdScene; }

private:
    void Tick();
    void Answer(bool succeeds, std::function<void()> onSuccess, std::function<void()> onFailure);

    Engine& m_Engine;
    Engine::SystemId m_System = 0;
    PendingCalls m_Pending;
    AdPlayer m_Ads;
    ScriptedOutcomes<bool> m_InitOutcomes{true};
    ScriptedOutcomes<bool> m_LoginOutcomes{true};
    ScriptedOutcomes<AdResult> m_AdResults{AdResult::Complete};
    bool m_VideoReady = true;
    bool m_InterstitialReady = true;
    bool m_BigNativeReady = true;
    float m_VideoSeconds = 5;
    float m_InterstitialSeconds = 3;
    bool m_ClosesItself = true;
    bool m_BannerShown = false;
    BannerPosition m_BannerPosition = BannerPosition::Bottom;
    bool m_IconShown = false;
    float m_IconX = 0;
    float m_IconY = 0;
    bool m_BigNativeShown = false;
    std::deque<Toast> m_Toasts;
    float m_ToastSecondsLeft = 0;
    int m_InitCalls = 0;
    int m_LoginCalls = 0;
    int m_AdsShown = 0;
    std::string m_LastAdScene;
};

} // namespace platform::sdk
