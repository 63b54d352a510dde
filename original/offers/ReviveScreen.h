#pragma once
// The revive offer at a lost classic level, once per level: a countdown ring and its seconds run
// down in game time; the revive button asks for the "Revive" video through its rewarded-video
// entry, and a watched video brings back the most recent fallen soldiers and play goes on. A
// failed video, the no-thanks control or the countdown running out end the level on the
// game-over screen. In self-play the offer is taken after a moment, so unattended runs play the
// revive's whole road.
#include "level/hud/AReviveOffer.h"

#include <string_view>

class HoplitRV;

namespace platform::ui {
class Image;
class Text;
} // namespace platform::ui

namespace Original {

class ReviveManager;

class ReviveScreen final : public Level::Hud::AReviveOffer {
public:
    static constexpr std::string_view kPlacement = "Revive";
    static constexpr float kSelfPlayTakeSeconds = 1;

    static ReviveScreen* view() { return s_view.Get(); }

    platform::Handle<platform::Object> reviveButton;
    // The player turns the offer down before the countdown ends; may be none.
    platform::Handle<platform::Object> declineButton;
    platform::Handle<platform::ui::Image> fillImage;
    platform::Handle<platform::ui::Text> fillText;
    // The revive button's rewarded-video entry; without one the run loop shows the video.
    platform::Handle<HoplitRV> _rv;
    ReviveManager* reviveManager = nullptr;

    // The seconds label at `progress` of a countdown of `timeToRevive` seconds: the seconds
    // left, rounded to the nearest (halves to even).
    static int SecondsLabel(float timeToRevive, float progress);

    bool Counting() const { return m_Counting; }
    float Progress() const { return m_Progress; }

    void Show() override;
    void Hide() override;
    void OnReviveClicked();
    void Decline();
    void RVDone(bool success);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float TimeToRevive() const;
    void ShowProgress() const;
    void Expire();

    static inline platform::Handle<ReviveScreen> s_view;
    bool m_Counting = false;
    float m_Progress = 0;
    float m_ShownFor = 0;
};

} // namespace Original
