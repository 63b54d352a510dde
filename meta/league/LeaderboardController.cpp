/*
 * Builds a leaderboard around the player's row and animates the player's climb to a better rank.
 * Show clears the old rows, fills new ones, works out two scroll positions, one for the old rank
 * and one for the new, and starts the sequence that PlayClimb extends. The player's row is a
 * separate item, and a spacer keeps its place in the list. LandPassedOpponents finishes the climb
 * by renumbering and shifting the rows that Show collected in passedOpponents, so that list must
 * survive from one to the other.
 */
#include "meta/league/LeaderboardController.h"

#include "meta/league/LeaderboardItemController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "shell/monetization/VornSDK.h"

#include <algorithm>
#include <cmath>

namespace Qor::Leaderboard {

namespace {
platform::tween::TweenEngine& Tweens() {
    return platform::tween::TweenEngine::Get();
}
// A screen made on demand is filled before its first layout: its fixed rectangles read from
// their size deltas until then.
float Height(const platform::ui::RectTransform& rect) {
    return rect.Size().y > 0 ? rect.Size().y : rect.SizeDelta().y;
}
} // namespace

// Climbing lowers the number and stops at first place: rank 5 with an increase of 3 gives 2, and
// rank 3 with an increase of 10 gives 1. A rank of 1 or less is returned unchanged.
int LeaderboardController::NewRank(int oldRank, int rankIncrease) {
    return oldRank <= 1 ? oldRank : std::max(1, oldRank - rankIncrease);
}

float LeaderboardController::RowHeight() const {
    if (LeaderboardItemController* item = playerItem.Get())
        if (platform::ui::RectTransform* rect = item->RectTransform()) return rect->SizeDelta().y;
    // Used when there is no player item, or it has no rectangle to measure.
    return m_MeasuredHeight;
}

float LeaderboardController::RowWidth() const {
    if (LeaderboardItemController* item = playerItem.Get())
        if (platform::ui::RectTransform* rect = item->RectTransform()) return rect->SizeDelta().x;
    return 0;
}

float LeaderboardController::Spacing() const {
    platform::ui::VerticalLayoutGroup* group = containerVerticalGroup.Get();
    return group ? group->Spacing() : 0;
}

int LeaderboardController::TotalItemInViewport() const {
    const float step = RowHeight() + Spacing();
    platform::ui::RectTransform* board = boardRect.Get();
    if (!board || step <= 0) return 0;
    // Counts whole rows only: a board 900 high with rows of 100 and spacing of 20 gives 900 / 120
    // = 7.5, so 7.
    return static_cast<int>(Height(*board) / step);
}

LeaderboardItemController* LeaderboardController::MakeRow(platform::Object& parent) {
    // InstantiateFunc, when set, replaces the template entirely. Otherwise a template without the
    // row component is logged and yields null, and Show skips that entry.
    if (InstantiateFunc) return InstantiateFunc(parent);
    platform::Object* row =
        GetEngine().Service<platform::resources::Resources>().Instantiate(ItemTemplate, &parent);
    LeaderboardItemController* item = row ? row->GetComponent<LeaderboardItemController>() : nullptr;
    if (!item)
        platform::log::Errorf("LeaderboardController: the row template '{}' is no leaderboard row",
                              ItemTemplate);
    return item;
}

void LeaderboardController::Interrupt() {
    sequence.Kill(false);
    sequence = {};
}

void LeaderboardController::OnDestroy() {
    // The sequence's callbacks capture this controller, so it must be stopped before the
    // controller goes away.
    Interrupt();
}

void LeaderboardController::Show(std::span<const LeaderboardEntry> entries, int rankIncrease,
                                 int scoreIncrease) {
    // The previous sequence has to stop first, because it still moves the container and the
    // player's row that are about to be reset.
    Interrupt();
    m_IsComplete = false;
    m_Rows.clear();
    // Destroys happen at the end of the frame: the old rows leave the layout at once.
    if (platform::Object* parent = container.Get())
        for (size_t i = 0; i < parent->ChildCount(); ++i)
            if (platform::Object* child = parent->Child(i); child && !child->IsDestroyed()) {
                child->SetActive(false);
                GetEngine().Destroy(child);
            }

    auto player =
        std::find_if(entries.begin(), entries.end(), [](const LeaderboardEntry& e) { return e.IsPlayer; });
    // The whole layout is measured from the player's rank, so without a player entry nothing is
    // built. The old rows are already gone by then and m_IsComplete stays false.
    if (player == entries.end()) {
        platform::log::Error("LeaderboardController.Show: the rows hold no player row");
        return;
    }
    const int oldRank = player->Rank;
    const int newRank = NewRank(oldRank, rankIncrease);
    const int oldScore = player->Score;
    const int newScore = oldScore + scoreIncrease;

    LeaderboardItemController* own = playerItem.Get();
    // The row starts with the old rank and score, since the climb counts up from them. The scale
    // is reset in case an interrupted sequence left it enlarged or shrunk.
    if (own) {
        own->SetPlayerName(kPlayerName);
        own->SetRank(oldRank);
        own->SetScore(oldScore);
        own->SetIcon(player->Icon);
        own->GetObject().GetTransform().SetLocalScale({1, 1, 1});
    }

    const float h = RowHeight();
    const float s = Spacing();
    const float boardHeight = boardRect ? Height(*boardRect.Get()) : 0;
    const float boardY = boardRect ? boardRect->AnchoredPosition().y : 0;
    const int viewport = TotalItemInViewport();
    // LandPassedOpponents turns the layout group off at the end of a climb, so it must be on again
    // for the new rows to be arranged.
    if (platform::ui::VerticalLayoutGroup* group = containerVerticalGroup.Get()) group->SetEnabled(true);
    passedOpponents.clear();
    sequence = Tweens().CreateSequence().SetDelay(startDelay).SetLink(&GetObject());
    // Both offsets begin at the first row's position and grow by one row step per opponent ranked
    // above the player. With h 100, s 20, a board of 900 at y 0, old rank 5 and new rank 2, the
    // base is 60 - 450 = -390; four opponents above make start 90, and one above makes target
    // -270.
    float start = (h + s) / 2 - boardHeight / 2 - boardY;
    float target = start;
    int popped = 0;

    platform::Object* parent = container.Get();
    for (const LeaderboardEntry& entry : entries) {
        platform::Object* scaled = nullptr;
        // Compares addresses, not the flag, so a second entry marked as the player would become an
        // ordinary row.
        if (&entry == &*player) {
            if (parent) {
                // The spacer has the size of a row, so the layout keeps the player's slot open at
                // the old rank while the real row is drawn separately.
                platform::Object* spacer = GetEngine().CreateObject(std::string(kSpacerName), parent);
                auto* rect = spacer->AddComponent<platform::ui::RectTransform>();
                rect->SetSizeDelta({RowWidth(), h});
                auto* element = spacer->AddComponent<platform::ui::LayoutElement>();
                element->SetPreferredHeight(h);
                element->SetMinHeight(h);
                m_Rows.emplace_back(spacer);
            }
            scaled = own ? &own->GetObject() : nullptr;
        } else {
            LeaderboardItemController* row = parent ? MakeRow(*parent) : nullptr;
            // A row that could not be made adds nothing to the offsets, which count only rows that
            // are really in the list.
            if (!row) continue;
            m_Rows.emplace_back(&row->GetObject());
            row->SetRank(entry.Rank);
            // The entry's own name is the last choice, after the name source and then the SDK.
            row->SetPlayerName(NameSource            ? NameSource()
                               : VornSDK::instance() ? VornSDK::instance()->GetName()
                                                     : entry.Name);
            row->SetScoreVisible(true);
            row->SetScore(entry.Score);
            row->SetIcon(entry.Icon);
            // The entries should come in rank order: the layout follows the order of creation, and
            // the later renumbering follows the order of passedOpponents.
            if (entry.Rank < oldRank) start += h + s;
            if (entry.Rank < newRank)
                target += h + s;
            else
                passedOpponents.emplace_back(row);
            scaled = &row->GetObject();
        }
        // Rows far above the player keep their full scale and do not use up a turn in the stagger.
        // With old rank 5 and 7 rows in view, 7 / 2 is 3, so ranks from 2 on pop in, each one
        // delay after the last.
        if (introAnimEnabled && scaled && entry.Rank >= 1 && entry.Rank >= oldRank - viewport / 2) {
            scaled->GetTransform().SetLocalScale({0, 0, 0});
            sequence.Insert(delayBetweenOpponentFade * static_cast<float>(popped++),
                            Tweens().Scale(*scaled, 1.0f, opponentFadeDuration).SetEase(easeOpponentsFadeIn));
        }
    }

    // Taking off half the spacing leaves half a row height from the first term; in the example
    // above, the container starts at 90 - 10 = 80.
    if (platform::ui::RectTransform* rect = containerRectTransform.Get())
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, start - s / 2});
    // Without a gain in rank the list just stands at the old position, and an increase in score
    // alone is not animated.
    if (rankIncrease != 0) PlayClimb(target, oldRank, newRank, oldScore, newScore);
}

