/*
 * Works out gem amounts for the end chest and credits them to the player, with a placement that
 * tells plain rewards from video ones.
 */
#include "original/chestroom/Rewarder.h"

#include "platform/core/Random.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TransactionInfo.h"

#include <cmath>

namespace Original {

int RewarderGems::GetRewardAmount() const {
    // A reversed range is accepted too: 60 to 50 gives 60, with no draw.
    if (quantityMin >= quantityMax) return quantityMin;
    return platform::Random::Range(quantityMin, quantityMax);
}

int RewarderGems::GetRvRewardAmount() const {
    return static_cast<int>(std::nearbyint(rvMultiplicator * static_cast<float>(GetRewardAmount())));
}

void RewarderGems::GetReward() const {
    QvPlayerData::AddGems(GetRewardAmount(), TransactionInfo(TransactionPlacement::level_end));
}

void RewarderGems::GetRvReward() const {
    QvPlayerData::AddGems(GetRvRewardAmount(), TransactionInfo(TransactionPlacement::level_end_rv));
}

} // namespace Original
