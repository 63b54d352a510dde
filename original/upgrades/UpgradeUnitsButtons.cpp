/*
 * Turns taps on the upgrade buttons into paid or video raises and keeps the buttons current.
 * ButtonTapped chooses the way of payment, and both ways end in Complete, which stores the new
 * level, moves the button's counter, reports, refreshes and raises OnUpgraded. _trackPrice carries
 * the way of payment between the two: 0 stands for a video, a positive value for the gems spent.
 * Attach and Detach bracket the outside events that lead to UpdateButtons.
 */
#include "original/upgrades/UpgradeUnitsButtons.h"

#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "original/analytics/QvAnalyticsManager.h"
#include "original/upgrades/UpgradeCamManager.h"
#include "original/upgrades/UpgradeUnitsButton.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "shell/feedback/RandomSoundScript.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

namespace {

struct StatInfo {
    std::string_view videoPlacement;
    TransactionPlacement transaction;
    std::string_view analyticsName;
};

// Rows are picked by the enum's numeric value, so their order has to follow UpgradeStat:
// RaidAttack is 2 and takes the third row.
constexpr std::array<StatInfo, UpgradeUnitsButtons::kStatCount> kStats{{
    {"UpdateAttack", TransactionPlacement::attack_upgrade, "attack"},
    {"UpdateDefense", TransactionPlacement::defense_upgrade, "defense"},
    {"UpdateRaidAttack", TransactionPlacement::raid_attack_upgrade, "raid"},
}};

const StatInfo& Info(UpgradeStat stat) {
    return kStats[static_cast<size_t>(stat)];
}

bool SeparateLock() {
    auto remote = QvGameManager::gameGlobalsRemoteTune();
    return remote && remote->separateUpgradeRVLock;
}

// Without the analytics front in the scene the raise still happens, unreported.
void ReportUpgrade(std::string_view name, int level, int price, TransactionCurrency currency, int balance) {
    if (QvAnalyticsManager* analytics = QvAnalyticsManager::instance())
        analytics->Upgrade(UpgradeItem::units, name, level, price, currency, balance);
    else
        platform::log::Warningf("UpgradeUnitsButtons: no QvAnalyticsManager, the {} upgrade is not reported",
                                name);
}

} // namespace

int UpgradeUnitsButtons::FORCE_RV_AFTER() const {
    // The `||` binds tighter than `?:`, so either condition alone gives 2, and 3 is left for the
    // other mode with the lock off.
    return QvGameManager::PreserveOriginalGame() || SeparateLock() ? 2 : 3;
}

UpgradeUnitsButton* UpgradeUnitsButtons::ButtonOf(UpgradeStat stat) const {
    switch (stat) {
    case UpgradeStat::Attack:
        return attackButton.Get();
    case UpgradeStat::Defense:
        return defenseButton.Get();
    case UpgradeStat::RaidAttack:
        return raidAttackButton.Get();
    }
    return nullptr;
}

int UpgradeUnitsButtons::StoredLevel(UpgradeStat stat) {
    switch (stat) {
    case UpgradeStat::Attack:
        return QvPlayerData::attack();
    case UpgradeStat::Defense:
        return QvPlayerData::defense();
    case UpgradeStat::RaidAttack:
        return QvPlayerData::RaidAttack();
    }
    return 0;
}

bool UpgradeUnitsButtons::AtCap(UpgradeStat stat) {
    // The test is `>=`, so a stored level above the maximum counts as capped too. A value outside
    // the enum ends as capped, which keeps it from being sold.
    switch (stat) {
    case UpgradeStat::Attack:
        return QvPlayerData::attack() >= QvGameGlobals::upgradeMaxAttack;
    case UpgradeStat::Defense:
        return QvPlayerData::defense() >= QvGameGlobals::upgradeMaxDefense;
    case UpgradeStat::RaidAttack:
        return QvPlayerData::RaidAttack() >= QvGameGlobals::upgradeMaxRaidAttack;
    }
    return true;
}

