/*
 * Works out what a raid pays: picks the level's reward set, joins the earned entries to the stolen
 * currency, cuts an amount into shares and scales it by a multiplier. The functions hold no state
 * and return copies, so callers may change the results.
 */
#include "meta/raid/LevelFinishRewards.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Raid {

LevelFinishRewards::RewardSet LevelFinishRewards::GetCurrentRewards(int level, int indexOffset) const {
    if (_rewardSets.empty()) return {};
    const int count = static_cast<int>(_rewardSets.size());
    // With 4 sets, level 6 and offset -1 give 5 % 4, set 1; level 0 gives -1, which max lifts to
    // set 0.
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
        // A milestone in the stolen currency joins its entry: 120 stolen and 50 earned pay as 170.
        auto same = std::find_if(rewards.begin(), rewards.end(),
                                 [&entry](const auto& r) { return r.CurrencyData == entry.CurrencyData; });
        if (same != rewards.end())
            same->Amount += entry.Amount;
        else
            rewards.push_back(entry);
    }
    return rewards;
}

std::vector<int> SplitIntoParts(int amount, int parts) {
    const int n = std::max(1, parts);
    std::vector<int> out(static_cast<size_t>(n), 0);
    if (amount <= 0) return out;
    for (int k = 0; k < n; ++k)
        out[static_cast<size_t>(k)] = amount / n + (k < amount % n ? 1 : 0);
    return out;
}

int MultipliedAmount(int amount, float multiplier) {
    const float product = static_cast<float>(amount) * multiplier;
    if (!std::isfinite(product)) return amount;
    // As a float the largest int becomes 2147483648, one too many, so the cast below needs a
    // product strictly under it.
    constexpr float kMax = static_cast<float>(std::numeric_limits<int>::max());
    if (product >= kMax) return std::numeric_limits<int>::max();
    if (product <= -kMax) return std::numeric_limits<int>::min();
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(product));
}

} // namespace Raid
