#pragma once
// The home scene's small records: its settings asset (the delays between the reward flights of
// a level-up), a reward payload and the injection ids.
#include <string_view>

namespace Home {

class HomeSettingsData {
public:
    float DelayBetweenCoinAndXpDoober = 0.5f; // seconds
    float DelayBetweenXpAndLevelUp = 0.5f;    // seconds
};

struct RewardPayload {
    int Currency = 0;
    int Xp = 0;
};

struct InjectTags {
    static constexpr std::string_view UpgradeBadge = "UpgradeBadge";
};

} // namespace Home
