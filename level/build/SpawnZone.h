#pragma once
// A group of pick-up spawners in a section; each build switches them on again.
#include "level/build/CourseContracts.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

class SpawnZone : public platform::Component {
public:
    int SpawnsCount();
    // Switches every spawner of the zone on (pick-ups used in a previous run come back).
    void ResetSpawners();

private:
    // Found among the zone's active children on first use.
    void Collect();

    bool _collected = false;
    std::vector<platform::Handle<platform::Object>> _spawns;
};