// Plays the climb in appended steps: the player's row grows, the list scrolls to the new rank,
// then the row swells and lands. The rank and score counters are inserted at a fixed time so that
// they run alongside the scroll.
void LeaderboardController::PlayClimb(float target, int oldRank, int newRank, int oldScore, int newScore) {
    LeaderboardItemController* own = playerItem.Get();
    const float s = Spacing();
    // A player already in first place, or a missing player item, has nothing to climb, so only a
    // pause is added before completion.
    if (oldRank > 1 && own) {
        platform::Object& ownObject = own->GetObject();
        const float T = startDelay + focusTime + delayBeforeScore;
        sequence.Append(Tweens().Scale(ownObject, 1.1f, focusTime));
        if (platform::ui::RectTransform* rect = containerRectTransform.Get()) {
            sequence.Append(Tweens()
                                .ToLinked(
                                    *rect, [rect] { return rect->AnchoredPosition().y; },
                                    [rect](float y) {
                                        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
                                    },
                                    target - s / 2, scrollingTime)
                                .SetEase(platform::tween::Ease::InOutQuad)
                                .OnComplete([this, newRank] { LandPassedOpponents(newRank); }));
        } else {
            // With no container to scroll, an equal pause and the same callback keep the later
            // steps at their usual times.
            sequence.AppendInterval(scrollingTime);
            sequence.AppendCallback([this, newRank] { LandPassedOpponents(newRank); });
        }
        m_RankValue = static_cast<float>(oldRank);
        sequence.Insert(T, Tweens()
                               .To(
                                   this, [this] { return m_RankValue; },
                                   [this](float v) {
                                       m_RankValue = v;
                                       // The cast drops the fraction, so on the way from 5 to 2 a
                                       // value of 4.7 already shows as 4.
                                       if (LeaderboardItemController* item = playerItem.Get())
                                           item->SetRank(static_cast<int>(v));
                                   },
                                   static_cast<float>(newRank), scrollingTime)
                               .SetEase(platform::tween::Ease::InOutQuad));
        // Raised when the counters start to run, not when the new rank is reached.
        sequence.InsertCallback(T, [this] { OnNewRank.Raise(); });
        m_ScoreValue = static_cast<float>(oldScore);
        sequence.Insert(T, Tweens()
                               .To(
                                   this, [this] { return m_ScoreValue; },
                                   [this](float v) {
                                       m_ScoreValue = v;
                                       if (LeaderboardItemController* item = playerItem.Get())
                                           item->SetScore(static_cast<int>(v));
                                   },
                                   static_cast<float>(newScore), scoreTime)
                               .SetEase(platform::tween::Ease::Linear));
        sequence.Append(Tweens()
                            .Scale(ownObject, playerAnticipationScale, playerAnticipationDuration)
                            .SetEase(playerAnticipationEase));
        sequence.Append(Tweens().Scale(ownObject, 1.0f, playerLandDuration).SetEase(playerLandEase));
        // This time is added up by hand from the steps before it, so a change to the appended
        // steps must be carried over here or the landing events drift from the movement.
        sequence.InsertCallback(startDelay + focusTime + scrollingTime + playerAnticipationDuration +
                                    playerLandDelayBeforeEvent,
                                [this] {
                                    onPlayerLand.Raise();
                                    OnNewRankAnimationComplete.Raise();
                                });
    } else {
        sequence.AppendInterval(delayWhenLeader);
    }
    sequence.AppendInterval(delayBeforeComplete);
    // Placed last and shared by both branches, so completion is also reported for a leader who did
    // not move.
    sequence.AppendCallback([this] { m_IsComplete = true; });
}

