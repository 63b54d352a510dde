#pragma once
// The original game's record of the player's progress: level index, unit upgrade levels, extra
// starting units, survival results, name, no-ads flag and the difficulty ratio that adapts the
// opponents' strength to how the player is doing. Static members over the preferences store:
// every persistent value is read once by Init and written back on every change. The gem balance
// is PlayerModel's balance of the gem currency, so both modes share one count.
//
// One instance (the static `instance`) binds the model and imports, once per installation, the
// earlier app's "player.data". Statics outlive it; without an instance gem operations log an
// error and change nothing.
//
// Main thread only. Needs a running engine (game time, localization, analytics).
#include "framework/util/Event.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/TransactionInfo.h"

#include <functional>
#include <string>
#include <string_view>

class PlayerModel;

// The preference keys.
struct QvPlayerDataKeys {
    static constexpr std::string_view level = "level";
    static constexpr std::string_view attack = "attack";
    static constexpr std::string_view defense = "defense";
    static constexpr std::string_view raidAttack = "raidAttack";
    static constexpr std::string_view addedGuys = "addedGuys";
    static constexpr std::string_view upgrade = "upgrade";
    static constexpr std::string_view coins = "coins";
    static constexpr std::string_view totalCoins = "total_coins";
    static constexpr std::string_view totalTroopsSurvived = "total_Troops_Survived";
    static constexpr std::string_view username = "username";
    static constexpr std::string_view successRatio = "successRatio";
    static constexpr std::string_view noAds = "no_ads";
    static constexpr std::string_view bestSurvivalLevel = "bestSurvivalLevel";
    static constexpr std::string_view bestSurvivalScore = "bestSurvivalScore";

    static constexpr std::string_view all[] = {
        level,        attack, defense,           raidAttack,          addedGuys,
        upgrade,      coins,  totalCoins,        totalTroopsSurvived, username,
        successRatio, noAds,  bestSurvivalLevel, bestSurvivalScore};
};

class QvPlayerData {
public:
    using ChangeEvent = Qor::Event<>;

    // Runs Init, then the import. `savePlayerSlot`, when given, writes the slot holding the gem
    // balance; the import calls it before marking "player.data" as transferred.
    QvPlayerData(PlayerModel& model, const Data::CurrencyData& gemCurrency,
                 std::function<void()> savePlayerSlot = {});
    ~QvPlayerData();
    QvPlayerData(const QvPlayerData&) = delete;
    QvPlayerData& operator=(const QvPlayerData&) = delete;

    static inline QvPlayerData* instance = nullptr;

    // After every gem change made through this class.
    static inline ChangeEvent ChangeCoins;
    // Declared for callers; nothing raises it.
    static inline ChangeEvent WarnCoins;
    // After the level's collected or late-collected gems change.
    static inline ChangeEvent ChangeCollectedCoins;
    // After attack, defense, raid attack, extra units or survival raid attack is set.
    static inline ChangeEvent ChangeUpgradeLevel;

    // Opponents' strength factor that follows an upgrade.
    static inline float upgradeBoost = 1;
    // Gems earned by the last banking of a level (multiplier included).
    static inline int earnedCoins = 0;
    static inline int lastRestartLevelIndex = 0;
    // Game time at which the current level started.
    static inline float levelStartTime = 0;
    // Score of the survival run in progress.
    static inline int survivalScore = 0;
    // Retries of the current level.
    static inline int levelRetries = 0;

    // The stored name, or the translation of "default-username" when it is empty.
    static std::string username();
    static void set_username(std::string_view value);

    // The upgrade-boost countdown, in levels.
    static int upgrade() { return _upgrade; }
    static void set_upgrade(int value);

    // In survival the run's value; else the creatives panel's override when on; else stored.
    static int attack();
    static int defense();
    // Survival's value, else the stored level (no override).
    static int RaidAttack();
    // The panel's override when on, else stored (in every mode).
    static int addedGuys();
    // Clamped to 0..cap. A rise starts the full upgrade boost (and sends the milestone event at
    // 1, 2, 5, 10, 25 and the cap); anything else ends it. Stored, then ChangeUpgradeLevel.
    static void set_attack(int value);
    static void set_defense(int value);
    static void set_RaidAttack(int value);
    static void set_addedGuys(int value);

