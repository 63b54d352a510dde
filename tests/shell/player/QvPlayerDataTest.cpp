// The original game's player data: its preference keys, defaults and clamps, the events, the
// difficulty ratio and upgrade boost, banking a level's gems.
#include "platform/services/Localization.h"
#include "shell/player/QvGameGlobals.h"
#include "tests/shell/player/QvPlayerDataTestSupport.h"

#include <fstream>
#include <functional>

using platform::storage::PlayerPrefs;
using player_test::QvPlayerDataTest;
using Q = QvPlayerData;

namespace {

// The stored values, as the file on disk holds them.
nlohmann::json StoredValues() {
    std::ifstream in(PlayerPrefs::Store().File());
    return nlohmann::json::parse(in).at("values");
}

} // namespace

TEST_F(QvPlayerDataTest, EachValueIsWrittenUnderItsKeyAtOnce) {
    struct Case {
        const char* key;
        std::function<void()> set;
        nlohmann::json stored;
    };
    TransactionInfo levelEnd(TransactionPlacement::level_end);
    const Case cases[] = {
        {"level", [] { Q::set_levelIndex(7); }, {{"int", 7}}},
        {"attack", [] { Q::set_attack(3); }, {{"int", 3}}},
        {"defense", [] { Q::set_defense(4); }, {{"int", 4}}},
        {"raidAttack", [] { Q::set_RaidAttack(2); }, {{"int", 2}}},
        {"addedGuys", [] { Q::set_addedGuys(6); }, {{"int", 6}}},
        {"upgrade", [] { Q::set_upgrade(3); }, {{"int", 3}}},
        {"coins", [&] { Q::AddGems(30, levelEnd); }, {{"int", 30}}},
        {"total_coins", [&] { Q::AddGems(30, levelEnd); }, {{"int", 60}}},
        {"total_Troops_Survived", [] { Q::set_totalTroopsEverSurvive(9); }, {{"int", 9}}},
        {"username", [] { Q::set_username("Ada"); }, {{"string", "Ada"}}},
        {"successRatio", [] { Q::set_successRatio(0.25f); }, {{"float", 0.25}}},
        {"no_ads", [] { Q::set_no_ads(true); }, {{"int", 1}}},
        {"bestSurvivalLevel", [] { Q::set_bestSurvivalLevel(8); }, {{"int", 8}}},
        {"bestSurvivalScore", [] { Q::set_bestSurvivalScore(120); }, {{"int", 120}}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        EXPECT_EQ(StoredValues().at(c.key), c.stored);
    }
    std::vector<std::string> keys(std::begin(QvPlayerDataKeys::all), std::end(QvPlayerDataKeys::all));
    ASSERT_EQ(keys.size(), std::size(cases));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], cases[i].key);

    // A new start reads back what was written.
    Start();
    EXPECT_EQ(Q::levelIndex(), 7);
    EXPECT_EQ(Q::levelNumber(), 8);
    EXPECT_EQ(Q::attack(), 3);
    EXPECT_EQ(Q::defense(), 4);
    EXPECT_EQ(Q::RaidAttack(), 2);
    EXPECT_EQ(Q::addedGuys(), 6);
    EXPECT_EQ(Q::totalCoinsEverCollected(), 60);
    EXPECT_EQ(Q::username(), "Ada");
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.25f);
    EXPECT_TRUE(Q::no_ads());
    EXPECT_EQ(Q::bestSurvivalLevel(), 8);
    EXPECT_EQ(Q::bestSurvivalScore(), 120);
}

TEST_F(QvPlayerDataTest, FreshInstallDefaultsAndWhatStartDoesWithStoredValues) {
    platform::services::Localization::Get().SetTable("en", {{"default-username", "Player"}});
    Start();
    EXPECT_EQ(Q::levelIndex(), 0);
    EXPECT_EQ(Q::levelNumber(), 1);
    EXPECT_EQ(Q::attack() + Q::defense() + Q::RaidAttack() + Q::addedGuys(), 0);
    EXPECT_EQ(Q::coins(), 0);
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.6f);
    EXPECT_FLOAT_EQ(Q::upgradeBoost, 1);
    EXPECT_FALSE(Q::no_ads());
    EXPECT_EQ(Q::username(), "Player"); // an empty name reads as its translation
    EXPECT_EQ(Q::totalTroopsEverSurvive(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("successRatio")); // nothing written just by starting

    // A high ratio is eased at start; troops seeded from gems; values out of range brought in.
    PlayerPrefs::SetFloat("successRatio", 0.9f);
    PlayerPrefs::SetInt("total_coins", 40);
    PlayerPrefs::SetInt("level", -4);
    PlayerPrefs::SetInt("attack", 99);
    PlayerPrefs::SetInt("addedGuys", -1);
    Start();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.765f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("successRatio"), 0.765f);
    EXPECT_EQ(Q::totalTroopsEverSurvive(), 40);
    EXPECT_EQ(Q::levelIndex(), 0);
    EXPECT_EQ(Q::attack(), 99); // levels have no upper bound in the store
    EXPECT_EQ(Q::addedGuys(), 0);
    // Seeding happens only while the troop count is 0.
    PlayerPrefs::SetInt("total_coins", 70);
    Start();
    EXPECT_EQ(Q::totalTroopsEverSurvive(), 40);
    // Extra starting units stored above their cap read as the cap.
    PlayerPrefs::SetInt("addedGuys", 40);
    Start();
    EXPECT_EQ(Q::addedGuys(), 15);
}

