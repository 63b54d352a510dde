/*
 * Gathers units that touch the trigger into an archer set and an enemy set, then hands out random
 * targets every frame. Contacts arrive as colliders, which the pool manager resolves to units. The
 * two sides draw on different lists: archers pick among the level's enemies in range, while only
 * enemies that entered the zone are turned on its archers.
 */
#include "crowd/zones/GoodArcherZone.h"

#include "crowd/units/GuyController.h"
#include "crowd/zones/MidBattleZoneWorld.h"
#include "framework/util/Randomizers.h"
#include "platform/core/Transform.h"
#include "shell/player/QvGameGlobals.h"

namespace Crowd {

namespace {
using RandomPick = Qor::Ordwyn::Utils::ListExtensions;
} // namespace

void GoodArcherZone::Init() {
    m_ZoneGoodGuys.Clear();
    m_ZoneBadGuys.Clear();
    m_GuyDidEnter = false;
}

void GoodArcherZone::OnDestroy() {
    m_ZoneGoodGuys.Clear();
    m_ZoneBadGuys.Clear();
}

void GoodArcherZone::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    IGuyPoolManager* pools = IGuyPoolManager::Instance();
    if (!pools) return;
    if (auto* guy = dynamic_cast<GuyController*>(pools->GetGuyForCollider(other))) OnGuyEnter(*guy);
}

void GoodArcherZone::OnGuyEnter(GuyController& guy) {
    if (guy.isArcher) m_ZoneGoodGuys.Add(guy);
    if (guy.Faction() == GuyFaction::Bad) m_ZoneBadGuys.Add(guy);
    // The height tested is the zone's, not the unit's, so a zone at or below the limit does not
    // set the flag.
    if (GetTransform().Position().y > QvGameGlobals::checkpointFSLimit) m_GuyDidEnter = true;
}

void GoodArcherZone::Update() {
    TargetingPass();
}

void GoodArcherZone::TargetingPass() {
    m_AliveGoodGuys.clear();
    m_AliveBadGuys.clear();
    m_AllBadGuys.clear();
    m_ZoneGoodGuys.CollectAlive(m_AliveGoodGuys);
    if (m_AliveGoodGuys.empty()) return; // nothing to aim: skip the scan of the level's enemies
    m_ZoneBadGuys.CollectAlive(m_AliveBadGuys);
    const MidBattleZoneWorld& world = MidBattleZoneWorld::Current();
    const std::span<IGuyController* const> badGuys =
        world.badGuys ? world.badGuys() : std::span<IGuyController* const>{};
    const platform::Vec3 zone = GetTransform().Position();
    const float range = QvGameGlobals::archerMaxDistance;
    for (IGuyController* candidate : badGuys) {
        if (!candidate || candidate->IsDead()) continue;
        // Distance is measured from the zone's position, not from each archer, and the limit
        // itself is excluded: with a range of 5, an offset of (3, 4) gives 25 >= 25 and is
        // skipped.
        if ((candidate->Position() - zone).SqrLength() >= range * range) continue;
        if (auto* guy = dynamic_cast<GuyController*>(candidate)) m_AllBadGuys.push_back(guy);
    }
    // The random pick below needs a non-empty list; returning here also leaves the zone's enemies
    // without new targets.
    if (m_AllBadGuys.empty()) return;
    for (GuyController* guy : m_AliveBadGuys)
        if (guy->State() == GuyState::Running)
            guy->SetTargetGuy(RandomPick::GetRandomElement(m_AliveGoodGuys));
    for (GuyController* guy : m_AliveGoodGuys)
        if (guy->State() == GuyState::Running) guy->SetTargetGuy(RandomPick::GetRandomElement(m_AllBadGuys));
}

} // namespace Crowd
