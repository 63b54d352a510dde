/*
 * Deals a shuffled list of rewards to the chests as they open and runs the panel around them. Show
 * fills the list and wakes the view, each CollectReward takes the front entry, grants it and tells
 * the view, and Hide closes the panel and asks the game flow for the main menu. In between,
 * ShowButtons offers a refill, whose video answer comes back through ONComplete. Self-play drives
 * the same entry points from a timer in Update.
 */
#include "original/chestroom/ChestRoomAdapter.h"

#include "framework/util/Randomizers.h"
#include "original/chestroom/ChestRoomKeysManager.h"
#include "original/chestroom/ChestRoomView.h"
#include "original/chestroom/ChestRoomWidgets.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"
#include "shell/player/TransactionInfo.h"

#include <string>

namespace Original {

namespace {
// Returns the listener's token, or 0 when the part is unset or has no button; Unlisten takes 0 to
// mean there is nothing to remove.
int Listen(const platform::Handle<platform::Object>& part, std::function<void()> onClick) {
    const platform::Object* o = part.Get();
    platform::ui::Button* button = o ? o->GetComponent<platform::ui::Button>() : nullptr;
    return button ? button->OnClick().AddListener(std::move(onClick)) : 0;
}
void Unlisten(const platform::Handle<platform::Object>& part, int token) {
    const platform::Object* o = part.Get();
    // The condition groups as (o && token), so a part that is already gone and a listener that was
    // not added both end in null here.
    if (platform::ui::Button* button = o && token ? o->GetComponent<platform::ui::Button>() : nullptr)
        button->OnClick().RemoveListener(token);
}
bool IsShown(const platform::Handle<platform::Object>& part) {
    const platform::Object* o = part.Get();
    return o && o->ActiveSelf();
}
} // namespace

// With both below their caps the two levels climb in turn, defense first: 4 and 4 gives Defense,
// then attack 4 against defense 5 gives Attack, then 5 and 5 gives Defense again. Once defense is
// at its cap, attack may still catch up with it, but at equal levels the answer is None.
ChestRoomAdapter::UpgradeEnum ChestRoomAdapter::GetNextUpgradeToUnlock() {
    const int attack = QvPlayerData::attack();
    const int defense = QvPlayerData::defense();
    if (attack < QvGameGlobals::upgradeMaxAttack && attack < defense) return UpgradeEnum::Attack;
    if (defense < QvGameGlobals::upgradeMaxDefense) return UpgradeEnum::Defense;
    return UpgradeEnum::None;
}

std::string ChestRoomAdapter::Describe(const RewardInfo& reward) {
    switch (reward.UpgradeKind) {
    case UpgradeEnum::Attack:
        return "Attack +1";
    case UpgradeEnum::Defense:
        return "Defense +1";
    case UpgradeEnum::Guys:
        return "+1 soldier";
    case UpgradeEnum::None:
        break;
    }
    return "+" + std::to_string(reward.Amount) + " gems";
}

ChestRoomAdapter::RewardInfo ChestRoomAdapter::MakeBestReward() const {
    switch (GetNextUpgradeToUnlock()) {
    case UpgradeEnum::Attack:
        return RewardInfo{attackUpgradeIcon, 1, UpgradeEnum::Attack};
    case UpgradeEnum::Defense:
        return RewardInfo{defenseUpgradeIcon, 1, UpgradeEnum::Defense};
    // GetNextUpgradeToUnlock does not return Guys; it is listed so that the switch covers the
    // whole enum, and shares the default reward with None.
    case UpgradeEnum::Guys:
    case UpgradeEnum::None:
        break;
    }
    return defaultBestReward;
}

// Goes by the active flag and not by alpha, so the room counts as shown from the first frame of
// its fade.
bool ChestRoomAdapter::Shown() const {
    const platform::ui::CanvasGroup* group = canvasGroup.Get();
    return group && group->GetObject().ActiveSelf();
}

void ChestRoomAdapter::Awake() {
    // A second adapter leaves before it touches the view or the buttons. Its tokens stay 0, so its
    // OnDestroy removes no listeners, and the instance check there keeps the first adapter
    // registered.
    if (s_instance && s_instance.Get() != this) {
        GetEngine().Destroy(&GetObject());
        return;
    }
    s_instance = this;
    if (ChestRoomView* view = chestRoomView.Get()) view->SetAdapter(this);
    m_RvToken = Listen(rvButton, [this] { OnRVClicked(); });
    m_NoThanksToken = Listen(noThanksButton, [this] { OnNoThanksClicked(); });
    if (platform::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->GetObject().SetActive(false);
    }
}

void ChestRoomAdapter::OnDestroy() {
    Unlisten(rvButton, m_RvToken);
    Unlisten(noThanksButton, m_NoThanksToken);
    if (_buttonTweens.IsActive()) _buttonTweens.Kill();
    if (m_Fade.IsActive()) m_Fade.Kill();
    if (s_instance.Get() == this) s_instance.Reset();
}

// The rewards and the key count are set before the view's OnOpen, so the view can already ask for
// BestReward and NextReward there. Eight default rewards, for example, make a list of nine.
void ChestRoomAdapter::Show() {
    ChestRoomView* view = chestRoomView.Get();
    if (view) view->keysUsed = 0;
    // Kept apart from the list because the shuffle hides its place there; BestReward still reports
    // it after its chest has been opened.
    _bestReward = MakeBestReward();
    _rewardsLeft = defaultRewards;
    _rewardsLeft.push_back(_bestReward);
    ListExtensions::Shuffle(_rewardsLeft);
    m_Awaiting = false;
    m_SelfPlayWait = kSelfPlayTapSeconds;

    if (platform::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->GetObject().SetActive(true);
        group->SetInteractable(true);
        group->SetAlpha(0);
        // A fade left from an earlier opening would go on writing the same alpha, so it is stopped
        // before the new one starts from 0.
        if (m_Fade.IsActive()) m_Fade.Kill();
        m_Fade = platform::tween::TweenEngine::Get()
                     .ToLinked(
                         *group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                         1.0f, kFadeSeconds)
                     .SetUpdate(true);
    }
    HideButtons();
    if (view) view->OnOpen();
    platform::log::Infof("Chest room: open, {} rewards, the best {}", _rewardsLeft.size(),
                         Describe(_bestReward));
}

// Rewards still in the list are not granted; the next Show replaces them. The change of state
// comes last, when the tweens are stopped and the view is disposed.
void ChestRoomAdapter::Hide() {
    if (_buttonTweens.IsActive()) _buttonTweens.Kill();
    if (m_Fade.IsActive()) m_Fade.Kill();
    if (platform::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->GetObject().SetActive(false);
    }
    if (ChestRoomView* view = chestRoomView.Get()) view->DisposeManaged();
    platform::log::Infof("Chest room: closed, {} rewards left unopened", _rewardsLeft.size());
    if (Game::Flow::GameFSM* fsm = m_Keys ? m_Keys->Fsm() : nullptr)
        fsm->ChangeState<Game::Flow::MainMenuState>();
    else
        platform::log::Warning("Chest room: no game flow to go back to the main menu");
}

// Points into the list itself, so the result holds only until CollectReward erases the front or
// Show deals a new list.
const ChestRoomAdapter::RewardInfo* ChestRoomAdapter::NextReward() const {
    return _rewardsLeft.empty() ? nullptr : &_rewardsLeft.front();
}

void ChestRoomAdapter::CollectReward(const TransactionInfo& info) {
    if (_rewardsLeft.empty()) {
        platform::log::Warning("Chest room: a chest opened with no reward left in it");
    } else {
        // A copy, since the erase below destroys the entry while its kind and amount are still
        // needed.
        const RewardInfo reward = _rewardsLeft.front();
        platform::log::Infof("Chest room: a chest holds {}", Describe(reward));
        _rewardsLeft.erase(_rewardsLeft.begin());
        switch (reward.UpgradeKind) {
        case UpgradeEnum::None:
            // Only gems use the amount and the transaction info. The upgrades go up by exactly one
            // whatever Amount says.
            QvPlayerData::AddGems(reward.Amount, info);
            break;
        case UpgradeEnum::Attack:
            QvPlayerData::set_attack(QvPlayerData::attack() + 1);
            break;
        case UpgradeEnum::Defense:
            QvPlayerData::set_defense(QvPlayerData::defense() + 1);
            break;
        case UpgradeEnum::Guys:
            QvPlayerData::set_addedGuys(QvPlayerData::addedGuys() + 1);
            break;
        }
    }
    // Reached with an empty list too, so the view hears of each opened chest even when there was
    // nothing to grant.
    if (ChestRoomView* view = chestRoomView.Get()) view->OnChestOpened();
}

void ChestRoomAdapter::SetButton(const platform::Handle<platform::Object>& button, bool shown) {
    if (platform::Object* o = button.Get()) o->SetActive(shown);
}

// Offers the refill at once and the way out kNoThanksDelaySeconds later. A repeated call hides the
// decline button again and restarts that wait.
void ChestRoomAdapter::ShowButtons() {
    SetButton(rvButton, true);
    SetButton(noThanksButton, false);
    if (_buttonTweens.IsActive()) _buttonTweens.Kill();
    _buttonTweens = platform::tween::TweenEngine::Get().DelayedCall(
        kNoThanksDelaySeconds, [this] { SetButton(noThanksButton, true); }, true);
}

void ChestRoomAdapter::HideButtons() {
    // The pending call has to go first, or it would bring the decline button back after the row
    // was hidden.
    if (_buttonTweens.IsActive()) _buttonTweens.Kill();
    SetButton(rvButton, false);
    SetButton(noThanksButton, false);
}

void ChestRoomAdapter::OnRVClicked() {
    // One video at a time: a second tap while one is on its way asks for nothing.
    if (m_Awaiting) return;
    HoplitRV* rv = _rv.Get();
    if (!rv) {
        platform::log::Warning("Chest room: no rewarded-video entry on the refill button");
        return;
    }
    // Set before the request, so that an answer given inside the call can clear it; set
    // afterwards, it would stay true and block later taps.
    m_Awaiting = true;
    rv->Request(
        [self = platform::Handle<ChestRoomAdapter>(this)](bool success) {
            // The handle comes back empty if the adapter was destroyed before the answer, and the
            // answer is then dropped.
            if (ChestRoomAdapter* adapter = self.Get()) adapter->ONComplete(success);
        },
        kPlacement);
}

void ChestRoomAdapter::OnNoThanksClicked() {
    Hide();
}

// A failed video leaves the buttons as they are, so the player can ask again or decline. Success
// hides them and hands the refill to the view.
void ChestRoomAdapter::ONComplete(bool success) {
    m_Awaiting = false;
    if (!success) return;
    HideButtons();
    if (ChestRoomView* view = chestRoomView.Get()) view->FillUpKeys(true);
}

void ChestRoomAdapter::Update() {
    if (!QvPlayerDataHost::Get().SelfPlaying() || !Shown()) return;
    m_SelfPlayWait -= GetEngine().GetTime().UnscaledDeltaTime();
    if (m_SelfPlayWait > 0) return;
    // Starts a full wait again instead of carrying the overshoot over, so a long frame causes one
    // tap and not a burst.
    m_SelfPlayWait = kSelfPlayTapSeconds;
    SelfPlay();
}

// Self-play opens the chests its keys open and declines the refill.
void ChestRoomAdapter::SelfPlay() {
    if (m_Awaiting) return; // the video's answer decides
    // Looked at before the chests, because closed ones may remain when the refill is on offer. The
    // button shows only after its delay, so until then this falls through to the next closed
    // chest.
    if (IsShown(noThanksButton)) {
        OnNoThanksClicked();
        return;
    }
    ChestRoomView* view = chestRoomView.Get();
    ChestGrid* grid = view ? view->chestArea.Get() : nullptr;
    if (RoomChest* chest = grid ? grid->FirstClosedChest() : nullptr) chest->Tapped();
}

} // namespace Original