TEST_F(QvPlayerDataTest, SettersClampAndEachRaisesItsEvents) {
    Start();
    int coinsRaised = 0, collectedRaised = 0, upgradeRaised = 0, warnRaised = 0;
    Q::ChangeCoins.Add([&] { ++coinsRaised; });
    Q::ChangeCollectedCoins.Add([&] { ++collectedRaised; });
    Q::ChangeUpgradeLevel.Add([&] { ++upgradeRaised; });
    Q::WarnCoins.Add([&] { ++warnRaised; });
    TransactionInfo levelEnd(TransactionPlacement::level_end);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<int()> read;
        int value, coins, collected, upgrade;
    };
    const Case cases[] = {
        {"attack below 0", [] { Q::set_attack(-3); }, Q::attack, 0, 0, 0, 1},
        {"attack above its cap is kept", [] { Q::set_attack(80); }, Q::attack, 80, 0, 0, 1},
        {"defense", [] { Q::set_defense(61); }, Q::defense, 61, 0, 0, 1},
        {"raid attack", [] { Q::set_RaidAttack(99); }, Q::RaidAttack, 99, 0, 0, 1},
        {"added guys above their cap store the cap", [] { Q::set_addedGuys(20); }, Q::addedGuys, 15, 0, 0, 1},
        {"added guys below 0", [] { Q::set_addedGuys(-4); }, Q::addedGuys, 0, 0, 0, 1},
        {"survival attack", [] { Q::set_attackSurvival(70); }, Q::attackSurvival, 59, 0, 0, 0},
        {"survival defense", [] { Q::set_defenseSurvival(-1); }, Q::defenseSurvival, 0, 0, 0, 0},
        {"survival raid attack", [] { Q::set_raidAttackSurvival(3); }, Q::raidAttackSurvival, 3, 0, 0, 1},
        {"collected", [] { Q::set_collectedCoins(4); }, Q::collectedCoins, 4, 0, 1, 0},
        {"late collected", [] { Q::set_collectedLateCoins(2); }, Q::collectedLateCoins, 2, 0, 1, 0},
        {"reset level", [] { Q::ResetLevel(); }, Q::collectedLateCoins, 0, 0, 1, 0},
        {"level start", [] { Q::LevelStart(); }, Q::collectedCoins, 0, 0, 2, 0},
        {"add gems", [&] { Q::AddGems(10, levelEnd); }, Q::coins, 10, 1, 0, 0},
        {"spend gems", [&] { Q::SpendGems(4, levelEnd); }, Q::coins, 6, 1, 0, 0},
        {"spend more than held", [&] { Q::SpendGems(9, levelEnd); }, Q::coins, 0, 1, 0, 0},
        {"level index below 0", [] { Q::set_levelIndex(-1); }, Q::levelIndex, 0, 0, 0, 0},
        {"best survival level below 0", [] { Q::set_bestSurvivalLevel(-2); }, Q::bestSurvivalLevel, 0, 0, 0,
         0},
        {"survival level below 0", [] { Q::set_survivalLevel(-2); }, Q::survivalLevel, 0, 0, 0, 0},
        {"bad guys killed below 0", [] { Q::set_badGuysKilled(-2); }, Q::badGuysKilled, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coinsRaised = collectedRaised = upgradeRaised = 0;
        c.act();
        EXPECT_EQ(c.read(), c.value);
        EXPECT_EQ(coinsRaised, c.coins);
        EXPECT_EQ(collectedRaised, c.collected);
        EXPECT_EQ(upgradeRaised, c.upgrade);
    }
    EXPECT_EQ(warnRaised, 0);
    // The mirror never goes below 0 either.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);

    // Outside survival the ratio is clamped; in survival it is not.
    Q::set_successRatio(1.4f);
    EXPECT_FLOAT_EQ(Q::successRatio(), 1);
    host.survival = true;
    Q::set_successRatio(1.4f);
    EXPECT_FLOAT_EQ(Q::successRatio(), 1.4f);
}

