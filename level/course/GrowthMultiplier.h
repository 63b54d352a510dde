#pragma once
// Turns each own unit that crosses its gate into `value` units, once per unit: the copies it
// makes are marked so that this gate never multiplies them again.
#include "level/course/GrowthEffectorBehaviour.h"

#include <cstdint>
#include <vector>

class GrowthMultiplier final : public AGrowthEffectorBehaviour {
public:
    // A unit closer than this to where it was spawned is not multiplied (a copy just made by
    // an earlier gate overlapping this one).
    static constexpr float kMinTravel = 2.0f;

    float spawnAreaRadius = 0.2f;

    void OnInit() override;
    bool OnGuyInteraction(Crowd::IGuyController& guy) override;

    bool Handled(Crowd::IGuyController& guy) const;

private:
    std::vector<uint64_t> _multipliedGuys;
};
