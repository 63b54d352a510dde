#pragma once
// A reward of the end chest, as a data asset: what it shows and how much it grants, plainly
// or after a rewarded video. RewarderGems grants gems.
#include <string>
#include <string_view>

namespace Original {

class Rewarder {
public:
    virtual ~Rewarder() = default;
    virtual std::string_view Icon() const = 0;
    virtual int QuantityMin() const = 0;
    virtual int QuantityMax() const = 0;
    virtual float RvMultiplicator() const = 0;
    // Grant the plain or the rewarded-video reward.
    virtual void GetReward() const = 0;
    virtual void GetRvReward() const = 0;
    virtual int GetRewardAmount() const = 0;
    virtual int GetRvRewardAmount() const = 0;
};

class RewarderGems final : public Rewarder {
public:
    std::string icon;
    int quantityMin = 50;
    int quantityMax = 50;
    float rvMultiplicator = 3;

    std::string_view Icon() const override { return icon; }
    int QuantityMin() const override { return quantityMin; }
    int QuantityMax() const override { return quantityMax; }
    float RvMultiplicator() const override { return rvMultiplicator; }
    void GetReward() const override;
    void GetRvReward() const override;
    // From quantityMin up to but not including quantityMax; quantityMin when they are equal.
    int GetRewardAmount() const override;
    // rvMultiplicator times such an amount, to the nearest (halves to even).
    int GetRvRewardAmount() const override;
};

} // namespace Original