TEST_F(QvPlayerDataTest, ReadsFollowSurvivalThenTheCreativesPanelThenTheStore) {
    Start();
    Q::set_attack(3);
    Q::set_defense(4);
    Q::set_RaidAttack(5);
    Q::set_addedGuys(6);
    Q::set_attackSurvival(7);
    Q::set_defenseSurvival(8);
    Q::set_raidAttackSurvival(9);
    host.attack = {true, 20};
    host.defense = {true, 21};
    host.addedGuys = {true, 11};
    EXPECT_EQ(Q::attack(), 20);
    EXPECT_EQ(Q::defense(), 21);
    EXPECT_EQ(Q::RaidAttack(), 5); // no override for raid attack
    EXPECT_EQ(Q::addedGuys(), 11);
    host.survival = true;
    EXPECT_EQ(Q::attack(), 7);
    EXPECT_EQ(Q::defense(), 8);
    EXPECT_EQ(Q::RaidAttack(), 9);
    EXPECT_EQ(Q::addedGuys(), 11); // the override holds in every mode
    host.addedGuys.changed = false;
    EXPECT_EQ(Q::addedGuys(), 6);
}

TEST_F(QvPlayerDataTest, UpgradesStartTheBoostAndSendMilestones) {
    Start();
    // Each rise to a milestone or to the cap is sent; other rises and repeats are not.
    Q::set_attack(1);
    Q::set_attack(2);
    Q::set_attack(3);
    Q::set_attack(2); // a fall
    Q::set_attack(5);
    Q::set_attack(5); // a repeat
    Q::set_attack(59);
    Q::set_defense(10);
    Q::set_defense(60);
    Q::set_RaidAttack(25);
    Q::set_addedGuys(15);
    EXPECT_EQ(CustomEvents(),
              (std::vector<std::string>{"Attack1", "Attack2", "Attack5", "Attack59", "defence10", "defence60",
                                        "raid_attack25", "addedGuys15"}));

    // 4 -> 5: full boost over 5 levels; the same value again ends it.
    Q::set_attack(4);
    Q::set_attack(5);
    EXPECT_EQ(Q::upgrade(), 5);
    EXPECT_FLOAT_EQ(Q::upgradeBoost, 1.2f);
    Q::LevelUp();
    EXPECT_EQ(Q::upgrade(), 4);
    EXPECT_FLOAT_EQ(Q::upgradeBoost, 1 + 0.2f * 0.8f * 0.8f * 0.8f);
    // The countdown is stored but starts again at 0 with the application.
    EXPECT_EQ(PlayerPrefs::GetInt("upgrade"), 4);
    Start();
    EXPECT_EQ(Q::upgrade(), 0);
    EXPECT_FLOAT_EQ(Q::upgradeBoost, 1);
    Q::set_attack(5);
    EXPECT_EQ(Q::upgrade(), 0);
    EXPECT_FLOAT_EQ(Q::upgradeBoost, 1);

    // In survival the boost runs over 4 levels, for added guys and the run's own levels.
    host.survival = true;
    Q::set_addedGuys(0);
    Q::set_addedGuys(1);
    EXPECT_EQ(Q::upgrade(), 4);
    EXPECT_FLOAT_EQ(Q::upgradeBoost, 1.2f);
    Q::set_attackSurvival(0);
    EXPECT_EQ(Q::upgrade(), 0);
    Q::set_defenseSurvival(1);
    EXPECT_EQ(Q::upgrade(), 4);
    // A survival level up counts the run, not the level index.
    Q::LevelUp();
    EXPECT_EQ(Q::survivalLevel(), 1);
    EXPECT_EQ(Q::levelIndex(), 1);
    EXPECT_EQ(Q::upgrade(), 3);
}

TEST_F(QvPlayerDataTest, DifficultyRatioFollowsWinsFailsAndRestarts) {
    Start();
    Q::LevelStart();
    Q::LevelWon();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.652f);
    Q::LevelStart(); // index 0 starts over at 0.6
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.6f);
    Q::LevelFailed();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.516f);
    EXPECT_EQ(Q::levelRetries, 1);
    Q::RestartLevel(); // index 0 is the remembered index: no change
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.516f);

    // At index 4 only the first restart lowers the ratio.
    Q::set_levelIndex(4);
    Q::set_successRatio(0.6f);
    Q::LevelStart();
    Q::LevelFailed();
    Q::RestartLevel();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.516f * 0.92f);
    Q::RestartLevel();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.516f * 0.92f);
    EXPECT_EQ(Q::levelRetries, 2); // restarts within 10 s do not count
    StepSeconds(10.5);
    Q::RestartLevel();
    EXPECT_EQ(Q::levelRetries, 3);
    Q::LevelWon();
    EXPECT_EQ(Q::levelRetries, 0);
    Q::LevelUp();
    EXPECT_EQ(Q::levelIndex(), 5);

    // The remote rates are read at the moment of use.
    host.remote->successRatioIncreaseOnWin = 0.5f;
    Q::set_successRatio(0.6f);
    Q::LevelWon();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.8f);
    // Wins keep the ratio within 1 outside survival.
    for (int i = 0; i < 20; ++i)
        Q::LevelWon();
    EXPECT_LE(Q::successRatio(), 1.0f);
}

