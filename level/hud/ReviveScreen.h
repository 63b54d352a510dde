#pragma once
// The revive offer at a loss, as far as the level run needs it: used at most once a level;
// taking it requests the "Revive" video, a success puts the level back into play and a failure
// (or the offer running out) ends the level after all. Reviving the fallen units is the
// original game's revive records' work, not built yet: the survivors play on.
#include "level/hud/StandIns.h"

namespace Level::Hud {

class ReviveScreen final : public StandInView {
public:
    static constexpr std::string_view kPlacement = "Revive";

    static ReviveScreen* view() { return s_view.Get(); }

    bool alreadyUse = false;
    platform::Handle<platform::Object> takeButton;

    void Show() override;
    void TakeRevive();

    void Awake() override;
    void OnDestroy() override;

protected:
    // The offer ran out.
    void CloseItself() override;

private:
    static inline platform::Handle<ReviveScreen> s_view;
};

} // namespace Level::Hud
