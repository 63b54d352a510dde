#pragma once
// The panel of simulated players that the result screens show: a window of bot rows from
// LocalDB, one LeaderboardCell per row, and the player's own cell climbing from the old rank to
// the new one. The list scrolls under the own cell, each row the player passes drops one slot and
// one rank, the player's score counts up, a haptic tick marks each rank change, and a star burst
// ends a climb of at least one rank. All of it runs in unscaled time.
//
// The leaderboard ranks by troops survived, or by gems for the cohort "Counter188". With no
// network, or when the window is empty (no database), the noConnection panel replaces the list.
#include "level/hud/ALeaderBoard.h"
#include "original/localdb/LocalDBRecords.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace platform::tween {
class Animator;
}
namespace platform::ui {
class Image;
class RectTransform;
} // namespace platform::ui

namespace Original {

class LeaderboardCell;
class StarParty;

class LeaderBoardScript final : public Level::Hud::ALeaderBoard {
public:
    // Rows of a full window below the player's old place.
    static constexpr int kRowsBelowOwn = 3;
    static constexpr float kMaxClimbSeconds = 9;
    static constexpr float kStartWait = 0.05f;
    static constexpr float kGuysBlastAfter = 0.5f;
    static constexpr float kPickUpSeconds = 0.5f;
    static constexpr int kMaxPickUps = 20;
    static constexpr int kMaxBlastIcons = 100;
    static constexpr float kEndWait = 0.1f;
    // The edit button calls for a name from this level index on (above it).
    static constexpr int kAlertAfterLevel = 10;

    platform::Handle<platform::Object> titles;
    platform::Handle<platform::Object> titlesTroops;
    std::string cellTemplate = "UI/Original/LeaderboardCell";
    platform::Handle<LeaderboardCell> myCell;
    platform::Handle<platform::ui::RectTransform> parent;
    platform::Handle<platform::Object> noConnection;
    platform::Handle<StarParty> starParty;
    platform::Handle<platform::Object> editButton;
    platform::Handle<platform::ui::Image> bg;
    platform::Color blueBG{0.08f, 0.16f, 0.36f, 0.92f};
    platform::Color redBG{0.36f, 0.08f, 0.08f, 0.92f};

    // Run state.
    std::vector<platform::Handle<LeaderboardCell>> list;
    int steps = 0;
    int fromScore = 0;
    int toScore = 0;
    int fromRank = 0;
    int toRank = 0;
    platform::RoutineHandle showCR;
    bool troopsLeader = true;

    using ALeaderBoard::Show;
    void Show(int fromScore, int toScore, platform::ui::RectTransform* coinsIcon,
              platform::ui::RectTransform* guysIcon) override;
    void Hide() override;

    // min(max(ln(steps + 1), (ln(max(gain, 0) + 1) − 1) × 0.7), 9) seconds, single precision.
    static float ClimbDuration(int steps, int fromScore, int toScore);
    // The cubic ease-in-out between two whole numbers, rounded halves to even.
    static int Eased(int from, int to, float elapsed, float duration);

    // What the panel shows: the list, or the noConnection panel in its place.
    bool NoConnectionShown() const;
    bool Climbing() const;
    // Haptic ticks and star bursts played by this panel since it was made.
    int HapticTicks() const { return m_HapticTicks; }
    int StarBursts() const { return m_StarBursts; }
    platform::tween::Animator* CellAnimator() const { return m_CellAnim.Get(); }
    platform::tween::Animator* EditButtonAnimator() const { return m_EditAnim.Get(); }

    void Awake() override;
    void Start() override;

private:
    void ShowNoConnection();
    void ClearCells();
    void StopClimb();
    void StartIconFlights(platform::ui::RectTransform* coinsIcon);
    void Tick();
    platform::Routine Climb();
    platform::Routine PickUps(platform::Handle<platform::ui::RectTransform> coinsIcon);
    platform::Routine GuysBlast();

    platform::Handle<platform::ui::RectTransform> _guysIconTransform;
    platform::Handle<platform::tween::Animator> m_CellAnim;
    platform::Handle<platform::tween::Animator> m_EditAnim;
    int m_HapticTicks = 0;
    int m_StarBursts = 0;
};

} // namespace Original