    // A survival run's upgrade levels, not stored; clamped to 0..cap.
    static int attackSurvival() { return _attackSurvival; }
    static int defenseSurvival() { return _defenseSurvival; }
    static int raidAttackSurvival() { return _raidAttackSurvival; }
    static void set_attackSurvival(int value);
    static void set_defenseSurvival(int value);
    static void set_raidAttackSurvival(int value);

    // Gems picked up in the current level before and after the final zone; not stored.
    static int collectedCoins() { return _collectedCoins; }
    static int collectedLateCoins() { return _collectedLateCoins; }
    static void set_collectedCoins(int value);
    static void set_collectedLateCoins(int value);

    // The gem balance (PlayerModel); 0 without an instance.
    static int coins();

    static int totalCoinsEverCollected() { return _totalCoinsEverCollected; }
    static void set_totalCoinsEverCollected(int value);
    static int totalTroopsEverSurvive();
    static void set_totalTroopsEverSurvive(int value);

    // Index of the next level to play; `level` is the same value.
    static int levelIndex() { return _level; }
    static int level() { return _level; }
    static void set_levelIndex(int value);
    static int levelNumber() { return _level + 1; }

    static int bestSurvivalLevel() { return _bestSurvivalLevel; }
    static int bestSurvivalScore() { return _bestSurvivalScore; }
    static void set_bestSurvivalLevel(int value);
    static void set_bestSurvivalScore(int value);
    static int survivalLevel() { return _survivalLevel; }
    static void set_survivalLevel(int value);
    static int badGuysKilled() { return _badGuysKilled; }
    static void set_badGuysKilled(int value);

    static bool no_ads() { return _no_ads; }
    static void set_no_ads(bool value);

    // Clamped to 0..1 outside survival; always stored.
    static float successRatio() { return _successRatio; }
    static void set_successRatio(float value);

    static void AddGems(int toAdd, const TransactionInfo& info);
    // Callers check the balance first; the model never goes below 0.
    static void SpendGems(int toSpend, const TransactionInfo& info);
    // Banks the level's gems: n = collected + late, n as level_end and, above ×1, the extra
    // ceil((multiplier − 1) × n) as level_end_rv. Returns ceil(n × multiplier).
    static int CollectCollectedCoins(float multiplier);
    // The opponents' strength factor from the difficulty ratio.
    static float GetBoost();

    static void ResetLevel();
    static void LevelStart();
    static void LevelWon();
    static void LevelFailed();
    static void RestartLevel();
    static void LevelUp();
    static void SetupSurvivalMode();

    // Reads every key; the run's in-memory values start over.
    static void Init();
    // Deletes this class's keys (only them) and runs Init again.
    static void ResetScoreAndClearPrefs();

private:
    void CheckTransferFromLudreksApp();
    static void set_coins(int value);
    static void UpdateBoost();
    static void SetUpgradeLevel(int& backing, std::string_view key, int value, int cap,
                                std::string_view event, int boostTime, bool capped = false);
    static void SetSurvivalLevel(int& backing, int value, int cap);

    PlayerModel* m_Model;
    const Data::CurrencyData* m_Gem;
    std::function<void()> m_SavePlayerSlot;

    static inline std::string _username;
    static inline int _upgrade = 0;
    static inline int _attackSurvival = 0;
    static inline int _defenseSurvival = 0;
    static inline int _raidAttackSurvival = 0;
    static inline int _attack = 0;
    static inline int _defense = 0;
    static inline int _raidAttack = 0;
    static inline int _addedGuys = 0;
    static inline int _collectedCoins = 0;
    static inline int _collectedLateCoins = 0;
    static inline int _totalCoinsEverCollected = 0;
    static inline int _level = 0;
    static inline int _bestSurvivalLevel = 0;
    static inline int _survivalLevel = 0;
    static inline int _bestSurvivalScore = 0;
    static inline bool _no_ads = false;
    static inline int _badGuysKilled = 0;
    static inline float _successRatio = 0.6f;
};
