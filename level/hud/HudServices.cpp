/*
 * Gives the HUD one place to ask about ads, purchases, texts and vibration. For most questions a
 * hook that is set answers first, and the run manager or Brindle answers otherwise. The hooks are
 * one global set, so a change reaches every caller until ResetHooks empties it.
 */
#include "level/hud/HudServices.h"

#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/services/Localization.h"
#include "shell/monetization/Brindle.h"

namespace Level::Hud {

namespace {
HudHooks g_Hooks;
} // namespace

HudHooks& HudServices::Hooks() {
    return g_Hooks;
}
void HudServices::ResetHooks() {
    g_Hooks = {};
}

bool HudServices::RewardedVideoAvailable() {
    return g_Hooks.rewardedVideoAvailable ? g_Hooks.rewardedVideoAvailable()
                                          : QvGameManager::IsRewardedVideoAvailable();
}

bool HudServices::InterstitialAvailable() {
    return g_Hooks.interstitialAvailable ? g_Hooks.interstitialAvailable()
                                         : Brindle::IsInterstitialAvailable();
}

std::optional<std::string> HudServices::Cohort() {
    return g_Hooks.cohort ? g_Hooks.cohort() : Brindle::GetPlayerCohort();
}

bool HudServices::IapEnabled() {
    return g_Hooks.iapEnabled ? g_Hooks.iapEnabled() : Brindle::IsIAPEnabled();
}

// Tries the hook, then the offer object's own IRewardedOffer, then the run manager. Each branch
// returns after moving the callback away, so it is handed on only once.
void HudServices::RequestRewarded(std::function<void(bool)> done, std::string_view placement,
                                  const platform::Object* offer) {
    if (g_Hooks.requestRewarded) {
        g_Hooks.requestRewarded(std::move(done), placement);
        return;
    }
    if (IRewardedOffer* entry = offer ? offer->GetComponent<IRewardedOffer>() : nullptr) {
        entry->Request(std::move(done), placement);
        return;
    }
    if (QvGameManager* run = QvGameManager::Instance()) {
        run->ShowRewardedVideo(std::move(done), placement);
        return;
    }
    platform::log::Warningf("HudServices: no run loop for the rewarded video \"{}\"; it fails", placement);
    // Reporting failure keeps the caller from waiting for an answer that nobody would give.
    if (done) done(false);
}

void HudServices::ShowInterstitial(std::function<void()> done) {
    if (QvGameManager* run = QvGameManager::Instance()) {
        run->ShowInterstitial(std::move(done));
        return;
    }
    // With no run manager the ad is skipped and the callback runs at once, so the caller's flow
    // goes on.
    if (done) done();
}

std::string HudServices::Text(std::string_view key) {
    // Without an engine the key itself serves as the text.
    if (!platform::Engine::TryGet()) return std::string(key);
    return platform::services::Localization::Get().Translate(key);
}

std::string HudServices::Text(std::string_view key, int number) {
    std::string text = Text(key);
    const std::string value = std::to_string(number);
    // Replaces every placeholder and resumes behind the inserted digits: "{0}/{0}" with 12 becomes
    // "12/12". A text without a placeholder comes back unchanged.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

void HudServices::VibrateSuccess() {
    // There is no fallback here: without the hook nothing vibrates.
    if (g_Hooks.vibrateSuccess) g_Hooks.vibrateSuccess();
}

} // namespace Level::Hud
