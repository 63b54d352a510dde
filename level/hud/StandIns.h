#pragma once
// Small stand-ins for the original game's views that the level screens call and that are not
// built yet: the bonus multiplier wheel and the offline promotion popup. Each says on screen what
// it stands for and closes itself after a moment of real time, so the level's road goes on as it
// would after the player's choice.
#include "level/hud/ViewScript.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {
class Text;
}

namespace Level::Hud {

class StandInView : public ViewScript {
public:
    // Real-time seconds before it closes itself; below 0 it stays until hidden.
    float closeAfterSeconds = 1.5f;
    platform::Handle<platform::ui::Text> label;

    const std::string& Notice() const { return m_Notice; }
    void Show() override;
    void Hide() override;

protected:
    static constexpr std::string_view kCloseRoutine = "CloseItself";
    void SetNotice(std::string notice);
    // What closing itself does; by default it hides.
    virtual void CloseItself() { Hide(); }

private:
    platform::Routine CloseLater();
    std::string m_Notice;
};

// The bonus multiplier wheel: declines itself unless the video is taken first.
class BonusRVStandIn final : public StandInView {
public:
    // The stand-in's arrow always stops here.
    static constexpr float kStandInMultiplier = 2;
    platform::Handle<platform::Object> takeButton;
    platform::Handle<platform::Object> noThanksButton;

    static BonusRVStandIn* view() { return s_view.Get(); }

    void Show(std::function<void()> onRvButtonTapped);
    void Show() override { Show({}); }
    // The player takes the video for the multiplier under the arrow.
    void TakeVideo(float multiplier);
    // Declines while the wheel still takes input: coins banked at 1, the level raised.
    void CancelButtonTapped();
    bool TakesInput() const { return active() && !m_Taken; }

    void Awake() override;
    void OnDestroy() override;

protected:
    void CloseItself() override { CancelButtonTapped(); }

private:
    static inline platform::Handle<BonusRVStandIn> s_view;
    std::function<void()> m_OnRvButtonTapped;
    bool m_Taken = false;
};

class OfflinePopupStandIn final : public StandInView {
public:
    static OfflinePopupStandIn* view() { return s_view.Get(); }

    float lastTime = 0;
    // The popup's cooldown in level seconds.
    float cooldownSeconds = 60;

    // Shows when the level index is above 2, purchases are on and the cooldown has passed, and
    // then runs `done` when it closes; otherwise runs `done` at once.
    void ShowOffline(std::function<void()> done);

    void Awake() override;
    void OnDestroy() override;

protected:
    void CloseItself() override;

private:
    static inline platform::Handle<OfflinePopupStandIn> s_view;
    std::function<void()> m_Done;
};

} // namespace Level::Hud
