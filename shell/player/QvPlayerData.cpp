/*
 * Keeps the original game's player progress: upgrade levels, level index, picked-up coins and the
 * success ratio that GetBoost turns into a factor. Setters of stored values update a backing field
 * and PlayerPrefs, and Init reads most of them back. Gems are different: PlayerModel owns the
 * balance and PlayerPrefs receives a copy. LevelStart opens a level, LevelWon or LevelFailed moves
 * the ratio, LevelUp advances, and CollectCollectedCoins turns pick-ups into gems. Survival has
 * its own upgrade levels, held in memory, and the getters choose between them by mode.
 */
#include "shell/player/QvPlayerData.h"

#include "framework/util/QvLerp.h"
#include "framework/util/SerializationUtility.h"
#include "platform/core/Engine.h"
#include "platform/log/Format.h"
#include "platform/log/Log.h"
#include "platform/services/Localization.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/PlayerData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerDataHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::storage::PlayerPrefs;
using Keys = QvPlayerDataKeys;

namespace {

// Used when no finite ratio is stored, at level index 0 and at the start of a survival run.
constexpr float kStartRatio = 0.6f;

const IQvPlayerDataHost& Host() {
    return QvPlayerDataHost::Get();
}

bool IsSurvival() {
    return Host().IsSurvival();
}

// The cap counts as a milestone too, so reaching attack 59 is reported although 59 is not in the
// fixed list.
bool IsMilestone(int value, int cap) {
    return value == 1 || value == 2 || value == 5 || value == 10 || value == 25 || value == cap;
}

// Without an engine the clock stands at 0, so elapsed times come out as 0 as well.
float GameTime() {
    platform::Engine* engine = platform::Engine::TryGet();
    return engine ? static_cast<float>(engine->GetTime().TimeSinceStart()) : 0.0f;
}

int ReadCount(std::string_view key, int cap = std::numeric_limits<int>::max()) {
    return std::clamp(PlayerPrefs::GetInt(key, 0), 0, cap);
}

} // namespace

QvPlayerData::QvPlayerData(PlayerModel& model, const Data::CurrencyData& gemCurrency,
                           std::function<void()> savePlayerSlot)
    : m_Model(&model), m_Gem(&gemCurrency), m_SavePlayerSlot(std::move(savePlayerSlot)) {
    if (instance) platform::log::Warning("QvPlayerData created again; the new one replaces the old");
    // Must be set before the import below, which reads and changes the gems through `instance`.
    // Init also has to come first, because the import compares the file with the loaded level.
    instance = this;
    Init();
    CheckTransferFromLudreksApp();
}

QvPlayerData::~QvPlayerData() {
    // A newer object may have taken over already; destroying the old one must not unregister it.
    if (instance == this) instance = nullptr;
}

// --- Properties ----------------------------------------------------------------------------

std::string QvPlayerData::username() {
    // The translated default is looked up on each read and never stored, so it follows the current
    // language until a name is set.
    if (!_username.empty()) return _username;
    return platform::services::Localization::Get().Translate("default-username");
}

void QvPlayerData::set_username(std::string_view value) {
    _username = value;
    PlayerPrefs::SetString(Keys::username, value);
}

// `value` is the number of levels the boost still has to fade. The factor is recomputed on every
// change, so the two stay in step.
void QvPlayerData::set_upgrade(int value) {
    _upgrade = value;
    UpdateBoost();
    PlayerPrefs::SetInt(Keys::upgrade, value);
}

void QvPlayerData::UpdateBoost() {
    int fade = IsSurvival() ? QvGameGlobals::upgradeBoostTimeSurvival : QvGameGlobals::upgradeBoostTime;
    // With a fade of 5 levels, a countdown of 5 gives t = 1, 2 gives 0.4 and 0 gives 0. A fade of
    // 0 or less skips the division and gives 0.
    float t =
        fade > 0 ? std::clamp(static_cast<float>(_upgrade) / static_cast<float>(fade), 0.0f, 1.0f) : 0.0f;
    upgradeBoost = QvLerp::EaseInCubic(1, QvGameGlobals::upgradeBoost, t, 1);
}

