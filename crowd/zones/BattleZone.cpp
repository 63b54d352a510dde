/*
 * Runs the final battle from spawning to victory. Init fills the zone's enemy list with either a
 * boss or a formation, then Update runs TargetingPass at intervals. The first pass that finds an
 * own unit inside starts the battle; later ones recount the enemies and hand out targets until
 * none is left, when Conquer ends it. Each enemy entry pairs a handle with a killed flag, which
 * the death event sets between passes.
 */
#include "crowd/zones/BattleZone.h"

#include "crowd/units/GuyController.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/util/QvRandom.h"
#include "framework/util/Randomizers.h"
#include "level/terrain/ClipShapes.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Crowd {

namespace {

using RandomPick = Qor::Ordwyn::Utils::ListExtensions;

// Null stays null, and a unit of another class also gives null, so callers test only the result.
GuyController* AsGuy(IGuyController* guy) {
    return dynamic_cast<GuyController*>(guy);
}

ThemeType CurrentTheme() {
    const ZoneWorld& world = ZoneWorld::Current();
    return world.theme ? world.theme() : ThemeType::Basic;
}

} // namespace

std::string BattleZone::BossPath(ThemeType theme) {
    return std::string(SectionResourcePath::kZoning) + std::string(ToString(theme)) + "/BadBoss";
}

void BattleZone::Awake() {
    m_Clip = GetObject().GetComponentInChildren<IClipInitializable>(true);
    // Every death passes here, so a zone enemy that dies and is pooled again before the next
    // pass is still counted as killed.
    m_DieToken = IGuyController::OnCharacterDie().Add([this](IGuyController& dead) {
        for (ZoneGuy& entry : m_ZoneBadGuys)
            if (static_cast<IGuyController*>(entry.guy.Get()) == &dead) entry.killed = true;
    });
}

void BattleZone::OnDestroy() {
    // The event is shared by all units and its handler captures this zone, so the handler must not
    // outlive it.
    IGuyController::OnCharacterDie().Remove(m_DieToken);
}

void BattleZone::Start() {
    const ZoneWorld& world = ZoneWorld::Current();
    if (platform::Object* parent = world.sectionParent ? world.sectionParent() : nullptr)
        GetObject().SetParent(parent, true);
}

void BattleZone::Clip(::ClippableTerrain* terrain, int fingerId) {
    // The terrain's own clip step does nothing, and the shapes cut in world space.
    (void)terrain, (void)fingerId;
    if (m_Clip) m_Clip->Init({});
}

void BattleZone::Init(const BattleZoneInfo& info) {
    m_EnemiesCount = info.EnemyCount;
    // Emptied before spawning, so a zone armed again does not count its former enemies.
    m_ZoneBadGuys.clear();
    const ZoneWorld& world = ZoneWorld::Current();
    // An override that is present forces a boss level even when its index names no theme;
    // SpawnBoss then keeps the current theme.
    bool bossOverride = world.bossOverride && world.bossOverride().has_value();
    if (info.IsBossLevel || bossOverride)
        SpawnBoss(m_EnemiesCount);
    else
        SpawnArmy(m_EnemiesCount);
    if (world.setEndLevelMarker) world.setEndLevelMarker(endLevelMarker.Get());
    m_Conquered = false;
    m_OnBattleInitDone = false;
    // Raised last, so listeners find the enemies spawned and the state reset.
    m_OnInit.Raise();
}

