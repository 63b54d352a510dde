#pragma once
// A group of enemies standing on the track between the start and the final zone. Arming (by
// the section at each level build, or at start) spawns the enemies in a circle around the zone;
// own units that cross one of the zone's engage triggers join the zone and charge, the first of
// them starts the power's battle against the zone's enemies, and every frame the zone pairs
// idle own units and idle enemies at random until every enemy is dead.
#include "crowd/zones/MidBattleZoneUnits.h"
#include "framework/util/Event.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <vector>

namespace Crowd {

class EngageZoneTrigger;
class GuyController;

class MidBattleZone : public platform::Component, public IInitializable {
public:
    // Template values.
    int enemiesCount = 0;
    float spawnRadius = 1;
    // Rows of the archer grid (ArcherZone only; 0 or less: a ring).
    int enemyRows = 1;
    bool initOnStart = false;

    // Every zone enemy is dead (last pass).
    bool Conquered() const { return m_Conquered; }
    // Zone enemies not dead (last pass).
    int RemainingBadGuys() const { return m_RemainingBadGuys; }
    // The zone's battle has started; latched only above the checkpoint height, so a lower zone
    // starts the power's battle again for every unit that enters.
    bool GuyDidEnter() const { return m_GuyDidEnter; }
    int ZoneBadGuyCount() const { return m_ZoneBadGuys.Size(); }
    int ZoneGoodGuyCount() const { return m_ZoneGoodGuys.Size(); }
    bool HasZoneBadGuy(const GuyController& guy) const { return m_ZoneBadGuys.Contains(guy); }
    bool HasZoneGoodGuy(const GuyController& guy) const { return m_ZoneGoodGuys.Contains(guy); }
    // The zone enemies still standing as objects, in spawn order.
    void GetZoneBadGuys(std::vector<GuyController*>& out) const { m_ZoneBadGuys.CollectAll(out); }
    int TriggerCount() const { return static_cast<int>(m_Triggers.size()); }

    // IInitializable: empties both sets, spawns the enemies and re-arms the battle start.
    void Init() override;
    // An own unit crossed an engage trigger.
    virtual void OnZoneEnter(GuyController& guy);
    // The unit leaves the level: it leaves both sets (the sets also watch this themselves).
    void RemovedGuy(GuyController& guy);
    // One pairing pass, as each frame runs it.
    virtual void TargetingPass();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // An own unit back from a chase that ran out leaves the zone's set: true when it did.
    bool ReleasedAfterGivingUp(GuyController& guy);
    // Called once for each own unit that joins the zone's set.
    virtual void OnJoined(GuyController& guy) { (void)guy; }
    void SetGuyDidEnter(bool entered) { m_GuyDidEnter = entered; }
    // Places one spawned enemy: lists it as the zone's, with its stats set.
    void AddZoneBadGuy(GuyController& guy);
    // A uniform point of the spawn circle around the zone (the engine's generator).
    platform::Vec3 RandomSpawnPoint() const;
    // Counts the zone enemies into m_AliveBadGuys, Conquered and RemainingBadGuys; returns the
    // number found dead.
    int ScanBadGuys();

    MidZoneUnitSet m_ZoneBadGuys;
    MidZoneUnitSet m_ZoneGoodGuys;
    std::vector<GuyController*> m_AliveGoodGuys;
    std::vector<GuyController*> m_AliveBadGuys;
    bool m_Conquered = false;
    int m_RemainingBadGuys = 0;

private:
    void StartBattle();

    struct TriggerLink {
        platform::Handle<EngageZoneTrigger> trigger;
        Qor::Event<GuyController&>::Token token = 0;
    };
    std::vector<TriggerLink> m_Triggers;
    std::vector<GuyController*> m_BattleEnemies;
    bool m_GuyDidEnter = false;
};

} // namespace Crowd