// Survival wins over an override, and an override wins over the stored level. The override is not
// written back, so the stored level returns once it is gone.
int QvPlayerData::attack() {
    if (IsSurvival()) return _attackSurvival;
    if (QvOverride o = Host().AttackOverride(); o.changed) return o.index;
    return _attack;
}

int QvPlayerData::defense() {
    if (IsSurvival()) return _defenseSurvival;
    if (QvOverride o = Host().DefenseOverride(); o.changed) return o.index;
    return _defense;
}

int QvPlayerData::RaidAttack() {
    return IsSurvival() ? _raidAttackSurvival : _raidAttack;
}

// There is no separate survival count: both modes share this value and its override.
int QvPlayerData::addedGuys() {
    if (QvOverride o = Host().AddedGuysOverride(); o.changed) return o.index;
    return _addedGuys;
}

void QvPlayerData::SetUpgradeLevel(int& backing, std::string_view key, int value, int cap,
                                   std::string_view event, int boostTime, bool capped) {
    // Unit levels have no upper bound here (their buyers check the cap); the extra starting
    // units are held to theirs, since they add straight to the crowd.
    value = capped ? std::clamp(value, 0, cap) : std::max(value, 0);
    // Compared before `backing` is overwritten. A real increase restarts the boost countdown; an
    // equal or lower value ends it. Raising attack from 4 to 5 sends "Attack5", while 5 to 6 sends
    // nothing.
    if (value > backing) {
        set_upgrade(boostTime);
        if (IsMilestone(value, cap)) Brindle::TrackCustomEvent(platform::Format("{}{}", event, value));
    } else {
        set_upgrade(0);
    }
    backing = value;
    PlayerPrefs::SetInt(key, value);
    // Raised last, so listeners that read the level back find the new one.
    ChangeUpgradeLevel.Raise();
}

void QvPlayerData::set_attack(int value) {
    SetUpgradeLevel(_attack, Keys::attack, value, QvGameGlobals::upgradeMaxAttack, "Attack",
                    QvGameGlobals::upgradeBoostTime);
}

void QvPlayerData::set_defense(int value) {
    SetUpgradeLevel(_defense, Keys::defense, value, QvGameGlobals::upgradeMaxDefense, "defence",
                    QvGameGlobals::upgradeBoostTime);
}

void QvPlayerData::set_RaidAttack(int value) {
    SetUpgradeLevel(_raidAttack, Keys::raidAttack, value, QvGameGlobals::upgradeMaxRaidAttack, "raid_attack",
                    QvGameGlobals::upgradeBoostTime);
}

// As the value is shared by both modes, the length of the boost follows the mode being played. The
// three setters above use the normal length.
void QvPlayerData::set_addedGuys(int value) {
    SetUpgradeLevel(_addedGuys, Keys::addedGuys, value, QvGameGlobals::upgradeMaxAddedGuys, "addedGuys",
                    IsSurvival() ? QvGameGlobals::upgradeBoostTimeSurvival : QvGameGlobals::upgradeBoostTime,
                    true);
}

// Survival levels are held to their cap and not written to PlayerPrefs; Init puts them back to 0.
// The boost countdown set here is the one normal play uses too.
void QvPlayerData::SetSurvivalLevel(int& backing, int value, int cap) {
    value = std::clamp(value, 0, cap);
    set_upgrade(value > backing ? QvGameGlobals::upgradeBoostTimeSurvival : 0);
    backing = value;
}

void QvPlayerData::set_attackSurvival(int value) {
    SetSurvivalLevel(_attackSurvival, value, QvGameGlobals::upgradeMaxAttack);
}

void QvPlayerData::set_defenseSurvival(int value) {
    SetSurvivalLevel(_defenseSurvival, value, QvGameGlobals::upgradeMaxDefense);
}

void QvPlayerData::set_raidAttackSurvival(int value) {
    SetSurvivalLevel(_raidAttackSurvival, value, QvGameGlobals::upgradeMaxRaidAttack);
    ChangeUpgradeLevel.Raise();
}

