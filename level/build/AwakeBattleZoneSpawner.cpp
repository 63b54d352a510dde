/*
 * Arms the battle zone on its own object with the configured enemy count and no boss; without a
 * zone it logs the object's path and stops.
 */
#include "level/build/AwakeBattleZoneSpawner.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "shell/flow/CrowdContracts.h"

void AwakeBattleZoneSpawner::Start() {
    Crowd::IBattleZone* zone = GetComponent<Crowd::IBattleZone>();
    if (!zone) {
        platform::log::Errorf("AwakeBattleZoneSpawner on {}: no BattleZone on the same object",
                              GetObject().Path());
        return;
    }
    zone->Init(Crowd::BattleZoneInfo{enemiesCount, false});
}
