#pragma once
// Equipment records with random bonuses: a tier drawn by weight, then as many distinct bonus
// kinds as the tier's number, each with a whole value drawn from its range.
#include "framework/util/Randomizers.h"

#include <string>
#include <vector>

enum class ArtifactTier { None = 0, Common = 1, Rare = 2, Epic = 3, Legendary = 4, God = 5 };

enum class ArtifactPropertyType {
    None = 0,
    Attack = 1,
    AttackPercent = 2,
    Defence = 3,
    DefencePercent = 4,
    Raid = 5,
    RaidPercent = 6,
    GoldPercent = 7,
    GemsPercent = 8,
    ExtraUnits = 9
};

struct ArtifactProperty {
    ArtifactPropertyType type = ArtifactPropertyType::None;
    float value = 0;
};

struct Artifact {
    std::string id;
    ArtifactTier tier = ArtifactTier::None;
    std::vector<ArtifactProperty> properties;
};

struct RangeValue {
    int min = 0;
    int max = 0;
};

struct TierWeight final : IWeighted {
    int weight = 0;
    ArtifactTier tier = ArtifactTier::None;
    TierWeight(int w = 0, ArtifactTier t = ArtifactTier::None) : weight(w), tier(t) {}
    float Weight() const override { return static_cast<float>(weight); }
};

struct PropertyConfig final : IWeighted {
    ArtifactPropertyType type = ArtifactPropertyType::None;
    int weight = 1;
    RangeValue range;
    PropertyConfig(ArtifactPropertyType t = ArtifactPropertyType::None, int w = 1, RangeValue r = {})
        : type(t), weight(w), range(r) {}
    float Weight() const override { return static_cast<float>(weight); }
};

class ArtifactsConfig {
public:
    std::vector<TierWeight> tierWeights;
    std::vector<PropertyConfig> properties;
    Artifact test;

    // None when no tier has a weight.
    ArtifactTier RandomizeArtifactTier() const;
    // A tier above the number of property kinds gets every kind once (logged); a range whose max
    // is not above its min gives its min.
    Artifact GenerateArtifact() const;
    void GenerateTest() { test = GenerateArtifact(); }
};