void QvPlayerData::set_collectedCoins(int value) {
    _collectedCoins = value;
    ChangeCollectedCoins.Raise();
}

void QvPlayerData::set_collectedLateCoins(int value) {
    _collectedLateCoins = value;
    ChangeCollectedCoins.Raise();
}

int QvPlayerData::coins() {
    return instance ? instance->m_Model->GetCurrencyValue(*instance->m_Gem) : 0;
}

// Turns an absolute balance into a delta for the model. Going from 100 to 130 adds 30 to the
// lifetime total; going down to 70 leaves that total as it is, since it counts gains and not the
// balance.
void QvPlayerData::set_coins(int value) {
    int difference = value - coins();
    if (difference > 0) set_totalCoinsEverCollected(_totalCoinsEverCollected + difference);
    PlayerPrefs::SetInt(Keys::coins, value);
    instance->m_Model->ChangeCurrency(*instance->m_Gem, difference, TransactionInfo::Unknown());
    ChangeCoins.Raise();
}

void QvPlayerData::set_totalCoinsEverCollected(int value) {
    _totalCoinsEverCollected = value;
    PlayerPrefs::SetInt(Keys::totalCoins, value);
}

int QvPlayerData::totalTroopsEverSurvive() {
    return PlayerPrefs::GetInt(Keys::totalTroopsSurvived, 0);
}

void QvPlayerData::set_totalTroopsEverSurvive(int value) {
    PlayerPrefs::SetInt(Keys::totalTroopsSurvived, value);
}

void QvPlayerData::set_levelIndex(int value) {
    _level = std::max(0, value);
    PlayerPrefs::SetInt(Keys::level, _level);
}

void QvPlayerData::set_bestSurvivalLevel(int value) {
    _bestSurvivalLevel = std::max(0, value);
    PlayerPrefs::SetInt(Keys::bestSurvivalLevel, _bestSurvivalLevel);
}

void QvPlayerData::set_bestSurvivalScore(int value) {
    _bestSurvivalScore = std::max(0, value);
    PlayerPrefs::SetInt(Keys::bestSurvivalScore, _bestSurvivalScore);
}

void QvPlayerData::set_survivalLevel(int value) {
    _survivalLevel = std::max(0, value);
}

void QvPlayerData::set_badGuysKilled(int value) {
    _badGuysKilled = std::max(0, value);
}

void QvPlayerData::set_no_ads(bool value) {
    _no_ads = value;
    PlayerPrefs::SetInt(Keys::noAds, value ? 1 : 0);
}

