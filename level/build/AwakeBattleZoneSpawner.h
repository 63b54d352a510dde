#pragma once
// Arms the battle zone on its own object when it starts, for zones placed outside a level
// build (test and showcase scenes).
#include "platform/core/Component.h"

class AwakeBattleZoneSpawner : public platform::Component {
public:
    // Handed to the zone (0 arms it empty, as a zone with no enemies of its own).
    int enemiesCount = 0;

    void Start() override;
};
