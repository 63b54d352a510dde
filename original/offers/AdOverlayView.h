#pragma once
// Draws the ad simulator's full-screen ad in the window: what shows and its countdown, and the
// tester's answers: a video is watched ("Complete") or fails ("Fail"), an interstitial closes.
// While it draws for a player, ads wait for that answer; in self-play and headless runs they
// end by themselves as before.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::sdk {
struct AdOverlay;
}
namespace platform::ui {
class Text;
}

namespace Original {

class AdOverlayView final : public platform::Component {
public:
    platform::Handle<platform::Object> panel;
    platform::Handle<platform::ui::Text> title;
    platform::Handle<platform::Object> completeButton;
    platform::Handle<platform::Object> failButton;
    platform::Handle<platform::ui::Text> completeLabel;

    // The title for an ad on show: its kind, placement and the seconds left.
    static std::string TitleFor(const platform::sdk::AdOverlay& overlay);

    void Awake() override;
    void Update() override;

private:
    bool DrawsForPlayer() const;
};

} // namespace Original
