/*
 * Keeps the end chest's experience and level in the preferences and works out the requirement and
 * the reward from them. AddExp adds to the stored experience, compares the sum with XpRequired for
 * the stored level, and either saves it or hands the remainder to LevelUp.
 */
#include "original/chestroom/EndChestManager.h"

#include "original/chestroom/Rewarder.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

namespace Original {

using platform::storage::PlayerPrefs;

const Rewarder* EndChestDatas::LevelReward::GetRandomReward() const {
    if (rewards.empty()) return nullptr;
    return rewards[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(rewards.size())))];
}

int EndChestDatas::ClampedLevelReward(int level) const {
    // The inner max keeps the bounds in order for clamp even with no entries. With 5 entries,
    // level -1 gives 0 and level 7 gives 4.
    return std::clamp(level, 0, std::max(MaxLevel() - 1, 0));
}

const Rewarder* EndChestDatas::GetRandomRewarderAtLevel(int level) const {
    if (levelRewards.empty()) return nullptr;
    return levelRewards[static_cast<size_t>(ClampedLevelReward(level))].GetRandomReward();
}

std::span<const Rewarder* const> EndChestDatas::GetAllRewardAtLevel(int level) const {
    if (levelRewards.empty()) return {};
    return levelRewards[static_cast<size_t>(ClampedLevelReward(level))].Rewards();
}

EndChestManager* EndChestManager::Instance() {
    platform::Engine* engine = platform::Engine::TryGet();
    if (!engine) return nullptr;
    return engine->Service<platform::resources::Resources>().Load<EndChestManager>(kResourcePath);
}

float EndChestManager::XpChestProgress() {
    return PlayerPrefs::GetFloat(xpSaveName, 0);
}

void EndChestManager::SetXpChestProgress(float xp) {
    PlayerPrefs::SetFloat(xpSaveName, xp);
}

int EndChestManager::LevelChestProgress() {
    return PlayerPrefs::GetInt(currentLevelSaveNamee, 0);
}

void EndChestManager::SetLevelChestProgress(int level) {
    PlayerPrefs::SetInt(currentLevelSaveNamee, level);
}

float EndChestManager::XpRequired() const {
    if (!chestDatas) return EndChestDatas{}.levelUpMinimumXpRequired;
    const EndChestDatas& d = *chestDatas;
    // Without levels the curve has no length to run along: the top requirement.
    const float along =
        d.MaxLevel() > 0 ? static_cast<float>(LevelChestProgress()) / static_cast<float>(d.MaxLevel()) : 1.0f;
    // With the default tuning, 10 levels and a stored level of 5, along and c are both 0.5 and the
    // requirement is 100 + 0.5 * 900 = 550.
    const float c = std::clamp(d.progressXpCurve.Evaluate(along), 0.0f, 1.0f);
    return d.levelUpMinimumXpRequired + c * (d.levelUpMaximumXpRequird - d.levelUpMinimumXpRequired);
}

void EndChestManager::AddExp(float quantity) {
    _lastIsLevelUp = false;
    const float progress = XpChestProgress() + quantity;
    const float required = XpRequired();
    if (progress >= required) {
        // One call gains at most one level: against a requirement of 100, a sum of 105 or of 305
        // both give one level and 5 left over.
        LevelUp(std::fmod(progress, required));
        return;
    }
    SetXpChestProgress(progress);
    OnAddXp.Raise(progress);
}

void EndChestManager::LevelUp(float restXp) {
    SetXpChestProgress(restXp);
    SetLevelChestProgress(LevelChestProgress() + 1);
    OnLevelUp.Raise(restXp);
    _lastIsLevelUp = true;
}

int EndChestManager::GetReward(bool usedRV) const {
    // LevelUp has already moved the stored level on, hence the - 1. Each call draws anew, so two
    // calls can give different amounts.
    const Rewarder* rewarder =
        chestDatas ? chestDatas->GetRandomRewarderAtLevel(LevelChestProgress() - 1) : nullptr;
    if (!rewarder) return 0;
    return usedRV ? rewarder->GetRvRewardAmount() : rewarder->GetRewardAmount();
}

} // namespace Original