// Survival may go above 1 because LevelWon aims at a target that grows with the survival level;
// normal play stays within 0..1.
void QvPlayerData::set_successRatio(float value) {
    _successRatio = IsSurvival() ? value : std::clamp(value, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(Keys::successRatio, _successRatio);
}

// --- Gems and the level lifecycle ------------------------------------------------------------

void QvPlayerData::AddGems(int toAdd, const TransactionInfo& info) {
    if (!instance) {
        platform::log::Errorf("QvPlayerData.AddGems({}): no player data exists yet; gems not added", toAdd);
        return;
    }
    // Zero and negative amounts do not touch the lifetime total.
    if (toAdd > 0) set_totalCoinsEverCollected(_totalCoinsEverCollected + toAdd);
    instance->m_Model->ChangeCurrency(*instance->m_Gem, toAdd, info);
    // Reads the balance back after the model has changed it, so the copy holds the clamped result
    // and not a sum computed here.
    PlayerPrefs::SetInt(Keys::coins, coins());
    ChangeCoins.Raise();
}

void QvPlayerData::SpendGems(int toSpend, const TransactionInfo& info) {
    if (!instance) {
        platform::log::Errorf("QvPlayerData.SpendGems({}): no player data exists yet; gems not spent",
                              toSpend);
        return;
    }
    // Whether there are enough gems is not checked here. The model stops at 0, so spending 50 out
    // of 30 leaves 0. The lifetime total stays unchanged.
    instance->m_Model->ChangeCurrency(*instance->m_Gem, -toSpend, info);
    PlayerPrefs::SetInt(Keys::coins, coins());
    ChangeCoins.Raise();
}

// Pays out in two transactions so that reports can tell the plain reward from the multiplied part.
// With 7 coins, 3 late coins and a multiplier of 2.5, earnedCoins is 25: 10 are booked as
// level_end and 15 as level_end_rv. A multiplier of 1 books just the first.
int QvPlayerData::CollectCollectedCoins(float multiplier) {
    int n = _collectedCoins + _collectedLateCoins;
    auto count = static_cast<float>(n);
    earnedCoins = static_cast<int>(std::ceil(count * multiplier));
    AddGems(n, TransactionInfo(TransactionPlacement::level_end));
    if (multiplier > 1)
        AddGems(static_cast<int>(std::ceil((multiplier - 1) * count)),
                TransactionInfo(TransactionPlacement::level_end_rv));
    // Clearing both counters keeps a second call from paying the same coins again.
    set_collectedCoins(0);
    set_collectedLateCoins(0);
    return earnedCoins;
}

// Maps the success ratio to a factor. A ratio of 0.6 gives 1.0 in normal play and 0.87 in
// survival; self-play uses the ratio itself.
float QvPlayerData::GetBoost() {
    float r = _successRatio;
    if (IsSurvival()) return r * 0.52f / 0.6f + 0.35f;
    if (Host().SelfPlaying()) return r;
    return r * 0.6f / 0.6f + 0.4f;
}

void QvPlayerData::ResetLevel() {
    set_collectedCoins(0);
    _collectedLateCoins = 0;
}

void QvPlayerData::LevelStart() {
    earnedCoins = 0;
    set_collectedLateCoins(0);
    set_collectedCoins(0);
    // The first level starts from 0.6 each time, whatever earlier failures on it did to the ratio.
    if (_level == 0) set_successRatio(kStartRatio);
    // RestartLevel measures the length of the attempt from this moment.
    levelStartTime = GameTime();
    platform::log::Infof("LevelStart successRatio:{} boost:{}", _successRatio, GetBoost());
}

// Moves the ratio a share w of the way towards a target. In normal play the target is 1: with w =
// 0.2, a ratio of 0.6 becomes 0.68. In survival the target is at least 1 and rises with the level:
// an increase of 0.05 at level 4 gives 1.1, so 0.6 becomes 0.70.
void QvPlayerData::LevelWon() {
    float w = Host().Remote()->successRatioIncreaseOnWin;
    if (IsSurvival()) {
        float target =
            std::max(Host().SurvivalDifficultyIncrease() * static_cast<float>(_survivalLevel) + 0.9f, 1.0f);
        set_successRatio(w * target + (1 - w) * _successRatio);
        if (survivalScore > _bestSurvivalScore) set_bestSurvivalScore(survivalScore);
    } else {
        set_successRatio(w + (1 - w) * _successRatio);
    }
    levelRetries = 0;
}

// Shrinks the ratio by the share f: with f = 0.1, 0.6 becomes 0.54. It approaches 0 but does not
// go below it.
void QvPlayerData::LevelFailed() {
    float f = Host().Remote()->successRatioDecreaseOnFail;
    set_successRatio((1 - f) * _successRatio);
    ++levelRetries;
}

void QvPlayerData::RestartLevel() {
    // Restarting lowers the ratio once per level, for example from 0.6 to 0.552; further restarts
    // of the same level leave it alone. The marker starts at 0, so level 0 is not charged at
    // first.
    if (!IsSurvival() && _level != lastRestartLevelIndex) {
        set_successRatio(0.92f * _successRatio);
        lastRestartLevelIndex = _level;
    }
    // An attempt of 10 seconds or less does not count as a retry.
    if (GameTime() - levelStartTime > 10) ++levelRetries;
}

void QvPlayerData::LevelUp() {
    if (IsSurvival()) {
        set_survivalLevel(_survivalLevel + 1);
    } else {
        set_levelIndex(_level + 1);
        levelRetries = 0;
    }
    // Each finished level, in either mode, takes one step off the boost countdown; the test keeps
    // it from going below 0.
    if (_upgrade > 0) set_upgrade(_upgrade - 1);
}

void QvPlayerData::SetupSurvivalMode() {
    set_successRatio(kStartRatio);
    survivalScore = 0;
}

// --- Start and the import --------------------------------------------------------------------

void QvPlayerData::Init() {
    // Stored counters never go below 0, whatever the file holds.
    _username = PlayerPrefs::GetString(Keys::username, "");
    _attack = ReadCount(Keys::attack);
    _defense = ReadCount(Keys::defense);
    _raidAttack = ReadCount(Keys::raidAttack);
    // Uses the same cap as set_addedGuys, so a larger stored count cannot enlarge the crowd
    // either.
    _addedGuys = ReadCount(Keys::addedGuys, QvGameGlobals::upgradeMaxAddedGuys);
    _totalCoinsEverCollected = ReadCount(Keys::totalCoins);
    _level = ReadCount(Keys::level);
    _bestSurvivalLevel = ReadCount(Keys::bestSurvivalLevel);
    _bestSurvivalScore = ReadCount(Keys::bestSurvivalScore);
    _no_ads = PlayerPrefs::GetInt(Keys::noAds, 0) == 1;
    _successRatio = PlayerPrefs::GetFloat(Keys::successRatio, kStartRatio);
    // A NaN would pass through std::clamp and every later blend unchanged, so it has to be
    // replaced here.
    if (!std::isfinite(_successRatio)) _successRatio = kStartRatio;
    // Eases the game for a returning player with a high ratio: 1.0 becomes 0.85 and is stored. The
    // next start takes 0.85 to 0.7225, after which it is left alone.
    if (_successRatio > 0.8f) set_successRatio(_successRatio * 0.85f);

    // These run values have to be zeroed explicitly, because Init also runs from
    // ResetScoreAndClearPrefs, when they may hold the state of a game in progress.
    _attackSurvival = _defenseSurvival = _raidAttackSurvival = 0;
    _collectedCoins = _collectedLateCoins = 0;
    _survivalLevel = _badGuysKilled = 0;
    earnedCoins = survivalScore = levelRetries = lastRestartLevelIndex = 0;
    levelStartTime = 0;
    _upgrade = 0; // the stored countdown is written for the record but not read back
    UpdateBoost();

    // A zero troop total beside a positive coin total is seeded from the coins. This must come
    // after the coin total has been read above.
    if (totalTroopsEverSurvive() == 0 && _totalCoinsEverCollected > 0)
        set_totalTroopsEverSurvive(_totalCoinsEverCollected);
}

void QvPlayerData::ResetScoreAndClearPrefs() {
    // Deleting comes first, so that Init finds no keys and falls back to its defaults. The gem
    // balance in PlayerModel is not changed here.
    PlayerPrefs::DeleteAll();
    Init();
}

void QvPlayerData::CheckTransferFromLudreksApp() {
    PlayerData data =
        Qor::SerializationUtility::LoadFromPersistentDataPath<PlayerData>(PlayerData::kFileName);
    // A level of 0 or less counts as nothing to import, and the file's coins are then ignored too.
    if (data.Level <= 0) {
        platform::log::Info("CheckTransferFromLudreksApp() - no playerdata found");
        return;
    }
    platform::log::Info(
        platform::Format("CheckTransferFromLudreksApp() level:{} coins:{}", data.Level, data.Coins));
    if (data.transferred) {
        platform::log::Info("   Already transferred");
        return;
    }
    // Takes the larger value and does not add: 30 gems here and 100 in the file give 100, while
    // 150 here stay 150. The level follows the same rule.
    if (coins() < data.Coins) set_coins(data.Coins);
    if (_level < data.Level) set_levelIndex(data.Level);
    // The gems live in the autosaved slot: write it before the file says it was carried over.
    // Should the process die in between, the next start imports again, which changes nothing
    // that is already at the file's values.
    if (m_SavePlayerSlot) m_SavePlayerSlot();
    data.transferred = true;
    Qor::SerializationUtility::SaveToPersistentDataPath(PlayerData::kFileName, data);
}