TEST_F(QvPlayerDataTest, SurvivalWinsAimAboveOneAndKeepTheBestScore) {
    Start();
    host.survival = true;
    Q::SetupSurvivalMode();
    Q::survivalScore = 40;
    Q::set_survivalLevel(4); // T = max(0.05 × 4 + 0.9, 1) = 1.1
    Q::LevelWon();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.13f * 1.1f + 0.87f * 0.6f);
    EXPECT_EQ(Q::bestSurvivalScore(), 40);
    Q::set_survivalLevel(1); // T never below 1
    Q::set_successRatio(0.6f);
    Q::LevelWon();
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.652f);
    // Unclamped: many wins late in a run go past 1.
    Q::set_survivalLevel(10);
    for (int i = 0; i < 30; ++i)
        Q::LevelWon();
    EXPECT_GT(Q::successRatio(), 1.0f);
    Q::survivalScore = 10; // a lower score leaves the best alone
    Q::LevelWon();
    EXPECT_EQ(Q::bestSurvivalScore(), 40);
    Q::SetupSurvivalMode();
    EXPECT_EQ(Q::survivalScore, 0);
    EXPECT_FLOAT_EQ(Q::successRatio(), 0.6f);
}

TEST_F(QvPlayerDataTest, OpponentBoostByMode) {
    Start();
    Q::set_successRatio(0.6f);
    EXPECT_FLOAT_EQ(Q::GetBoost(), 1.0f);
    host.selfPlaying = true;
    EXPECT_FLOAT_EQ(Q::GetBoost(), 0.6f);
    host.survival = true; // survival wins over self-play
    EXPECT_FLOAT_EQ(Q::GetBoost(), 0.6f * 0.52f / 0.6f + 0.35f);
}

TEST_F(QvPlayerDataTest, BankingTheLevelsGemsWithAndWithoutAMultiplier) {
    Start();
    Q::set_collectedCoins(10);
    Q::set_collectedLateCoins(2);
    EXPECT_EQ(Q::CollectCollectedCoins(3), 36);
    EXPECT_EQ(Q::earnedCoins, 36);
    EXPECT_EQ(Q::coins(), 36);
    EXPECT_EQ(Q::totalCoinsEverCollected(), 36);
    EXPECT_EQ(Q::collectedCoins() + Q::collectedLateCoins(), 0);
    auto reports = Transactions();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].at("placement"), "level_end");
    EXPECT_EQ(reports[0].at("nbUnits"), 12);
    EXPECT_EQ(reports[1].at("placement"), "level_end_rv");
    EXPECT_EQ(reports[1].at("nbUnits"), 24);

    Q::set_collectedCoins(5);
    EXPECT_EQ(Q::CollectCollectedCoins(1), 5);
    EXPECT_EQ(Transactions().size(), 3u); // no video share at ×1
    EXPECT_EQ(Q::coins(), 41);
}

TEST_F(QvPlayerDataTest, ClearingEmptiesTheStoreAndStartsAgain) {
    Start();
    Q::set_levelIndex(9);
    Q::set_username("Ada");
    PlayerPrefs::SetInt("sound_On", 0);
    Q::ResetScoreAndClearPrefs();
    EXPECT_EQ(Q::levelIndex(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(PlayerPrefs::HasKey("username"));
    EXPECT_FALSE(PlayerPrefs::HasKey("sound_On")); // the whole store, as the reset is meant to
}

TEST_F(QvPlayerDataTest, GemOperationsWithoutAnInstanceAreRefused) {
    TransactionInfo levelEnd(TransactionPlacement::level_end);
    Q::AddGems(5, levelEnd);
    EXPECT_EQ(Q::coins(), 0);
    EXPECT_EQ(model.GetCurrencyValue(gem), 0);
    EXPECT_TRUE(
        logs.Contains("QvPlayerData.AddGems(5): no player data exists yet", platform::log::Level::Error));
}
