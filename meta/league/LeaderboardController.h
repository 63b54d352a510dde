#pragma once
// The animated leaderboard list. Show builds one row per opponent around the player's own row
// (drawn by playerItem, outside the list), centres the board on the player's old place and, when
// the player gained ranks, plays the climb: the row grows, the list scrolls to the new rank while
// rank and score count up, the overtaken rows slide down one place and are renumbered, and the
// row swells and lands. Everything runs on one tween sequence; Interrupt or a new Show kills it
// without its callbacks.
//
// The player's row always reads "你"; each opponent row gets a fresh nickname from the name
// source (the channel bridge's) whenever the list is built. Displayed ranks never go below 1.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "shell/boot/MetaServices.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Object;
}
namespace platform::ui {
class RectTransform;
class VerticalLayoutGroup;
} // namespace platform::ui

namespace Qor::Leaderboard {

class LeaderboardItemController;

class LeaderboardController final : public platform::Component {
public:
    static constexpr std::string_view kPlayerName = "你";
    static constexpr std::string_view kSpacerName = "EmptyEntry";

    Qor::Event<> OnNewRankAnimationComplete;
    Qor::Event<> OnNewRank;
    Qor::Event<> onPlayerLand;

    // The row template copied for each opponent.
    std::string ItemTemplate;
    platform::Handle<LeaderboardItemController> playerItem;
    platform::Handle<platform::ui::RectTransform> boardRect;
    platform::Handle<platform::Object> container;
    platform::Handle<platform::ui::VerticalLayoutGroup> containerVerticalGroup;
    platform::Handle<platform::ui::RectTransform> containerRectTransform;
    float startDelay = 0.5f;
    float focusTime = 0.2f;
    float scrollingTime = 4;
    float scoreTime = 4;
    float delayBeforeScore = 0.3f;
    float delayBeforeComplete = 1;
    float delayWhenLeader = 1;
    platform::tween::Ease easeOpponentsFadeIn = platform::tween::Ease::InOutBounce;
    float delayBetweenOpponentFade = 0.2f;
    float opponentFadeDuration = 0.2f;
    platform::tween::Ease playerAnticipationEase = platform::tween::Ease::OutCubic;
    float playerAnticipationScale = 1.5f;
    float playerAnticipationDuration = 0.8f;
    platform::tween::Ease playerLandEase = platform::tween::Ease::OutCubic;
    float playerLandDuration = 0.8f;
    float playerLandDelayBeforeEvent = 0.2f;
    bool introAnimEnabled = true;

    // Replaces copying ItemTemplate when set: makes a row under the given parent.
    std::function<LeaderboardItemController*(platform::Object& parent)> InstantiateFunc;
    // The nickname of each opponent row; the channel bridge's when unset.
    std::function<std::string()> NameSource;

    bool IsComplete() const { return m_IsComplete; }
    int TotalItemInViewport() const;

    // The rows must hold exactly one player row; without one nothing is built (logged).
    void Show(std::span<const LeaderboardEntry> entries, int rankIncrease, int scoreIncrease);
    void Interrupt();

    // The rank the climb ends on: no climb from the top, never above 1.
    static int NewRank(int oldRank, int rankIncrease);
    // The rows shown under the container (opponents, and the player's spacer).
    const std::vector<platform::Handle<platform::Object>>& Rows() const { return m_Rows; }

    void OnDestroy() override;

private:
    float RowHeight() const;
    float RowWidth() const;
    float Spacing() const;
    LeaderboardItemController* MakeRow(platform::Object& parent);
    void PlayClimb(float target, int oldRank, int newRank, int oldScore, int newScore);
    void LandPassedOpponents(int newRank);

    std::vector<platform::Handle<LeaderboardItemController>> passedOpponents;
    std::vector<platform::Handle<platform::Object>> m_Rows;
    platform::tween::Sequence sequence;
    bool m_IsComplete = false;
    float m_RankValue = 0;
    float m_ScoreValue = 0;
    float m_MeasuredHeight = 0;
};

} // namespace Qor::Leaderboard
