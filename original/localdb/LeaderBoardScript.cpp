/*
 * Shows the leaderboard and animates the player's climb from the old rank to the new one. Show
 * stores the scores, clears the previous run, asks LocalDB for a window of rows, creates the cells
 * and starts Climb, which scrolls the rows while the player's own cell counts up. Missing
 * connectivity, a missing database and an empty window all end in the same no-connection display.
 * Icon flights and troop icons run as separate named routines beside the climb, and Hide stops
 * them together with it. Waits and animation steps use unscaled time, so they go on while game
 * time is slowed or paused.
 */
#include "original/localdb/LeaderBoardScript.h"

#include "framework/util/QvLerp.h"
#include "level/hud/GemUIAnimator.h"
#include "level/hud/HudServices.h"
#include "level/props/HapticManager.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunLevel.h"
#include "original/localdb/LeaderboardCell.h"
#include "original/localdb/LocalDB.h"
#include "original/localdb/MyExtensions.h"
#include "original/localdb/NetworkReachability.h"
#include "original/views/StarParty.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Original {

namespace {

// The side routines are started and stopped by these names, so both uses have to share the
// constant.
constexpr std::string_view kPickUpsRoutine = "PickUps";
constexpr std::string_view kGuysBlastRoutine = "GuysBlast";
constexpr float kBounceSeconds = 0.4f;
constexpr float kBounceScale = 0.12f;
constexpr float kAlertSeconds = 0.8f;
constexpr float kAlertScale = 0.18f;

// Gives null when the cell, its label or the rectangle is missing.
platform::ui::RectTransform* ScoreRect(LeaderboardCell* cell) {
    platform::ui::Text* score = cell ? cell->scoreLabel.Get() : nullptr;
    return score ? score->GetComponent<platform::ui::RectTransform>() : nullptr;
}

platform::Vec2 ScreenPoint(const platform::ui::RectTransform& rect) {
    return rect.LocalToScreen().Apply({0, 0});
}

// An animator of unscaled time whose states pose the object's scale: "Idle" rests, "Bounce" swells
// once, "Alert" pulses until another state plays.
platform::tween::Animator* MakeAnimator(platform::Object& object) {
    auto* animator = object.GetComponent<platform::tween::Animator>();
    // An animator already on the object is returned as it is, with its own states and update mode.
    if (animator) return animator;
    animator = object.AddComponent<platform::tween::Animator>();
    animator->SetUpdateMode(platform::tween::Animator::UpdateMode::UnscaledTime);
    platform::Transform& transform = object.GetTransform();
    auto pose = [&transform](float grow) { transform.SetLocalScale({1 + grow, 1 + grow, 1}); };
    animator->AddState("Idle", 1, true);
    animator->OnSample("Idle", [pose](float) { pose(0); });
    animator->AddState("Bounce", kBounceSeconds, false);
    // Half a sine wave: at t = 0.5 the scale peaks at 1.12, and from t = 1 on it is exactly 1
    // again.
    animator->OnSample("Bounce", [pose](float t) {
        pose(t < 1 ? kBounceScale * std::sin(std::numbers::pi_v<float> * t) : 0);
    });
    animator->AddState("Alert", kAlertSeconds, true);
    animator->OnSample("Alert", [pose](float t) {
        // Taking the fractional part repeats the swell for each whole unit of t, peaking at a
        // scale of 1.18.
        pose(kAlertScale * std::abs(std::sin(std::numbers::pi_v<float> * (t - std::floor(t)))));
    });
    return animator;
}

bool IsPlayerUnnamed() {
    return platform::storage::PlayerPrefs::GetString(QvPlayerDataKeys::username).empty();
}

int LivingUnits() {
    const Level::IRunLevel* level = Level::IRunLevel::Get();
    return level ? static_cast<int>(level->GoodGuys().size()) : 0;
}

} // namespace

// The longer of two logarithmic times wins, up to the maximum. For 20 steps and a gain of 1000 the
// ranks give about 3.0 seconds and the score about 4.1, so the score decides unless the cap is
// lower. Without steps or gain the result is 0. The gain is computed in long long, so subtracting
// two ints cannot overflow, and a falling score counts as no gain.
float LeaderBoardScript::ClimbDuration(int climbSteps, int from, int to) {
    const float byRanks = std::log(static_cast<float>(climbSteps) + 1.0f);
    const float gain = static_cast<float>(std::max(static_cast<long long>(to) - from, 0LL));
    const float byScore = (std::log(gain + 1.0f) - 1.0f) * 0.7f;
    return std::min(std::max(byRanks, byScore), kMaxClimbSeconds);
}

