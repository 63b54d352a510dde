#pragma once
// The run loop's global remote tuning, delivered by the publisher under the run loop's name for
// it. It is declared here, below the run loop, because the channel bridge forces the mode switch
// `preserveOriginalGame` on the publisher's copy as soon as it wakes.
#include <nlohmann/json.hpp>

#include <string_view>

struct GameGlobalsRemote {
    static constexpr std::string_view kRemoteKey = "QvGameManager.GameGlobalsRemote";

    float successRatioIncreaseOnWin = 0.13f;
    float successRatioDecreaseOnFail = 0.14f;
    bool creativesManagerOn = true;
    bool freezeTimeDuringAds = true;
    bool crossPromoAtGameOver = true;
    bool crossPromoAtLevelComplete = true;
    bool hapticEnabled = true;
    bool badGuyDeathHaptic = true;
    bool goodGuyDeathHaptic = false;
    bool hapticDigging = false;
    bool hapticGems = true;
    float hapticMinTime = 0.2f;
    bool hapticInSurvival = false;
    bool separateUpgradeRVLock = false;
    bool hoplitsEnabled = false;
    // True runs the original game, false the newer meta.
    bool preserveOriginalGame = true;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameGlobalsRemote, successRatioIncreaseOnWin,
                                                successRatioDecreaseOnFail, creativesManagerOn,
                                                freezeTimeDuringAds, crossPromoAtGameOver,
                                                crossPromoAtLevelComplete, hapticEnabled, badGuyDeathHaptic,
                                                goodGuyDeathHaptic, hapticDigging, hapticGems, hapticMinTime,
                                                hapticInSurvival, separateUpgradeRVLock, hoplitsEnabled,
                                                preserveOriginalGame)
};
