/*
 * Components that set the look of a tab from game state: locks compare the player's level with a
 * requirement, badge controllers show or hide a mark, one component switches the hero tab on or
 * off, and one plays feedback on a tap. Those that wait for Brindle's init event keep its token,
 * where 0 means nothing is pending. They clear it when the event fires and unsubscribe on
 * destruction, because the callbacks capture this.
 */
#include "meta/home/NavBarTabRules.h"

#include "level/run/QvGameManager.h"
#include "meta/home/NavBarButton.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/FlowSignals.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"

namespace Home {

void NavBarButtonLock::Awake() {
    _navBarButton = GetObject().GetComponent<NavBarButton>();
    OnAwake();
}

void NavBarButtonLock::Start() {
    OnStart();
}

void NavBarButtonLock::OnEnable() {
    // Checked at each enable, so a level gained while the bar was hidden is picked up.
    RefreshLock();
}

void NavBarButtonLock::OnDestroy() {
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
    m_InitToken = 0;
}

void NavBarButtonLock::RefreshLock() {
    if (!_navBarButton) return;
    const int req = GetLevelRequirement();
    // The requirement itself is enough: with req 4, index 3 is locked and index 4 is open.
    _navBarButton->SetLocked(QvPlayerData::levelIndex() < req, req);
}

void NavBarButtonLock::RefreshWhenSdkReady(bool rereadRecord) {
    m_InitToken = Brindle::SubscribeOnInitFinishedEvent([this, rereadRecord] {
        m_InitToken = 0;
        // The record comes first, since the requirement that RefreshLock asks for may be taken
        // from it.
        if (rereadRecord) ReadRecord();
        RefreshLock();
    });
}

void NavBarButtonLockCity::ReadRecord() {
    // The facade's item, not the configuration manager's: a local override of the castle scene
    // does not move this lock.
    _castleSettings = *Brindle::GetItemOrDefault<CastleSettings>();
}

int NavBarButtonLockHeroes::GetLevelRequirement() const {
    std::shared_ptr<PowerSettings> settings = QvGameManager::PowerSettings();
    // With no settings loaded, the default of a fresh PowerSettings applies.
    return settings ? settings->unlockAtLevel : PowerSettings{}.unlockAtLevel;
}

void NavBarButtonLockSurvival::ReadRecord() {
    // Without a game instance the earlier value of _unlocksAtLevel stays in use.
    if (Original::IOriginalGame* game = Original::IOriginalGame::Instance())
        _unlocksAtLevel = game->SurvivalUnlocksAtLevel();
}

void NavBarButtonBadgeController::ShowBadge(bool show) {
    if (platform::Object* b = badge.Get()) b->SetActive(show);
}

void NavBarButtonBadgeController::Start() {
    m_Started = true;
    // The subclass sets up first; OnEnable is then called by hand because the engine's earlier
    // call returned before subscribing.
    OnStart();
    OnEnable();
}

void NavBarButtonBadgeController::OnEnable() {
    if (!m_Started) return; // Start subscribes the first time
    if (!m_Subscribed)
        if (NavBarButton* b = button.Get()) {
            m_ClickToken = b->OnClick.Add([this] { OnNavButtonClicked(); });
            m_Subscribed = true;
        }
    Listen(true);
}

void NavBarButtonBadgeController::OnDisable() {
    if (m_Subscribed)
        if (NavBarButton* b = button.Get()) b->OnClick.Remove(m_ClickToken);
    m_Subscribed = false;
    Listen(false);
}

void NavBarButtonBadgeController::OnDestroy() {
    OnOnDestroy();
}

void BadgeControllerCastle::OnStart() {
    m_InitToken = Brindle::SubscribeOnInitFinishedEvent([this] {
        m_InitToken = 0;
        m_SdkReady = true;
        // If the object is off when the event arrives, only m_SdkReady is kept, and the next
        // OnEnable starts the listening.
        if (GetObject().ActiveInHierarchy() && Enabled()) Listen(true);
    });
}

void BadgeControllerCastle::Listen(bool on) {
    // Switching on waits for the SDK, but switching off does not. The m_Listening check prevents a
    // second subscription that would overwrite the token of the first.
    if (on == m_Listening || !_playerModel || (on && !m_SdkReady)) return;
    if (on)
        m_ChangedToken = _playerModel->OnChanged().Add([this] { Evaluate(); });
    else
        _playerModel->OnChanged().Remove(m_ChangedToken);
    m_Listening = on;
    // The amount may already be high enough, so the badge does not wait for the next change.
    if (on) Evaluate();
}

void BadgeControllerCastle::Evaluate() {
    NavBarButton* b = button.Get();
    // The selected tab shows no badge, whatever the amount.
    if (b && b->IsSelected) {
        ShowBadge(false);
        return;
    }
    if (!_playerModel || !unitCurrency || !raidConfigData) {
        ShowBadge(false);
        return;
    }
    // The limit is inclusive: with MinUnitForRaid at 10, 10 units show the badge and 9 do not.
    ShowBadge(_playerModel->GetCurrencyValue(*unitCurrency) >= raidConfigData->MinUnitForRaid);
}

void BadgeControllerCastle::OnOnDestroy() {
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
    m_InitToken = 0;
}

void BadgeControllerHeroes::Listen(bool on) {
    if (!_signalHub) return;
    if (!on) {
        // Listeners are removed by owner, so no token is kept.
        _signalHub->RemoveAllListeners(this);
        return;
    }
    _signalHub->Get<Signals::PowerUnlockedSignal>().AddListener(this, [this] {
        std::shared_ptr<PowerSettings> settings = QvGameManager::PowerSettings();
        const int unlockAt = settings ? settings->unlockAtLevel : PowerSettings{}.unlockAtLevel;
        // This handler only turns the badge on; a signal below the level leaves it as it is.
        if (QvPlayerData::levelIndex() >= unlockAt) ShowBadge(true);
    });
}

void HeroNavBarButtonValidation::Start() {
    m_InitToken = Brindle::SubscribeOnInitFinishedEvent([this] {
        m_InitToken = 0;
        std::shared_ptr<PowerSettings> settings = QvGameManager::PowerSettings();
        // Until the init event fires, the object keeps the active state it already had.
        GetObject().SetActive(settings ? settings->heroEnabled : PowerSettings{}.heroEnabled);
    });
}

void HeroNavBarButtonValidation::OnDestroy() {
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
    m_InitToken = 0;
}

void ButtonFeedback::OnEnable() {
    if (!button) button = GetObject().GetComponent<platform::ui::Button>();
    if (platform::ui::Button* b = button.Get())
        m_Listener = b->OnClick().AddListener([this] {
            if (onClickFeedback) onClickFeedback->Play();
        });
}

void ButtonFeedback::OnDisable() {
    // -1 marks no listener, so disabling without a button found removes nothing.
    if (platform::ui::Button* b = button.Get(); b && m_Listener >= 0) b->OnClick().RemoveListener(m_Listener);
    m_Listener = -1;
}

} // namespace Home
