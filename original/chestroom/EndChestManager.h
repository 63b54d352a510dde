#pragma once
// The end chest's progress: experience and chest level in the preferences store, the
// requirement of each level along the tuning's curve, and the gems of the chest's level.
#include "framework/util/Event.h"
#include "platform/tween/AnimationCurve.h"

#include <span>
#include <string_view>
#include <vector>

namespace Original {

class Rewarder;

namespace EndChestKeys {
inline constexpr std::string_view xp = "End_Chest_Xp";
inline constexpr std::string_view level = "End_Chest_Level";
} // namespace EndChestKeys

// The tuning: the requirement runs from the minimum at level 0 along the curve to the maximum
// at the last level and stays there; one reward entry per chest level.
class EndChestDatas {
public:
    struct LevelReward {
        std::vector<const Rewarder*> rewards;
        std::span<const Rewarder* const> Rewards() const { return rewards; }
        // Uniform; none for an empty entry.
        const Rewarder* GetRandomReward() const;
    };

    float levelUpMinimumXpRequired = 100;
    float levelUpMaximumXpRequird = 1000;
    platform::tween::AnimationCurve progressXpCurve = platform::tween::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<LevelReward> levelRewards;

    int MaxLevel() const { return static_cast<int>(levelRewards.size()); }
    int ClampedLevelReward(int level) const;
    const Rewarder* GetRandomRewarderAtLevel(int level) const;
    std::span<const Rewarder* const> GetAllRewardAtLevel(int level) const;
};

class EndChestManager {
public:
    static constexpr std::string_view xpSaveName = EndChestKeys::xp;
    static constexpr std::string_view currentLevelSaveNamee = EndChestKeys::level;
    static constexpr std::string_view kResourcePath = "EndChestManager";

    // The asset at "EndChestManager", loaded on first use; none (logged) when it fails to load.
    static EndChestManager* Instance();

    Qor::Event<float> OnAddXp;
    Qor::Event<float> OnLevelUp;
    const EndChestDatas* chestDatas = nullptr;

    static float XpChestProgress();
    static void SetXpChestProgress(float xp);
    static int LevelChestProgress();
    static void SetLevelChestProgress(int level);
    float PercentProgress() const { return XpChestProgress() / XpRequired(); }
    bool LastIsLevelUp() const { return _lastIsLevelUp; }

    float XpRequired() const;
    void AddExp(float quantity);
    void LevelUp(float restXp);
    // The gems a chest grants now: a random rewarder of the previous chest level (the first
    // level's at level 0); 0 when there is none.
    int GetReward(bool usedRV) const;

private:
    bool _lastIsLevelUp = false;
};

} // namespace Original
