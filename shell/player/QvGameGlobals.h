#pragma once
// The original game's balancing constants and price tables. Every member is static: the
// component a scene may hold is only a marker. Values are plain fields, not constexpr, because a
// few are changed at run time (the quality governor flips cuteBody, self-play drops
// minNumberOfBadGuys to 1, the settings view turns creativesManagerOn on for testers).
//
// `upradeCooldown` and `upradeBounce` are spelled as the rest of the game names them.
#include "platform/core/Component.h"

#include <string>
#include <vector>

class QvGameGlobals final : public platform::Component {
public:
    static inline bool winCamera = true;
    static inline bool fixedCamera = true;
    static inline float maxSpeed = 12;

    // Unit stats at upgrade level 0 and at the top level.
    static inline float minHealth = 0.4f;
    static inline float maxHealth = 5;
    static inline float minAttack = 1;
    static inline float maxAttack = 12.5f;

    // Opponents' strength factor right after an upgrade, and the levels over which it fades.
    static inline float upgradeBoost = 1.2f;
    static inline int upgradeBoostTime = 5;
    static inline int upgradeBoostTimeSurvival = 4;

    // Upgrade caps.
    static inline int upgradeMaxAttack = 59;
    static inline int upgradeMaxDefense = 60;
    static inline int upgradeMaxRaidAttack = 60;
    static inline int upgradeMaxAddedGuys = 15;

    // Levels per visual theme (the last of each block is a boss level), and the bonus rhythm.
    static inline int themeLevels = 10;
    static inline int bonusLevelFrequency = 5;
    static inline int minNumberOfBadGuys = 10;
    static inline int maxNumberOfBadGuys = 110;
    static inline float badGuyHealth = 0.75f;
    // Contact damage with a boss, per physics step.
    static inline float bossDamage = 0.025f;
    static inline float finalSprintSpeed = 1.6f;
    static inline int upradeCooldown = 5;
    static inline bool upradeBounce = true;
    static inline int firstMultiEnd = 0;

    // Gates.
    static inline bool shrinkGrowth = true;
    static inline float shrinkGrowthSize = 0.5f;
    static inline bool cuteBody = true;
    static inline bool cuteUpgradeBody = true;
    static inline bool negativeGrowthHaptic = true;
    static inline std::vector<int> randomGrowthValues = {2, 3, 4, 3};
    static inline float randomGrowthTime = 0.75f;

    static inline float timeOutGuyOutside = 2;
    static inline float checkpointFSLimit = 5;
    static inline bool masterSoundOn = true;
    static inline bool debugInterstitial = false;

    // Archers and arrows.
    static inline float archerMinDistance = 3;
    static inline float archerMaxDistance = 10;
    static inline float archerMaxAimTime = 5;
    static inline float archerMinAimTime = 1;
    static inline float goodArcherMaxAimTime = 2;
    static inline float goodArcherMinAimTime = 1;
    static inline float arrowSpeed = 1.5f;
    static inline float arrowHeightFactor = 0.6f;
    static inline bool arrowsDeadly = true;
    static inline float arrowStrength = 0.25f;
    static inline bool arrowSplat = true;
    static inline float arrowMissRadius = 1;
    // Degrees per second.
    static inline float archerTurnSpeed = 180;

    static inline bool removeBadGuysOutsideScreen = true;
    // The extra-units offer when its remote record is off.
    static inline std::vector<int> goodGuyBoosts = {3, 5, 7, 10, 7, 5, 3};
    static inline bool colorCycleStaircase = false;
    static inline float convertedUnitLifeTime = 3;
    static inline bool hideRestartButtonInLevelCompleted = true;
    static inline float offlineAdsCooldown = 30;
    static inline float unfreezeTime = 1.5f;
    static inline bool creativesManagerOn = false;
    static inline std::string videoWord;

    // Price of the unit upgrade at `index`; past the table (or negative) 50000. Cohort
    // "Counter187" has its own, longer table.
    static int GetPrice(int index);
    // Price of the extra-units purchase at `index`.
    static int GetBasicAddedGuysPrice(int index);
    // Gems of an end-of-level chest or staircase step by level index.
    static int GetNewBalancingEndReward(int index);
};
