/*
 * Runs a spawned group of enemies against the own units that enter through its child triggers.
 * Init fills the enemy set through the ZoneWorld spawn hook, and trigger events, linked in Awake,
 * lead to OnZoneEnter, which adds own units and starts the battle. Update then collects the living
 * of both sets, refreshes the conquest figures and assigns random targets.
 */
#include "crowd/zones/MidBattleZone.h"

#include "crowd/units/GuyController.h"
#include "crowd/zones/MidBattleZoneTrigger.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/util/Randomizers.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "shell/player/QvGameGlobals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Crowd {

namespace {
using RandomPick = Qor::Ordwyn::Utils::ListExtensions;
} // namespace

void MidBattleZone::Awake() {
    std::vector<EngageZoneTrigger*> triggers;
    GetObject().GetComponentsInChildren<EngageZoneTrigger>(triggers, true);
    m_Triggers.reserve(triggers.size());
    for (EngageZoneTrigger* trigger : triggers) {
        TriggerLink link;
        link.trigger = trigger;
        link.token = trigger->OnZoneEnter.Add([this](GuyController& guy) { OnZoneEnter(guy); });
        m_Triggers.push_back(link);
    }
    if (m_Triggers.empty())
        platform::log::Warningf("{} '{}': no engage trigger among its children; no unit can enter it",
                                GetObject().Name(), GetObject().Path());
}

void MidBattleZone::OnDestroy() {
    // The handlers capture this zone, so they are removed from every trigger that still exists.
    for (const TriggerLink& link : m_Triggers)
        if (EngageZoneTrigger* trigger = link.trigger.Get()) trigger->OnZoneEnter.Remove(link.token);
    m_Triggers.clear();
    m_ZoneBadGuys.Clear();
    m_ZoneGoodGuys.Clear();
}

void MidBattleZone::Start() {
    if (initOnStart) Init();
}

void MidBattleZone::Init() {
    m_ZoneBadGuys.Clear();
    m_ZoneGoodGuys.Clear();
    m_Conquered = false;
    const ZoneWorld& world = ZoneWorld::Current();
    // A negative count would turn into a huge size_t in the cast, so it is raised to 0; the loop
    // below then does not run.
    m_ZoneBadGuys.Reserve(static_cast<size_t>(std::max(enemiesCount, 0)));
    for (int i = 0; i < enemiesCount; ++i) {
        IGuyController* added = world.addBadGuy ? world.addBadGuy(RandomSpawnPoint()) : nullptr;
        if (auto* guy = dynamic_cast<GuyController*>(added)) AddZoneBadGuy(*guy);
    }
    // Counts the enemies really listed: if 2 of 10 spawns yield no unit, this is 8 while
    // enemiesCount stays 10.
    m_RemainingBadGuys = m_ZoneBadGuys.Size();
    m_GuyDidEnter = false;
}

// A first draw of 0.25 gives r = 0.5, so a quarter of the points fall within half the radius,
// which holds a quarter of the disc's area.
platform::Vec3 MidBattleZone::RandomSpawnPoint() const {
    // Uniform over the disc: the square root spreads the radius by area.
    const float r = std::sqrt(platform::Random::Value());
    const float theta = 2 * std::numbers::pi_v<float> * platform::Random::Value();
    const platform::Vec3 p = GetTransform().Position();
    return {p.x + r * std::cos(theta) * spawnRadius, p.y + r * std::sin(theta) * spawnRadius, p.z};
}

void MidBattleZone::AddZoneBadGuy(GuyController& guy) {
    guy.SetLevels();
    m_ZoneBadGuys.Add(guy);
}

void MidBattleZone::OnZoneEnter(GuyController& guy) {
    if (m_ZoneGoodGuys.Add(guy)) OnJoined(guy);
    // Runs at every crossing, also for a unit already in the set, whereas OnJoined depends on the
    // result of Add.
    guy.Charge();
    if (!m_GuyDidEnter) StartBattle();
}

void MidBattleZone::StartBattle() {
    const ZoneWorld& world = ZoneWorld::Current();
    if (world.powerBattleInit) {
        m_BattleEnemies.clear();
        m_ZoneBadGuys.CollectAll(m_BattleEnemies);
        // The list can be shorter than the count passed with it, since enemiesCount is the number
        // asked for at arming.
        world.powerBattleInit(m_BattleEnemies, enemiesCount);
    }
    if (world.survivalBattleInit && world.isSurvival && world.isSurvival())
        world.survivalBattleInit(enemiesCount);
    if (GetTransform().Position().y > QvGameGlobals::checkpointFSLimit) m_GuyDidEnter = true;
}

void MidBattleZone::RemovedGuy(GuyController& guy) {
    m_ZoneGoodGuys.Remove(guy);
    m_ZoneBadGuys.Remove(guy);
}

bool MidBattleZone::ReleasedAfterGivingUp(GuyController& guy) {
    // A unit whose chase ran out could not reach its enemy: paired again at once it would push
    // at the same wall for ever. The zone lets it go on up the track; it joins again when it
    // crosses one of the zone's triggers again.
    if (!guy.GaveUpChase()) return false;
    m_ZoneGoodGuys.Remove(guy);
    return true;
}

void MidBattleZone::Update() {
    TargetingPass();
}

int MidBattleZone::ScanBadGuys() {
    m_AliveBadGuys.clear();
    const int killed = m_ZoneBadGuys.CollectAlive(m_AliveBadGuys);
    const int total = m_ZoneBadGuys.Size();
    // An empty set gives 0 == 0 and counts as conquered. With 5 enemies listed and 3 dead, the
    // zone is not conquered and 2 remain.
    m_Conquered = killed == total;
    m_RemainingBadGuys = total - killed;
    return killed;
}

void MidBattleZone::TargetingPass() {
    m_AliveGoodGuys.clear();
    m_ZoneGoodGuys.CollectAlive(m_AliveGoodGuys);
    // Leaving before the scan means Conquered and RemainingBadGuys keep their earlier values while
    // no own unit of the zone is alive.
    if (m_AliveGoodGuys.empty()) return;
    ScanBadGuys();
    // Beyond this point both lists hold at least one unit, which the random picks rely on.
    if (m_Conquered) return;
    // The state is tested first, so only a Running unit can be released. A released unit gets no
    // target but stays in m_AliveGoodGuys for this pass, so an enemy may still pick it below.
    for (GuyController* guy : m_AliveGoodGuys)
        if (guy->State() == GuyState::Running && !ReleasedAfterGivingUp(*guy))
            guy->SetTargetGuy(RandomPick::GetRandomElement(m_AliveBadGuys));
    for (GuyController* guy : m_AliveBadGuys)
        if (guy->State() == GuyState::Running)
            guy->SetTargetGuy(RandomPick::GetRandomElement(m_AliveGoodGuys));
}

} // namespace Crowd
