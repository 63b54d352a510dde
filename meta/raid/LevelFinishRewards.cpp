#include "meta/raid/LevelFinishRewards.h"

#include <algorithm>

namespace Raid {

LevelFinishRewards::RewardSet LevelFinishRewards::GetCurrentRewards(int level, int indexOffset) const {
    if (_rewardSets.empty()) return {};
    const int count = static_cast<int>(_rewardSets.size());
    const int k = std::max(0, (level + indexOffset) % count);
    return _rewardSets[static_cast<size_t>(k)];
}

std::vector<LevelFinishRewards::Reward> FillRewards(const LevelFinishRewards::RewardSet& set, float stolen,
                                                    const Data::CurrencyData* stolenCurrency,
                                                    int buildingsDestroyed) {
    std::vector<LevelFinishRewards::Reward> rewards;
    if (stolen > 0 && stolenCurrency) rewards.push_back({stolenCurrency, static_cast<int>(stolen)});
    for (size_t i = 0; i < set.Rewards.size() && static_cast<int>(i) < buildingsDestroyed; ++i) {
        const LevelFinishRewards::Reward& entry = set.Rewards[i];
        auto same = std::find_if(rewards.begin(), rewards.end(),
                                 [&entry](const auto& r) { return r.CurrencyData == entry.CurrencyData; });
        if (same != rewards.end())
            same->Amount += entry.Amount;
        else
            rewards.push_back(entry);
    }
    return rewards;
}

} // namespace Raid
