#pragma once
// The player fixture with the original game's player data bound to a fresh model, a host whose
// survival flag and creatives-panel entries the test sets, and the custom events sent so far.
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"
#include "tests/shell/player/PlayerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace player_test {

struct FakeHost final : IQvPlayerDataHost {
    bool IsSurvival() const override { return survival; }
    QvOverride AttackOverride() const override { return attack; }
    QvOverride DefenseOverride() const override { return defense; }
    QvOverride AddedGuysOverride() const override { return addedGuys; }
    bool SelfPlaying() const override { return selfPlaying; }
    float SurvivalDifficultyIncrease() const override { return difficultyIncrease; }
    bool SurvivalEnabled() const override { return survivalEnabled; }
    std::shared_ptr<const GameGlobalsRemote> Remote() const override { return remote; }

    bool survival = false;
    QvOverride attack, defense, addedGuys;
    bool selfPlaying = false;
    float difficultyIncrease = 0.05f;
    bool survivalEnabled = true;
    std::shared_ptr<GameGlobalsRemote> remote = std::make_shared<GameGlobalsRemote>();
};

class QvPlayerDataTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        QvPlayerDataHost::Install(&host);
    }
    void TearDown() override {
        data.reset();
        for (QvPlayerData::ChangeEvent* e :
             {&QvPlayerData::ChangeCoins, &QvPlayerData::WarnCoins, &QvPlayerData::ChangeCollectedCoins,
              &QvPlayerData::ChangeUpgradeLevel})
            e->Clear();
        QvPlayerDataHost::Install(nullptr);
        PlayerTest::TearDown();
    }
    // A start of the application: the store read again from its file, then the player data made.
    QvPlayerData& Start(std::function<void()> savePlayerSlot = {}) {
        data.reset();
        platform::storage::PlayerPrefs::Reset();
        data = std::make_unique<QvPlayerData>(model, gem, std::move(savePlayerSlot));
        return *data;
    }
    // The names of the custom analytics events sent so far.
    std::vector<std::string> CustomEvents() {
        std::vector<std::string> out;
        if (!std::filesystem::exists(Sdk().AnalyticsFile())) return out;
        for (const nlohmann::json& line : ReadJsonLines(Sdk().AnalyticsFile()))
            if (line.value("event", "") == "custom_event") out.push_back(line.at("params").at("name"));
        return out;
    }

    FakeHost host;
    PlayerModel model;
    std::unique_ptr<QvPlayerData> data;
};

} // namespace player_test
