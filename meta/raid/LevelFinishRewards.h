#pragma once
// The level-end raid's milestone rewards: one set per level (in turn), entry i earned once at
// least i + 1 buildings are down; and the pay list the level-finished screen builds from it.
#include <vector>

namespace Data {
class CurrencyData;
}

namespace Raid {

class LevelFinishRewards {
public:
    struct Reward {
        const Data::CurrencyData* CurrencyData = nullptr;
        int Amount = 0;
    };
    struct RewardSet {
        std::vector<Reward> Rewards;
    };

    std::vector<RewardSet> _rewardSets;

    // A copy of the set for level + offset (remainder of truncated division; a negative index
    // gives set 0); an empty set when the table holds none.
    RewardSet GetCurrentRewards(int level, int indexOffset) const;
};

// The stolen currency first (when anything was stolen), then the set's entries earned by the
// destroyed buildings, one entry per currency.
std::vector<LevelFinishRewards::Reward> FillRewards(const LevelFinishRewards::RewardSet& set, float stolen,
                                                    const Data::CurrencyData* stolenCurrency,
                                                    int buildingsDestroyed);

// `amount` dealt out one unit at a time over `parts` shares in turn (at least one share).
std::vector<int> SplitIntoParts(int amount, int parts);
// amount x multiplier in single precision, rounded to the nearest integer, halves to even.
int MultipliedAmount(int amount, float multiplier);

} // namespace Raid
