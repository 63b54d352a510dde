/*
 * Carries out the grants for tickets and for ad removal, the first through HopletsManager and the
 * second through Brindle's premium state.
 */
#include "shell/monetization/rewards/RewardProviders.h"

#include "shell/monetization/Brindle.h"
#include "shell/monetization/rewards/Hoplets.h"

namespace _Game::Common::Rewards {

void HopletsRewardProvider::GiveReward(const HopletsRewardConfig& config, EGameLocation location,
                                       int rewardMultiplier) {
    static_cast<void>(location);
    // An amount of 5 with multiplier 2 adds 10 tickets. Going through Increment also sets the
    // manager's WereHopletsPurchased flag.
    m_HopletsManager.Increment(rewardMultiplier * config.Amount());
}

} // namespace _Game::Common::Rewards

namespace Rewards {

void NoAdsRewardProvider::GiveReward(const _Game::Common::Rewards::NoAdsRewardConfig& config,
                                     _Game::Common::Rewards::EGameLocation location, int rewardMultiplier) {
    static_cast<void>(config);
    static_cast<void>(location);
    static_cast<void>(rewardMultiplier);
    // Premium is either on or off, so the multiplier has no effect and a repeated grant does
    // nothing.
    if (!Brindle::IsPremium()) Brindle::EnablePremium();
}

bool NoAdsRewardProvider::IsOwned(const _Game::Common::Rewards::NoAdsRewardConfig& config) {
    static_cast<void>(config);
    return Brindle::IsPremium();
}

} // namespace Rewards
