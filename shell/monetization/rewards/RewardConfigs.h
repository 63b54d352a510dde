#pragma once
// Rewards by kind: a config record says what is given and how much; the rewards manager finds
// the provider registered for the record's class and has it grant the reward.
#include <memory>
#include <string>

namespace _Game::Common::Rewards {

enum class ERewardConfigType {
    None = 0,
    Coins = 1,
    Stars = 2,
    Cards = 3,
    Hoplets = 4,
    SeasonPoints = 5,
    PowerUps = 6,
    CardsPack = 7,
    Shields = 8,
    UnlockCard = 9,
    NoAds = 10,
    SeasonPremiumPass = 11
};

// Where a reward is granted.
enum class EGameLocation {
    Gameplay = 0,
    EndLevelSequence = 1,
    Multiply = 2,
    Mission = 3,
    PiggyRace = 4,
    Seasons = 5,
    Shop = 6,
    Diorama = 7,
    Cards = 8,
    Cheat = 9,
    Armory = 10
};

class IRewardConfig {
public:
    virtual ~IRewardConfig() = default;
    virtual ERewardConfigType RewardType() const = 0;
    int Amount() const { return m_Amount; }
    void SetAmount(int amount) { m_Amount = amount; }
    const std::string& TypeName() const { return m_TypeName; }

protected:
    IRewardConfig(std::string typeName, int amount) : m_TypeName(std::move(typeName)), m_Amount(amount) {}

private:
    std::string m_TypeName;
    int m_Amount;
};

template <ERewardConfigType Kind> class AmountRewardConfig : public IRewardConfig {
public:
    ERewardConfigType RewardType() const override { return Kind; }

protected:
    AmountRewardConfig(std::string typeName, int amount) : IRewardConfig(std::move(typeName), amount) {}
};

#define ORDWYN_REWARD_CONFIG(Name, Kind)                                                                     \
    class Name final : public AmountRewardConfig<ERewardConfigType::Kind> {                                  \
    public:                                                                                                  \
        explicit Name(int amount) : AmountRewardConfig(#Name, amount) {}                                     \
    };
ORDWYN_REWARD_CONFIG(CoinsRewardConfig, Coins)
ORDWYN_REWARD_CONFIG(StarsRewardConfig, Stars)
ORDWYN_REWARD_CONFIG(HopletsRewardConfig, Hoplets)
ORDWYN_REWARD_CONFIG(SeasonPointsRewardConfig, SeasonPoints)
ORDWYN_REWARD_CONFIG(CardsPackRewardConfig, CardsPack)
#undef ORDWYN_REWARD_CONFIG

class ShieldsRewardConfig final : public AmountRewardConfig<ERewardConfigType::Shields> {
public:
    ShieldsRewardConfig(int amount, bool temporal)
        : AmountRewardConfig("ShieldsRewardConfig", amount), m_Temporal(temporal) {}
    bool Temporal() const { return m_Temporal; }

private:
    bool m_Temporal;
};

class NoAdsRewardConfig final : public AmountRewardConfig<ERewardConfigType::NoAds> {
public:
    NoAdsRewardConfig() : AmountRewardConfig("NoAdsRewardConfig", 1) {}
};

class SeasonPremiumPassRewardConfig final : public AmountRewardConfig<ERewardConfigType::SeasonPremiumPass> {
public:
    SeasonPremiumPassRewardConfig() : AmountRewardConfig("SeasonPremiumPassRewardConfig", 1) {}
};

class RewardsConfigFactory {
public:
    // Amount 1 (a shield not temporal); none for the kinds without a config class.
    static std::unique_ptr<IRewardConfig> CreateReward(ERewardConfigType type);
};

// A config chosen by kind in the editor.
class EditableRewardConfig {
public:
    ERewardConfigType m_Type = ERewardConfigType::None;

    const IRewardConfig* RewardConfig() const { return m_RewardConfig.get(); }
    // Makes a fresh config when none is held or the kind changed; true when it did.
    bool UpdateByEdition();

private:
    std::unique_ptr<IRewardConfig> m_RewardConfig;
};

} // namespace _Game::Common::Rewards