// A float holds every whole number exactly only up to 16777216, so larger scores can be slightly
// off while they move. Climb therefore writes the exact target at the end.
int LeaderBoardScript::Eased(int from, int to, float elapsed, float duration) {
    const float value =
        QvLerp::EaseInOutCubic(static_cast<float>(from), static_cast<float>(to), elapsed, duration);
    return static_cast<int>(std::nearbyint(value));
}

// The animators are created before Hide, which already uses the edit button's one.
void LeaderBoardScript::Awake() {
    ViewScript::Awake();
    if (LeaderboardCell* own = myCell.Get()) m_CellAnim = MakeAnimator(own->GetObject());
    if (platform::Object* edit = editButton.Get()) m_EditAnim = MakeAnimator(*edit);
    Hide();
}

void LeaderBoardScript::Start() {
    // A player without a cohort falls on the troops side, as the empty string differs from the
    // counter cohort.
    troopsLeader = Level::Hud::HudServices::Cohort().value_or("") != QvCohorts::Counter188;
    SetShown(titlesTroops, troopsLeader);
    SetShown(titles, !troopsLeader);
}

bool LeaderBoardScript::NoConnectionShown() const {
    return active() && Shown(noConnection);
}

bool LeaderBoardScript::Climbing() const {
    // The handle is kept after a climb ends by itself, so a set handle alone does not prove that
    // the climb is running.
    return static_cast<bool>(showCR) && GetEngine().Routines().IsRunning(showCR);
}

void LeaderBoardScript::ClearCells() {
    for (platform::Handle<LeaderboardCell>& cell : list)
        if (LeaderboardCell* c = cell.Get()) {
            // Deactivating first hides the row even if its destruction takes effect later.
            c->GetObject().SetActive(false);
            GetEngine().Destroy(&c->GetObject());
        }
    list.clear();
}

void LeaderBoardScript::Hide() {
    // Ends an endless "Alert" pulse while the button is still active, which is why this comes
    // before the view is hidden.
    if (platform::tween::Animator* edit = m_EditAnim.Get(); edit && edit->GetObject().ActiveInHierarchy())
        edit->Play("Idle");
    ClearCells();
    ViewScript::Hide();
    StopClimb();
}

// Stopping the climb does not cover the routines it or Show started by name, so they are stopped
// as well. Calling this with nothing running is expected: Show does so before each new climb.
void LeaderBoardScript::StopClimb() {
    if (showCR) StopRoutine(showCR);
    showCR = {};
    StopRoutine(kPickUpsRoutine);
    StopRoutine(kGuysBlastRoutine);
}

void LeaderBoardScript::ShowNoConnection() {
    SetShown(noConnection, true);
    if (LeaderboardCell* own = myCell.Get()) own->GetObject().SetActive(false);
}

