/*
 * Caches handles to a zone's spawner objects on first use, so that spawners switched off during a
 * run can still be reached and switched on again.
 */
#include "level/build/SpawnZone.h"

#include "platform/core/Object.h"

void SpawnZone::Collect() {
    if (_collected) return;
    // Set even when the search finds nothing, so an empty zone is not searched again.
    _collected = true;
    std::vector<ISpawner*> found;
    GetObject().GetComponentsInChildren<ISpawner>(found);
    _spawns.reserve(found.size());
    for (ISpawner* spawner : found)
        _spawns.emplace_back(&spawner->SpawnerObject());
}

int SpawnZone::SpawnsCount() {
    Collect();
    return static_cast<int>(_spawns.size());
}

void SpawnZone::ResetSpawners() {
    Collect();
    for (auto& spawn : _spawns)
        if (platform::Object* object = spawn.Get()) object->SetActive(true);
}
