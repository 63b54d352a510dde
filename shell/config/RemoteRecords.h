#pragma once
// The remote tuning records of the shell and the level run, each with its defaults and the key
// the publisher delivers it under (GameGlobalsRemote lives with the channel bridge, which forces
// its mode switch). Members absent from a delivered item keep these defaults.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// Interstitial pacing, passed unchanged to the publisher SDK, and the banner switch.
struct AdsFrequencyRemote {
    static constexpr std::string_view kRemoteKey = "QvGameManager.AdsFrequencyRemote";

    int delayBeforeFirstInterstitialAd = 30;
    int delayBetweenInterstitialAds = 40;
    int maxGamesBetweenInterstitialAds = 3;
    int delayBetweenRewardedVideoAndInterstitial = 5;
    bool showBanner = true;
    bool useFsIfHigherValue = false;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AdsFrequencyRemote, delayBeforeFirstInterstitialAd,
                                                delayBetweenInterstitialAds, maxGamesBetweenInterstitialAds,
                                                delayBetweenRewardedVideoAndInterstitial, showBanner,
                                                useFsIfHigherValue)
};

// Extra starting units for a rewarded video.
struct AdditionalUnitsRVSettings {
    static constexpr std::string_view kRemoteKey = "AdditionalUnitsRVSettings";

    bool enabled = false;
    int amountOfUnits = 20;
    int fixedAmountOfUnits = 10;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AdditionalUnitsRVSettings, enabled, amountOfUnits,
                                                fixedAmountOfUnits)
};

struct CastleSettings {
    static constexpr std::string_view kRemoteKey = "CastleSettings";

    int unlocksAfterLevel = 0;
    bool setFullUnits = false;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CastleSettings, unlocksAfterLevel, setFullUnits)
};

// Which level catalogue the builder uses.
struct LevelDatabaseSettings {
    static constexpr std::string_view kRemoteKey = "LevelDatabaseSettings";

    enum class LevelDatabaseName {
        Default = 0,
        DefaultEasierOnboarding = 1,
        QorStandardLevels = 2,
        QorRandomOnly = 3,
        FixedChurn = 4
    };

    bool enabled = false;
    std::string databaseName = "Default";

    // The catalogue `databaseName` names; Default for a name that is none. The text is only ever
    // compared with the member names, never used to build a path.
    LevelDatabaseName ParsedDatabaseName() const;
    static std::string_view Name(LevelDatabaseName name);

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LevelDatabaseSettings, enabled, databaseName)
};

struct LevelProgressionSettings {
    static constexpr std::string_view kRemoteKey = "LevelProgressionSettings";

    bool levelProgressionEnabled = false;
    int startLevel = 3;
    float difficultyMultiplier = 0.65f;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LevelProgressionSettings, levelProgressionEnabled, startLevel,
                                                difficultyMultiplier)
};

struct NewMetaSettings {
    static constexpr std::string_view kRemoteKey = "NewMetaSettings";

    bool ForceMatchmakingScreen = false;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(NewMetaSettings, ForceMatchmakingScreen)
};

struct PowerSettings {
    static constexpr std::string_view kRemoteKey = "PowerSettings";

    bool heroEnabled = true;
    int unlockAtLevel = 10;
    bool useNewMissions = false;
    bool useNewHero = false;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PowerSettings, heroEnabled, unlockAtLevel, useNewMissions,
                                                useNewHero)
};

// Buying extra starting units with gems: price = cost + level index x costIncreasePerLevel.
struct UnitsWithGemsSettings {
    static constexpr std::string_view kRemoteKey = "UnitsWithGemsSettings";

    bool enabled = false;
    int amountOfUnits = 20;
    int cost = 50;
    int costIncreasePerLevel = 25;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UnitsWithGemsSettings, enabled, amountOfUnits, cost,
                                                costIncreasePerLevel)
};