void UpgradeUnitsButtons::Show() {
    // With a limit of 3 and a count of 0, three calls raise the count to 3 and the fourth forces
    // the offer, if a video is ready. Without one the count keeps growing, and the offer comes at
    // the first later Show that finds a video.
    if (_forcedRVIndex >= FORCE_RV_AFTER() && Level::Hud::HudServices::RewardedVideoAvailable()) {
        _isForcedRV = true;
        _forcedRVIndex = 0;
    } else {
        _forcedRVIndex += 1;
    }
    UpdateButtons();
}

void UpgradeUnitsButtons::UpdateButtons() {
    const bool separate = SeparateLock();
    for (int i = 0; i < kStatCount; ++i) {
        const auto stat = static_cast<UpgradeStat>(i);
        UpgradeUnitsButton* button = ButtonOf(stat);
        if (!button) continue;
        // With the separate lock on, the shared flag is ignored and each button's own count
        // decides.
        const bool forceRV = separate ? button->separateForcedRVIndex >= FORCE_RV_AFTER() : _isForcedRV;
        button->UpdateUpgradeButton(StoredLevel(stat) + 1, forceRV, AtCap(stat));
    }
    if (UpgradeCamManager* stage = UpgradeCamManager::Instance()) stage->RefreshGuys();
}

// Decides for the tap what UpdateUpgradeButton decides for the look; a change to one needs the
// same change in the other. It relies on isAffordable from the last refresh.
bool UpgradeUnitsButtons::IsRVUpgrade(UpgradeStat stat) const {
    const UpgradeUnitsButton* button = ButtonOf(stat);
    if (!button || AtCap(stat)) return false;
    const bool videoAvailable = Level::Hud::HudServices::RewardedVideoAvailable();
    // Under the separate lock, being short of gems is no reason for a video; only the button's own
    // count is.
    if (SeparateLock()) return button->separateForcedRVIndex >= FORCE_RV_AFTER() && videoAvailable;
    if (_isForcedRV) return videoAvailable;
    return !button->isAffordable && videoAvailable;
}

void UpgradeUnitsButtons::ButtonTapped(UpgradeStat stat) {
    UpgradeUnitsButton* button = ButtonOf(stat);
    // At the cap nothing is sold: the stored level would not rise.
    if (!button || AtCap(stat)) return;
    if (IsRVUpgrade(stat)) {
        // The shared offer is used up by asking, before the answer is known, so a failed video
        // does not keep it alive.
        _isForcedRV = false;
        _trackPrice = 0;
        // The answer may come after this set is destroyed, so the callback holds a handle and
        // resolves it then.
        Level::Hud::HudServices::RequestRewarded(
            [self = platform::Handle<UpgradeUnitsButtons>(this), stat](bool success) {
                if (UpgradeUnitsButtons* set = self.Get()) set->Complete(stat, success);
            },
            Info(stat).videoPlacement, button->button.Get());
        return;
    }
    // The balance is read again at the tap: it may have dropped since the last refresh.
    if (!button->isAffordable || button->price > QvPlayerData::coins()) {
        button->PlayNotEnoughFeedback();
        return;
    }
    // The price is kept before spending, because a refresh set off by the payment would write
    // button->price anew while Complete still needs the amount charged.
    _trackPrice = button->price;
    const TransactionInfo info(Info(stat).transaction);
    QvPlayerData::SpendGems(_trackPrice, info);
    Complete(stat, true);
}

