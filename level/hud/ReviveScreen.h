#pragma once
// The revive offer at a loss, as far as the level run needs it: used at most once a level;
// taking it requests the "Revive" video, a success puts the level back into play and a failure
// or a decline ends the level after all. Reviving the fallen units is the original game's
// revive records' work, not built yet: the survivors play on. It waits for the player's
// answer (a finger on its way to the offer must not land on the game-over screen instead);
// in self-play, which taps no button, it declines itself after a moment.
#include "level/hud/StandIns.h"

namespace Level::Hud {

class ReviveScreen final : public StandInView {
public:
    static constexpr std::string_view kPlacement = "Revive";
    static constexpr float kSelfPlayDeclineSeconds = 3;

    static ReviveScreen* view() { return s_view.Get(); }

    bool alreadyUse = false;
    platform::Handle<platform::Object> takeButton;
    platform::Handle<platform::Object> declineButton;

    void Show() override;
    void TakeRevive();
    // The player turns the offer down: the loss goes on to the game-over screen.
    void Decline();

    void Awake() override;
    void OnDestroy() override;

protected:
    // Self-play's decline.
    void CloseItself() override { Decline(); }

private:
    static inline platform::Handle<ReviveScreen> s_view;
};

} // namespace Level::Hud