void LeaderBoardScript::Show(int from, int to, platform::ui::RectTransform* coinsIcon,
                             platform::ui::RectTransform* guysIcon) {
    fromScore = from;
    toScore = to;
    _guysIconTransform = guysIcon;
    ViewScript::Show();
    if (platform::ui::Image* background = bg.Get())
        background->SetColor(QvGameManager::isSurvival ? redBG : blueBG);
    // Rows and routines of an earlier Show go before any early return below, so an old climb
    // cannot keep running behind the no-connection display.
    ClearCells();
    StopClimb();

    if (!NetworkReachability::IsReachable()) {
        ShowNoConnection();
        return;
    }
    SetShown(noConnection, false);
    LeaderboardCell* own = myCell.Get();
    if (own) own->GetObject().SetActive(true);
    // Under an inactive parent neither rows nor routines are made; the scores stay stored.
    if (!GetObject().ActiveInHierarchy()) return;

    LocalDB* db = LocalDB::instance();
    if (!db) platform::log::Error("LeaderBoardScript: there is no LocalDB in the scene");
    const Db::LeaderboardData data = !db                         ? Db::LeaderboardData{}
                                     : QvGameManager::isSurvival ? db->GetSurvivalLeaderboard(from, to)
                                                                 : db->GetLeaderboard(from, to);
    if (data.playerList.empty()) {
        ShowNoConnection();
        return;
    }
    // Rows below any old score are the seed's promise; a window without them climbs from its ends.
    const int last = static_cast<int>(data.playerList.size()) - 1;
    // Clamping keeps the lookup inside the list: with 11 rows an index of 13 reads row 10. The
    // ranks come from the rows' places, so they already contain any extra places.
    fromRank = data.playerList[static_cast<size_t>(std::clamp(data.fromIndex, 0, last))].place;
    toRank = data.playerList[static_cast<size_t>(std::clamp(data.toIndex, 0, last))].place;
    // Both places carry the same extra, so it cancels out and the difference is the number of rows
    // to scroll.
    steps = fromRank - toRank;

    if (own) {
        own->set_ranking(fromRank);
        if (platform::ui::Text* score = own->scoreLabel.Get()) score->SetText(MyExtensions::ToScore(from));
        if (platform::ui::Text* name = own->nameLabel.Get()) name->SetText(QvPlayerData::username());
        own->SetupColors();
    }
    // The previous climb left the rows at its end offset, so the new one starts again from zero.
    if (platform::ui::RectTransform* rows = parent.Get()) rows->SetAnchoredPosition({0, 0});

    auto& resources = GetEngine().Service<platform::resources::Resources>();
    const int n = static_cast<int>(data.playerList.size());
    list.reserve(data.playerList.size());
    for (int i = 0; i < n; ++i) {
        // Without a parent rectangle the rows go into the view's container.
        platform::Object* object =
            resources.Instantiate(cellTemplate, parent.Get() ? &parent.Get()->GetObject() : &Container());
        LeaderboardCell* cell = object ? object->GetComponent<LeaderboardCell>() : nullptr;
        if (!cell) {
            platform::log::Errorf("LeaderBoardScript: the template '{}' is no leaderboard row", cellTemplate);
            if (object) GetEngine().Destroy(object);
            // Another attempt would use the same template, so creation stops; the climb still
            // starts with the rows made so far.
            break;
        }
        // The first argument counts down: of 12 rows the first gets 12 and the last gets 1.
        cell->Init(n - i, data.playerList[static_cast<size_t>(i)], *this);
        list.emplace_back(cell);
    }
    // The flights are set up before the climb starts, because the climb's Blast relies on these
    // properties.
    StartIconFlights(coinsIcon);
    showCR = StartRoutine(Climb());
}

// With the troops titles the coins are picked up one by one and no target is given; otherwise they
// are aimed at the score label, and Climb sends them as one blast.
void LeaderBoardScript::StartIconFlights(platform::ui::RectTransform* coinsIcon) {
    Level::Hud::GemUIAnimator* icons = Level::Hud::GemUIAnimator::instance();
    if (!icons) return;
    if (troopsLeader) {
        icons->SetupBlastProperties(coinsIcon, nullptr, false, false);
        StartRoutine(kPickUpsRoutine, PickUps(coinsIcon));
    } else {
        icons->SetupBlastProperties(coinsIcon, ScoreRect(myCell.Get()), true, false);
    }
}

// Takes a handle because the icon may disappear between frames; the count then continues without
// flights. With no earned coins the loop does not run.
platform::Routine LeaderBoardScript::PickUps(platform::Handle<platform::ui::RectTransform> coinsIcon) {
    const int target = std::min(QvPlayerData::earnedCoins, kMaxPickUps);
    int shown = 0;
    float elapsed = 0;
    while (shown < target) {
        co_await platform::WaitForNextFrame{};
        elapsed += GetEngine().GetTime().UnscaledDeltaTime();
        // The number due follows elapsed time, not frames: with a target of 10, half of
        // kPickUpSeconds makes 5 due. After a slow frame the inner loop catches up with several
        // icons at once.
        const int now =
            std::min(target, static_cast<int>(static_cast<float>(target) * elapsed / kPickUpSeconds));
        for (; shown < now; ++shown) {
            Level::Hud::GemUIAnimator* icons = Level::Hud::GemUIAnimator::instance();
            const platform::ui::RectTransform* from = coinsIcon.Get();
            if (icons && from && shown + 1 != kMaxPickUps) icons->PickUp(ScreenPoint(*from));
        }
    }
}

