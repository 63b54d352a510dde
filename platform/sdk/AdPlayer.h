#pragma once
// A full-screen ad of the channel kit: an overlay with a countdown and a close button. The
// overlay is plain state for a screen to draw (Overlay()) and its close button calls PressClose.
//
// A rewarded video counts as watched when the countdown has run out; closing it earlier skips
// it (a failure). An interstitial reports its close however it ends. An ad ends by itself when
// the countdown runs out if it closes itself (headless runs, or until a screen draws the
// overlay) or when its scripted result is a failure (a playback error); otherwise it waits for
// the close button.
#include <functional>
#include <string>
#include <string_view>

namespace platform::sdk {

enum class AdFormat { Interstitial, RewardedVideo };
enum class AdResult { Complete, Fail };

struct AdOverlay {
    bool visible = false;
    AdFormat format = AdFormat::Interstitial;
    std::string sceneName;
    float secondsLeft = 0;
    float durationSeconds = 0;
    // The close button: always offered; for a video it skips until the countdown is over.
    bool Watched() const { return visible && secondsLeft <= 0; }
};

class AdPlayer {
public:
    bool Busy() const { return m_Overlay.visible; }
    const AdOverlay& Overlay() const { return m_Overlay; }

    void Play(AdFormat format, std::string_view sceneName, float seconds, AdResult scripted,
              bool closesItself, std::function<void()> onSuccess, std::function<void()> onFailure);
    void Tick(float unscaledDeltaTime);
    void PressClose();
    // The tester's answer from the overlay: the ad ends now, a video watched or failed as told.
    void Answer(AdResult result);

private:
    void Finish(bool success);

    AdOverlay m_Overlay;
    AdResult m_Scripted = AdResult::Complete;
    bool m_ClosesItself = true;
    std::function<void()> m_OnSuccess;
    std::function<void()> m_OnFailure;
};

} // namespace platform::sdk