void LeaderboardController::LandPassedOpponents(int newRank) {
    // Sets the exact rank once the scroll is over, whatever fraction the counter last showed.
    if (LeaderboardItemController* own = playerItem.Get()) own->SetRank(newRank);
    // An active layout group would put the rows back in their slots and work against the tweens
    // below.
    if (platform::ui::VerticalLayoutGroup* group = containerVerticalGroup.Get()) group->SetEnabled(false);
    const float step = RowHeight() + Spacing();
    int rank = newRank;
    for (platform::Handle<LeaderboardItemController>& handle : passedOpponents) {
        LeaderboardItemController* row = handle.Get();
        if (!row) continue;
        // Numbers run on from the player's: with new rank 2, the rows become 3, 4, 5 and so on in
        // list order. A row that no longer exists is skipped without using up a number.
        row->SetRank(++rank);
        if (platform::ui::RectTransform* rect = row->RectTransform()) {
            // A smaller y is further down, so each row moves down by one step to open the slot the
            // player lands in.
            const float y = rect->AnchoredPosition().y - step;
            Tweens()
                .ToLinked(
                    *rect, [rect] { return rect->AnchoredPosition().y; },
                    [rect](float v) {
                        rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
                    },
                    y, 0.2f)
                .SetEase(platform::tween::Ease::Linear);
        }
    }
    passedOpponents.clear();
}

} // namespace Qor::Leaderboard
