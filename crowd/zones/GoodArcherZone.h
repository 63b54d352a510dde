#pragma once
// A stretch of track where the player's own archers fire at enemies in range. Units join the
// zone by crossing its own trigger: archers join its archer set, enemies its enemy set (a unit
// that is both joins both). Every frame, while an own archer of the zone lives and an enemy of
// the level stands within range, the zone's archers aim at random enemies in range and the
// zone's enemies turn on random archers of the zone.
//
// Members leave the sets when they leave the level, and the section's re-arm empties them, so
// the sets do not grow over a run nor hold pooled units serving elsewhere.
#include "crowd/zones/MidBattleZoneUnits.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/physics/Contacts.h"

#include <vector>

namespace Crowd {

class GuyController;

class GoodArcherZone final : public platform::Component,
                             public IInitializable,
                             public platform::physics::IContactListener {
public:
    int ZoneGoodGuyCount() const { return m_ZoneGoodGuys.Size(); }
    int ZoneBadGuyCount() const { return m_ZoneBadGuys.Size(); }
    bool HasZoneGoodGuy(const GuyController& guy) const { return m_ZoneGoodGuys.Contains(guy); }
    bool HasZoneBadGuy(const GuyController& guy) const { return m_ZoneBadGuys.Contains(guy); }
    // A unit has crossed the trigger since the last re-arm.
    bool GuyDidEnter() const { return m_GuyDidEnter; }

    // IInitializable: empties both sets.
    void Init() override;
    // A unit crossed the zone's trigger.
    void OnGuyEnter(GuyController& guy);
    // One pairing pass, as each frame runs it.
    void TargetingPass();

    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    MidZoneUnitSet m_ZoneGoodGuys;
    MidZoneUnitSet m_ZoneBadGuys;
    std::vector<GuyController*> m_AliveGoodGuys;
    std::vector<GuyController*> m_AliveBadGuys;
    std::vector<GuyController*> m_AllBadGuys;
    bool m_GuyDidEnter = false;
};

} // namespace Crowd