void BattleZone::SpawnBoss(int count) {
    m_Formation = -1;
    // Each early return below leaves the zone without enemies and this count at 0.
    m_RemainingBadGuys = 0; // 1 once the boss stands
    const ZoneWorld& world = ZoneWorld::Current();
    ThemeType theme = CurrentTheme();
    if (std::optional<int> index = world.bossOverride ? world.bossOverride() : std::nullopt) {
        if (*index >= 0 && *index < kThemeCount)
            theme = static_cast<ThemeType>(*index);
        else
            platform::log::Errorf("BattleZone '{}': the boss override names no theme ({}); using {}",
                                  GetObject().Path(), *index, ToString(theme));
    }
    IGuyPoolManager* pools = IGuyPoolManager::Instance();
    if (!pools) {
        platform::log::Errorf("BattleZone '{}': no unit pools to take the boss from", GetObject().Path());
        return;
    }
    IGuyController* taken = pools->Get(BossPath(theme));
    if (!taken && theme != ThemeType::Basic) {
        platform::log::Errorf("BattleZone '{}': no boss for theme {}; using Basic", GetObject().Path(),
                              ToString(theme));
        taken = pools->Get(BossPath(ThemeType::Basic));
    }
    GuyController* boss = AsGuy(taken);
    if (!boss) {
        platform::log::Errorf("BattleZone '{}': no boss unit could be taken", GetObject().Path());
        return;
    }
    platform::Vec3 p = GetTransform().Position();
    boss->SetPosition({p.x, p.y - 1, p.z});
    // The multiplier and the stats first, so that the reset applies the player's boost to the
    // boss's full health and updates a bar that exists.
    boss->bossMultiplier = std::max(count, 10);
    boss->SetLevels();
    boss->ResetGuy();
    // The boss comes straight from the pool and not through the addBadGuy hook, so it is listed
    // here.
    if (world.listBadGuy) world.listBadGuy(*boss);
    AddZoneGuy(*boss);
    m_RemainingBadGuys = 1;
    m_AliveBadGuys.reserve(1);
}

void BattleZone::SpawnArmy(int count) {
    // The seed read before the draw is set again after it, so choosing a formation leaves the
    // shared seed as it was.
    uint32_t seed = QvRandom::GetSeed();
    int drawn = std::clamp(QvRandom::Range(0, BattleFormations::formationCount, false), 0,
                           BattleFormations::formationCount - 1);
    QvRandom::SetSeed(seed);
    const ZoneWorld& world = ZoneWorld::Current();
    // Replaces only the local count, with the fraction cut off (24.9 gives 24). m_EnemiesCount
    // keeps the level's own number, which StartBattle later passes to its hooks.
    if (std::optional<float> army = world.armyOverride ? world.armyOverride() : std::nullopt)
        count = static_cast<int>(*army);
    ArmyPlan plan = PlanArmy(count, drawn);
    m_Formation = plan.formation;
    // Only the zone's y is used. Columns are centred on x = 0, whatever the zone's own x.
    BattleFormations::ParseFormation(distanceBetweenGuys, GetTransform().Position().y, plan.formation,
                                     m_Positions);
    m_ZoneBadGuys.reserve(static_cast<size_t>(plan.count));
    for (int i = 0; i < plan.count && i < static_cast<int>(m_Positions.size()); ++i) {
        platform::Vec2 p = m_Positions[static_cast<size_t>(i)];
        IGuyController* added = world.addBadGuy ? world.addBadGuy({p.x, p.y, 0}) : nullptr;
        GuyController* guy = AsGuy(added);
        if (!guy) {
            if (added)
                platform::log::Errorf("BattleZone '{}': enemy {} is not a unit", GetObject().Path(), i);
            continue; // the builder has logged why it gave none
        }
        guy->SetLevels();
        AddZoneGuy(*guy);
    }
    // Taken from the list and not from the plan, because an enemy that could not be added is
    // skipped.
    m_RemainingBadGuys = TotalBadGuys();
    m_AliveBadGuys.reserve(m_ZoneBadGuys.size());
}

void BattleZone::AddZoneGuy(GuyController& guy) {
    m_ZoneBadGuys.push_back({platform::Handle<GuyController>(&guy), false});
}

GuyController* BattleZone::ZoneBadGuy(int index) const {
    if (index < 0 || index >= TotalBadGuys()) return nullptr;
    return m_ZoneBadGuys[static_cast<size_t>(index)].guy.Get();
}

bool BattleZone::InBattleZone(float x, float y) const {
    platform::Vec3 p = GetTransform().Position();
    // The box is centred yOffset from the zone and its edges count as inside. For a zone at (0,
    // 10) with offset -1 and size 4 by 6, x runs from -2 to 2 and y from 6 to 12.
    float centreY = p.y + yOffset;
    return std::abs(x - p.x) <= engageZoneSize.x / 2 && centreY - engageZoneSize.y / 2 <= y &&
           y <= centreY + engageZoneSize.y / 2;
}

void BattleZone::Update() {
    // Conquest stops all further passes until Init clears the flag, so Conquer runs once per
    // arming.
    if (m_Conquered) return;
    m_UpdateTargetTimePassed += GetEngine().GetTime().DeltaTime();
    if (targetUpdateFrequenceSeconds > m_UpdateTargetTimePassed) return;
    m_UpdateTargetTimePassed = 0;
    TargetingPass();
}

