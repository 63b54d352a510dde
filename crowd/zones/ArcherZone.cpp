/*
 * Spawns a zone's archers and hands out targets for both sides. Init fills the zone's enemy list
 * through AddArcher, and each TargetingPass rebuilds its lists of living units before it assigns
 * anything. The two sides draw from different lists: own units inside the zone target living
 * archers, while archers target any own unit near enough to the zone.
 */
#include "crowd/zones/ArcherZone.h"

#include "crowd/units/GuyController.h"
#include "crowd/zones/MidBattleZoneWorld.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/util/Randomizers.h"
#include "platform/core/Transform.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>

namespace Crowd {

namespace {
using RandomPick = Qor::Ordwyn::Utils::ListExtensions;
} // namespace

void ArcherZone::Init() {
    m_ZoneBadGuys.Clear();
    m_ZoneGoodGuys.Clear();
    m_Conquered = false;
    if (enemyRows > 0) {
        // Integer division drops the remainder: 10 enemies in 3 rows make 3 columns and 9 archers.
        // Fewer enemies than rows make 0 columns and no archers.
        m_EnemyCols = enemiesCount / enemyRows;
        // Centres the grid on the zone: 3 columns start at offset -1 and 2 columns at -0.5, in
        // units of the step.
        const float offsetX = 0.5f - 0.5f * static_cast<float>(m_EnemyCols);
        const float offsetY = 0.5f - 0.5f * static_cast<float>(enemyRows);
        const platform::Transform& t = GetTransform();
        const platform::Vec3 origin = t.Position();
        const platform::Vec3 right = t.Right();
        const platform::Vec3 up = t.Up();
        m_ZoneBadGuys.Reserve(static_cast<size_t>(std::max(m_EnemyCols * enemyRows, 0)));
        for (int i = 0; i < enemyRows; ++i)
            for (int j = 0; j < m_EnemyCols; ++j)
                AddArcher(origin + right * (stepX * (offsetX + static_cast<float>(j))) +
                          up * (stepY * (offsetY + static_cast<float>(i))));
    } else {
        m_EnemyCols = 0;
        for (int i = 0; i < enemiesCount; ++i)
            AddArcher(RandomSpawnPoint());
    }
    // Counts the archers really listed, since AddArcher adds nothing when the hook is empty or
    // returns no GuyController.
    m_RemainingBadGuys = m_ZoneBadGuys.Size();
    SetGuyDidEnter(false);
}

void ArcherZone::AddArcher(const platform::Vec3& position) {
    const MidBattleZoneWorld& world = MidBattleZoneWorld::Current();
    IGuyController* added = world.addBadArcherGuy ? world.addBadArcherGuy(position) : nullptr;
    if (auto* guy = dynamic_cast<GuyController*>(added)) AddZoneBadGuy(*guy);
}

void ArcherZone::OnJoined(GuyController& guy) {
    if (guy.GuyType() != GoodGuyType::GoodHero) guy.SetLevels();
}

void ArcherZone::TargetingPass() {
    m_AliveGoodGuys.clear();
    m_AllGoodGuys.clear();
    m_ZoneGoodGuys.CollectAlive(m_AliveGoodGuys);
    const ZoneWorld& world = ZoneWorld::Current();
    const std::span<IGuyController* const> goodGuys =
        world.goodGuys ? world.goodGuys() : std::span<IGuyController* const>{};
    const platform::Vec3 zone = GetTransform().Position();
    const float range = QvGameGlobals::archerMaxDistance;
    const float rangeSquared = range * range;
    for (IGuyController* candidate : goodGuys) {
        if (!candidate || candidate->IsDead()) continue;
        // Range is measured from the zone's centre, not from each archer, and a unit exactly at
        // the limit is out.
        if ((candidate->Position() - zone).SqrLength() >= rangeSquared) continue;
        if (auto* guy = dynamic_cast<GuyController*>(candidate)) m_AllGoodGuys.push_back(guy);
    }
    // Must run before the target loops, which read m_AliveBadGuys. The empty checks around them
    // keep the random pick from an empty list.
    m_BadGuysKilled = ScanBadGuys();
    if (m_AliveBadGuys.empty()) return;
    for (GuyController* guy : m_AliveGoodGuys)
        if (guy->State() == GuyState::Running && !ReleasedAfterGivingUp(*guy))
            guy->SetTargetGuy(RandomPick::GetRandomElement(m_AliveBadGuys));
    if (m_AllGoodGuys.empty()) return;
    for (GuyController* guy : m_AliveBadGuys)
        if (guy->State() == GuyState::Running) guy->SetTargetGuy(RandomPick::GetRandomElement(m_AllGoodGuys));
}

} // namespace Crowd