// On failure no level, counter or report changes; only the event goes out.
void UpgradeUnitsButtons::Complete(UpgradeStat stat, bool success) {
    UpgradeUnitsButton* button = ButtonOf(stat);
    if (success) {
        const int level = StoredLevel(stat) + 1;
        UpgradeCamManager* stage = UpgradeCamManager::Instance();
        // The stage is marked before the level is stored, since storing it sets off a refresh that
        // reaches RefreshGuys. A raid attack raise sets no mark.
        if (stage && stat == UpgradeStat::Attack) stage->MarkUpgraded(true, false);
        if (stage && stat == UpgradeStat::Defense) stage->MarkUpgraded(false, true);
        switch (stat) {
        case UpgradeStat::Attack:
            QvPlayerData::set_attack(level);
            break;
        case UpgradeStat::Defense:
            QvPlayerData::set_defense(level);
            break;
        case UpgradeStat::RaidAttack:
            QvPlayerData::set_RaidAttack(level);
            break;
        }
        if (stage) stage->ShowGlitter();
        // The sound keeps quiet by itself while the sound switch is off.
        if (RandomSoundScript* sound = soundScript.Get()) sound->Play();
        if (button) {
            button->PlayUpgradeFeedback();
            // With a limit of 2 the count runs 0, 1, 2 and the next raise returns it to 0, so
            // under the separate lock every third raise is the one offered by video. A gem raise
            // made at the limit, when no video is ready, resets it as well.
            if (button->separateForcedRVIndex < FORCE_RV_AFTER())
                button->separateForcedRVIndex += 1;
            else
                button->separateForcedRVIndex = 0;
        }
        // The balance is read after the payment, so the report carries what is left. It falls back
        // to 0 without a player model or currency.
        if (_trackPrice > 0) {
            const int balance =
                _playerModel && priceCurrencyData ? _playerModel->GetCurrencyValue(*priceCurrencyData) : 0;
            ReportUpgrade(Info(stat).analyticsName, level, _trackPrice, TransactionCurrency::gems, balance);
        } else {
            ReportUpgrade(Info(stat).analyticsName, level, 0, TransactionCurrency::rv, 0);
        }
        // The level change refreshed the set before the button's counter moved.
        UpdateButtons();
    }
    // Raised last, so that listeners find the new level and counters in place. The screen answers
    // with Show, which also moves the shared counter.
    OnUpgraded.Raise(success);
}

void UpgradeUnitsButtons::Start() {
    for (int i = 0; i < kStatCount; ++i) {
        const auto stat = static_cast<UpgradeStat>(i);
        if (UpgradeUnitsButton* button = ButtonOf(stat))
            button->AddListener([self = platform::Handle<UpgradeUnitsButtons>(this), stat] {
                if (UpgradeUnitsButtons* set = self.Get()) set->ButtonTapped(stat);
            });
    }
    // Set before attaching so that later enables attach by themselves; an enable that comes before
    // Start is skipped.
    m_Started = true;
    Attach();
}

void UpgradeUnitsButtons::Attach() {
    // Detaching first keeps a repeated call from leaving old subscriptions whose tokens are
    // overwritten below.
    Detach();
    m_Attached = true;
    m_LevelToken = QvPlayerData::ChangeUpgradeLevel.Add([this] { UpdateButtons(); });
    if (_playerModel)
        m_CurrencyToken = _playerModel->OnCurrencyChanged().Add([this](const Data::CurrencyData& currency) {
            // Currencies are matched by Uid and not by address, and changes of other currencies
            // cause no refresh.
            if (priceCurrencyData && currency.Uid() == priceCurrencyData->Uid()) UpdateButtons();
        });
    m_VideoToken = Brindle::SubscribeOnRewardedVideoLoaded([this](bool loaded) {
        if (loaded) UpdateButtons();
    });
}

void UpgradeUnitsButtons::Detach() {
    // Disable and destroy both come through here; the flag makes the second call harmless and
    // keeps stale tokens from being removed again. The listeners hold a bare `this`, so this has
    // to run before the set is gone.
    if (!m_Attached) return;
    m_Attached = false;
    QvPlayerData::ChangeUpgradeLevel.Remove(m_LevelToken);
    if (_playerModel) _playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    Brindle::UnSubscribeOnRewardedVideoLoaded(m_VideoToken);
}

void UpgradeUnitsButtons::OnEnable() {
    if (!m_Started) return; // Start attaches the first time
    Attach();
    UpdateButtons();
}

void UpgradeUnitsButtons::OnDisable() {
    Detach();
}

void UpgradeUnitsButtons::OnDestroy() {
    Detach();
    // Clicks stay attached while the set is disabled and are dropped only here, unlike the event
    // listeners.
    for (int i = 0; i < kStatCount; ++i)
        if (UpgradeUnitsButton* button = ButtonOf(static_cast<UpgradeStat>(i))) button->RemoveListener();
}

} // namespace Original