void BattleZone::TargetingPass() {
    m_AliveGoodGuys.clear();
    m_AliveBadGuys.clear();
    const ZoneWorld& world = ZoneWorld::Current();
    std::span<IGuyController* const> goodGuys =
        world.goodGuys ? world.goodGuys() : std::span<IGuyController* const>{};
    // Sized to the whole crowd once, so that a growing battle does not reallocate pass by pass.
    if (m_AliveGoodGuys.capacity() < goodGuys.size()) m_AliveGoodGuys.reserve(goodGuys.size());
    for (IGuyController* guy : goodGuys) {
        if (!guy || guy->IsDead()) continue;
        platform::Vec3 p = guy->Position();
        if (!InBattleZone(p.x, p.y)) continue;
        if (GuyController* unit = AsGuy(guy)) m_AliveGoodGuys.push_back(unit);
    }
    // With no own unit inside, the enemies are not recounted, so the zone can be conquered only
    // while someone stands in it.
    if (m_AliveGoodGuys.empty()) return;
    if (!m_OnBattleInitDone) StartBattle(goodGuys);

    int killed = 0;
    for (ZoneGuy& entry : m_ZoneBadGuys) {
        GuyController* guy = entry.guy.Get();
        // A pooled unit may no longer resolve through its handle, or may be alive again in another
        // role, so the flag, a null handle and a dead unit all count as killed.
        if (entry.killed || !guy || guy->IsDead()) {
            ++killed;
            continue;
        }
        m_AliveBadGuys.push_back(guy);
        // Ends as the position of the last living enemy in list order. When none lives it keeps
        // the value of an earlier pass.
        m_LastMansPos = guy->Position();
    }
    int total = TotalBadGuys();
    // A zone that spawned nothing has 0 of 0 killed and is conquered by the first own unit to
    // enter.
    m_Conquered = killed == total;
    m_RemainingBadGuys = total - killed;
    if (m_Conquered) {
        Conquer();
        return;
    }
    // Both lists hold at least one unit here, as the random picks need. Units in any state but
    // Running keep what they are doing.
    for (GuyController* guy : m_AliveGoodGuys)
        if (guy->State() == GuyState::Running)
            guy->SetTargetGuy(RandomPick::GetRandomElement(m_AliveBadGuys));
    for (GuyController* guy : m_AliveBadGuys)
        if (guy->State() == GuyState::Running)
            guy->SetTargetGuy(RandomPick::GetRandomElement(m_AliveGoodGuys));
}

void BattleZone::StartBattle(std::span<IGuyController* const> goodGuys) {
    // Set before any hook or listener runs, so the start happens once per arming.
    m_OnBattleInitDone = true;
    const ZoneWorld& world = ZoneWorld::Current();
    if (world.finalBattleStarts) world.finalBattleStarts();
    m_OnBattleInit.Raise();
    if (world.powerBattleInit) {
        std::vector<GuyController*> enemies;
        enemies.reserve(m_ZoneBadGuys.size());
        for (const ZoneGuy& entry : m_ZoneBadGuys)
            if (GuyController* guy = entry.guy.Get()) enemies.push_back(guy);
        world.powerBattleInit(enemies, m_EnemiesCount);
    }
    // Goes through the whole crowd, including units still outside the zone.
    for (IGuyController* guy : goodGuys)
        if (GuyController* unit = AsGuy(guy)) unit->FinalBattleStarts();
    if (world.survivalBattleInit && world.isSurvival && world.isSurvival())
        world.survivalBattleInit(m_EnemiesCount);
}

void BattleZone::Conquer() {
    m_OnConquered.Raise();
    OnBattleZoneConquered().Raise(*this);
    const ZoneWorld& world = ZoneWorld::Current();
    // An empty hook counts as true, so the pyramid ending is skipped only when the hook is set and
    // returns false.
    if (!world.preserveOriginalGame || world.preserveOriginalGame()) {
        if (world.startPyramidEnding) world.startPyramidEnding();
    }
    // Uses the list gathered by the pass that found the zone conquered, so only own units inside
    // it at that moment sprint.
    for (GuyController* guy : m_AliveGoodGuys)
        guy->StartFinalSprint();
}

} // namespace Crowd