platform::Routine LeaderBoardScript::GuysBlast() {
    co_await platform::WaitForSecondsRealtime{kGuysBlastAfter};
    Level::Hud::GemUIAnimator* icons = Level::Hud::GemUIAnimator::instance();
    // The view may have been closed during the wait, so its state is read again before anything
    // flies.
    if (!icons || !active()) co_return;
    // Replaces the coin setup made in StartIconFlights, so the blast leaves from the troops icon
    // and lands on the score label.
    icons->SetupBlastProperties(_guysIconTransform.Get(), ScoreRect(myCell.Get()), true, true);
    icons->Blast(std::min(LivingUnits(), kMaxBlastIcons));
}

void LeaderBoardScript::Tick() {
    // Counts the tick even when there is no haptics manager.
    ++m_HapticTicks;
    if (HapticManager* haptics = HapticManager::Instance())
        haptics->Vibrate(HapticManager::Preset::HeavyImpact);
}

// Waits, launches the icons, runs the eased loop, settles on exact values and then celebrates. A
// duration of 0 skips the loop, yet the settling and the bounce still happen.
platform::Routine LeaderBoardScript::Climb() {
    const float duration = ClimbDuration(steps, fromScore, toScore);
    platform::log::Info("dur:" + std::to_string(duration));
    const platform::Vec2 start{0, 0};
    // One row height for each rank gained: 40 steps move the rows by 40 heights in negative y.
    const platform::Vec2 end{0, -LeaderboardCell::kRowHeight * static_cast<float>(steps)};
    co_await platform::WaitForSecondsRealtime{kStartWait};

    if (troopsLeader) {
        StartRoutine(kGuysBlastRoutine, GuysBlast());
    } else if (Level::Hud::GemUIAnimator* icons = Level::Hud::GemUIAnimator::instance()) {
        icons->Blast(std::min(QvPlayerData::earnedCoins, kMaxBlastIcons));
    }
    LeaderboardCell* own = myCell.Get();
    int lastRank = fromRank;
    float elapsed = 0;
    while (elapsed < duration) {
        if (platform::ui::RectTransform* rows = parent.Get())
            rows->SetAnchoredPosition({0, QvLerp::EaseInOutCubic(start.y, end.y, elapsed, duration)});
        // The rows are placed before this wait and the labels after it, with the time of the new
        // frame added in between.
        co_await platform::WaitForEndOfFrame{};
        elapsed += GetEngine().GetTime().UnscaledDeltaTime();
        if (own && own->scoreLabel.Get())
            own->scoreLabel.Get()->SetText(
                MyExtensions::ToScore(Eased(fromScore, toScore, elapsed, duration)));
        const int rank = Eased(fromRank, toRank, elapsed, duration);
        if (own) own->set_ranking(rank);
        // One tick for each frame in which the rank changes, not for each rank: going from 100 to
        // 97 within a frame vibrates once.
        if (rank != lastRank) {
            Tick();
            lastRank = rank;
        }
    }
    if (platform::ui::RectTransform* rows = parent.Get()) rows->SetAnchoredPosition(end);
    // The eased curve runs slightly past its end on the last frame: the labels settle on the
    // real new score and rank.
    if (own) {
        own->set_ranking(toRank);
        if (platform::ui::Text* score = own->scoreLabel.Get()) score->SetText(MyExtensions::ToScore(toScore));
    }
    if (platform::tween::Animator* bounce = m_CellAnim.Get()) bounce->Play("Bounce");
    // A higher score that passes nobody gets the bounce but no stars.
    if (fromRank != toRank) {
        if (StarParty* burst = starParty.Get()) burst->Show();
        ++m_StarBursts;
    }
    co_await platform::WaitForSecondsRealtime{kEndWait};
    Tick();
    // The alert draws attention to the edit button for a player without a stored name, once past
    // the level limit. It repeats until Hide plays "Idle".
    if (IsPlayerUnnamed() && QvPlayerData::levelIndex() > kAlertAfterLevel)
        if (platform::tween::Animator* edit = m_EditAnim.Get()) edit->Play("Alert");
}

} // namespace Original
