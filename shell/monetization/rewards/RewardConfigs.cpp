/*
 * Builds default reward configs by kind and keeps an editable config in step with its chosen kind.
 */
#include "shell/monetization/rewards/RewardConfigs.h"

namespace _Game::Common::Rewards {

std::unique_ptr<IRewardConfig> RewardsConfigFactory::CreateReward(ERewardConfigType type) {
    switch (type) {
    case ERewardConfigType::Coins:
        return std::make_unique<CoinsRewardConfig>(1);
    case ERewardConfigType::Stars:
        return std::make_unique<StarsRewardConfig>(1);
    case ERewardConfigType::Hoplets:
        return std::make_unique<HopletsRewardConfig>(1);
    case ERewardConfigType::SeasonPoints:
        return std::make_unique<SeasonPointsRewardConfig>(1);
    case ERewardConfigType::CardsPack:
        return std::make_unique<CardsPackRewardConfig>(1);
    case ERewardConfigType::Shields:
        return std::make_unique<ShieldsRewardConfig>(1, false);
    case ERewardConfigType::NoAds:
        return std::make_unique<NoAdsRewardConfig>();
    case ERewardConfigType::SeasonPremiumPass:
        return std::make_unique<SeasonPremiumPassRewardConfig>();
    // These kinds have no config class here, so callers must expect null. Naming them instead of
    // using a default lets a compiler warn when a new kind is left out; the last return covers
    // values outside the enum.
    case ERewardConfigType::None:
    case ERewardConfigType::Cards:
    case ERewardConfigType::PowerUps:
    case ERewardConfigType::UnlockCard:
        return nullptr;
    }
    return nullptr;
}

bool EditableRewardConfig::UpdateByEdition() {
    // A matching config is kept, so pointers from RewardConfig() stay valid. Switching from Coins
    // to Stars destroys the old one.
    if (m_RewardConfig && m_RewardConfig->RewardType() == m_Type) return false;
    m_RewardConfig = RewardsConfigFactory::CreateReward(m_Type);
    return true;
}

} // namespace _Game::Common::Rewards
