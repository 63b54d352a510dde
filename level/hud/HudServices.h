#pragma once
// What the in-level screens and the freeze offer ask of the game outside the level run: rewarded
// videos (the ticket-or-video entry), interstitials with the play pause, availability, the
// cohort, text by key and the success haptic. Each goes to the run loop and the publisher facade
// unless a test (or a stripped-down scene) replaces it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Object;
}

namespace Level::Hud {

// A rewarded-video offer's own entry, placed on its button (the ad-skip tickets'): it spends a
// ticket or asks the run loop for the video.
class IRewardedOffer {
public:
    virtual ~IRewardedOffer() = default;
    virtual void Request(std::function<void(bool)> callback, std::string_view rewardedVideoPlacement) = 0;
};

struct HudHooks {
    std::function<bool()> rewardedVideoAvailable;
    std::function<bool()> interstitialAvailable;
    std::function<std::optional<std::string>()> cohort;
    std::function<bool()> iapEnabled;
    // The ad-skip-ticket-or-video request: `done` gets the outcome.
    std::function<void(std::function<void(bool)> done, std::string_view placement)> requestRewarded;
    // HapticManager.Vibrate with the success preset (no haptics front exists yet).
    std::function<void()> vibrateSuccess;
};

class HudServices {
public:
    // Replaced hooks answer in place of the defaults; empty members keep their default.
    static HudHooks& Hooks();
    static void ResetHooks();

    static bool RewardedVideoAvailable();
    static bool InterstitialAvailable();
    static std::optional<std::string> Cohort();
    static bool IapEnabled();
    // The entry of every rewarded-video offer here: through the offer's own entry when `offer`
    // carries one, else a video through the run loop. With no run loop the request fails at once.
    static void RequestRewarded(std::function<void(bool)> done, std::string_view placement,
                                const platform::Object* offer = nullptr);
    // An interstitial through the run loop (which pauses play); `done` runs when it ends, at once
    // when there is no run loop.
    static void ShowInterstitial(std::function<void()> done);
    // The key's text with "{0}" replaced by the number.
    static std::string Text(std::string_view key, int number);
    static std::string Text(std::string_view key);
    static void VibrateSuccess();
};

} // namespace Level::Hud
