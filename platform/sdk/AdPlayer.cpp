/*
 * Runs one simulated ad at a time. Play fills the overlay and keeps the callbacks, Tick counts
 * down, and Tick, PressClose or Answer ends the ad through Finish, which calls at most one
 * callback. With no ad visible, those three do nothing.
 */
#include "platform/sdk/AdPlayer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <utility>

namespace platform::sdk {
namespace {
std::string_view FormatName(AdFormat format) {
    return format == AdFormat::RewardedVideo ? "rewarded video" : "interstitial";
}
} // namespace

void AdPlayer::Play(AdFormat format, std::string_view sceneName, float seconds, AdResult scripted,
                    bool closesItself, std::function<void()> onSuccess, std::function<void()> onFailure) {
    // Callers check Busy first: Play replaces a running ad, whose callbacks are then dropped. A
    // negative length counts as 0 and runs out at the first Tick.
    m_Overlay = {true, format, std::string(sceneName), std::max(0.0f, seconds), std::max(0.0f, seconds)};
    m_Scripted = scripted;
    m_ClosesItself = closesItself;
    m_OnSuccess = std::move(onSuccess);
    m_OnFailure = std::move(onFailure);
    log::Infof("Channel kit: {} '{}' showing ({} s)", FormatName(format), m_Overlay.sceneName,
               m_Overlay.durationSeconds);
}

void AdPlayer::Tick(float unscaledDeltaTime) {
    if (!m_Overlay.visible) return;
    m_Overlay.secondsLeft = std::max(0.0f, m_Overlay.secondsLeft - unscaledDeltaTime);
    if (m_Overlay.secondsLeft > 0) return;
    if (m_Scripted == AdResult::Fail)
        Finish(false);
    else if (m_ClosesItself)
        Finish(true);
}

void AdPlayer::PressClose() {
    if (!m_Overlay.visible) return;
    // A video closed with 2 s left fails, and so does one closed at 0 s whose scripted result is
    // Fail.
    bool success = m_Overlay.format == AdFormat::Interstitial ||
                   (m_Overlay.Watched() && m_Scripted == AdResult::Complete);
    Finish(success);
}

void AdPlayer::Answer(AdResult result) {
    if (!m_Overlay.visible) return;
    // Zeroed so that Finish logs a failed video as "failed" rather than "skipped".
    m_Overlay.secondsLeft = 0;
    Finish(m_Overlay.format == AdFormat::Interstitial || result == AdResult::Complete);
}

void AdPlayer::Finish(bool success) {
    // Cleared first: a callback may show the next ad at once.
    AdOverlay ended = std::exchange(m_Overlay, {});
    auto onSuccess = std::exchange(m_OnSuccess, nullptr);
    auto onFailure = std::exchange(m_OnFailure, nullptr);
    log::Infof("Channel kit: {} '{}' {}", FormatName(ended.format), ended.sceneName,
               ended.format == AdFormat::Interstitial ? "closed"
               : success                              ? "watched"
               : ended.secondsLeft > 0                ? "skipped"
                                                      : "failed");
    // An interstitial's onSuccess is its close callback, so it runs whatever the result.
    if (ended.format == AdFormat::Interstitial || success) {
        if (onSuccess) onSuccess();
    } else if (onFailure) {
        onFailure();
    }
}

} // namespace platform::sdk
