/*
 * Builds and clears levels and keeps the lists of living units. Init loads the catalogue;
 * SetupLevel seeds the random numbers and runs BuildLevel, which chooses section names, creates
 * the final zone and the sections, stacks them along y, and then sizes and arms the battle.
 * ClearLevel takes all of this down again and has to be called separately, since BuildLevel does
 * not do it. Units are borrowed from the pools and go back through RemoveGuy or ClearUnits. Other
 * systems join in through the shared Hooks().
 */
#include "level/build/LevelManager.h"

#include "framework/util/QvRandom.h"
#include "level/build/AreaSpawner.h"
#include "level/build/CourseContracts.h"
#include "level/build/LevelDataSet.h"
#include "level/build/Section.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/run/QvGameManager.h"
#include "level/terrain/ClippableTerrain.h"
#include "level/terrain/DiggableSand.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Format.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"
#include "shell/player/TrackingConverters.h"

#include <algorithm>

namespace lg = platform::log;
using Crowd::IGuyController;

LevelBuildHooks& LevelManager::Hooks() {
    // A function-local static is created on first use, so hooks can be set before any manager
    // exists, and they outlive each manager.
    static LevelBuildHooks hooks;
    return hooks;
}

LevelManager::LevelManager() = default;

LevelManager::~LevelManager() {
    // Another manager may have taken the place in its Awake, so only the current one clears the
    // pointer.
    if (instance == this) instance = nullptr;
}

void LevelManager::Awake() {
    instance = this;
    Init();
    SetupLevelsOfSurvival(true);
}

void LevelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool LevelManager::IsSurvival() const {
    return QvGameManager::isSurvival;
}

bool LevelManager::PreserveOriginalGame() const {
    return QvGameManager::PreserveOriginalGame();
}

// Settings come from the injected config manager when there is one, else from the game manager.
// Missing or disabled settings select the Default database.
void LevelManager::Init() {
    std::shared_ptr<LevelDatabaseSettings> settings =
        _remoteConfigManager ? _remoteConfigManager->GetConfig<LevelDatabaseSettings>()
                             : QvGameManager::LevelDatabaseSettings();
    databaseName = settings && settings->enabled ? settings->ParsedDatabaseName() : DatabaseName::Default;

    auto& resources = GetEngine().Service<platform::resources::Resources>();
    const LevelDataSet* dataSet = resources.Load<LevelDataSet>(levelDataSetPath);
    if (!dataSet) {
        lg::Errorf("LevelManager: level data set \"{}\" did not load; every level is generated",
                   levelDataSetPath);
        // Emptied explicitly so that a repeated Init does not go on with the catalogue of an
        // earlier one.
        _levelData = {};
    } else {
        const std::filesystem::path root = resources.ContentRootPath();
        // Capturing `root` by reference is fine because GetLevelData calls the reader only before
        // it returns.
        _levelData = dataSet->GetLevelData(
            databaseName, [&root](std::string_view path) { return LevelDataSet::ReadTextAsset(root, path); });
    }
    // Runs after both branches, so an empty catalogue empties the random list too.
    _randomLevelList.Reset(_levelData.RandomLevels());
}

void LevelManager::SetupLevel(int levelIndex) {
    // Seeding with the level index makes the QvRandom picks of a build repeat when the same level
    // is built again. A direct call to BuildLevel continues from whatever state the generator is
    // in.
    QvRandom::SetSeed(levelIndex);
    BuildLevel(levelIndex);
}

// The steps lean on each other. The sand must exist before the sections cut their openings into
// it, ChooseLevel sets the `endType` that BuildFinalZone reads, and the enemy count needs the
// gates of the built sections as well as the size of the starting crowd.
void LevelManager::BuildLevel(int playerLevel) {
    const int L = playerLevel;
    const int N = L + 1;
    Hooks().onBuildStarting.Raise();
    if (DiggableSand* sand = DiggableSand::Instance()) sand->BuildSand();
    lg::Infof("---- BuildLevel {} ----", N);

    ChooseLevel(L);
    if (Crowd::ICrowdFollow* follow = Crowd::ICrowdFollow::Instance()) follow->SetFinalBattleStarted(false);
    BuildFinalZone();

    // Kills are reset only when the level changes, so another attempt at the same level keeps its
    // count.
    if (L != _previousLevel) QvPlayerData::set_badGuysKilled(0);
    _previousLevel = L;

    InstantiateSections();
    if (_sections.empty()) lg::Error("Empty sections!");

    if (AreaSpawner* spawner = AreaSpawner::Instance()) {
        // Has to come before Count() is read, or the enemy count would be worked out from the
        // crowd size before the cohort rule.
        spawner->SetupIncremental();
        initialGoodGuysCount = spawner->Count();
    } else {
        lg::Error("LevelManager: no AreaSpawner in the scene; the enemy count assumes no starting crowd");
        initialGoodGuysCount = 0;
    }

    StackSections();

    platform::Object* zoneObject = _finalZoneObject.Get();
    if (!PreserveOriginalGame() && zoneObject)
        if (platform::Object* background = levelBackground.Get()) {
            // Only y is taken from the zone, which StackSections has just placed; the background
            // keeps its own x and z.
            platform::Vec3 p = background->GetTransform().Position();
            p.y = zoneObject->GetTransform().Position().y;
            background->GetTransform().SetPosition(p);
        }

    zoneEnemies = ComputeEnemyCount();

    if (_finalZone) {
        // The zone clips the terrain only now, after StackSections has moved it to its place. A
        // zone object without a battle zone component is still positioned but is neither armed nor
        // listed.
        _finalZone->Clip(ClippableTerrain::Instance(), 0);
        _finalZone->Init(Crowd::BattleZoneInfo{zoneEnemies, bossLevel});
        _battleZones.push_back(_finalZone);
    }

    if (Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance()) {
        templates->PreparePool(kBloodSplatPool, kBloodSplatPoolSize);
        templates->PreparePool(kFreezeFxPool, kFreezeFxPoolSize);
    }
}

void LevelManager::ChooseLevel(int playerLevel) {
    const int N = playerLevel + 1;
    // Both values are used as divisors below, and a remainder by zero is undefined, so zero or
    // negative globals give way to 10 and 5.
    const int themeLevels = QvGameGlobals::themeLevels > 0 ? QvGameGlobals::themeLevels : 10;
    const int bonusFrequency =
        QvGameGlobals::bonusLevelFrequency > 0 ? QvGameGlobals::bonusLevelFrequency : 5;
    // With 10 and 5, levels 5 and 15 are bonus levels while 10 and 20 are boss levels; the second
    // test keeps a level from being both.
    bonusLevel = N % bonusFrequency == 0 && N % themeLevels != 0;
    startType = StartType::InitialSection20;
    bossLevel = N % themeLevels == 0;
    endType = IsSurvival() ? EndtType::FinalBattleZoneNoMulti : EndtType::FinalBattleZoneClimbStairs;
    ChooseSectionNames(playerLevel);
}

// Each path leaves exactly two names, the start section first and the main section second.
// InstantiateSections relies on index 0 being the start.
void LevelManager::ChooseSectionNames(int playerLevel) {
    const ThemeType theme = ThemeManager::theme;
    sectionNames.clear();
    sectionNames.push_back(SectionResourcePath::Start(theme, startType));
    if (IsSurvival()) {
        // LevelUp can leave the list empty, and front() on an empty vector is undefined. The name
        // is read but not removed, so a retry builds the same section until LevelUp moves on.
        if (randomLevels.empty()) SetupLevelsOfSurvival(true);
        sectionNames.push_back(randomLevels.front());
        return;
    }
    if (const LevelResourceInfo* info = _levelData.TryGetLevel(playerLevel)) {
        if (info->overrideInitialSection) {
            // The member is changed along with the name, so `startType` keeps matching the section
            // that gets built.
            startType = info->startType;
            sectionNames[0] = SectionResourcePath::Start(theme, startType);
        }
        sectionNames.push_back(info->resourcePath);
        return;
    }
    // The bonus flag matters only here: a catalogue entry for the level is built whether or not it
    // is a bonus level.
    sectionNames.push_back(GeneratedSection(playerLevel, bonusLevel));
}

// The first rule that fits wins. Leaving bonus levels aside, indexes 5 and 13 give physics, 1 and
// 9 large knights, and even ones below 100 a pivot. From 100 on only multiples of 4 are pivots, so
// 104 is one while 102 goes to the random list, as 3 and 7 do.
std::string LevelManager::GeneratedSection(int playerLevel, bool isBonusLevel) {
    const int L = playerLevel;
    if (isBonusLevel) return SectionResourcePath::Bonus(QvRandom::Range(1, 7, true));
    if (L % 8 == 5) return SectionResourcePath::Physics(QvRandom::Range(1, 12, true));
    if (L % 8 == 1) return SectionResourcePath::LargeKnights(QvRandom::Range(1, 9, true));
    if (L % (L < 100 ? 2 : 4) == 0) return SectionResourcePath::Pivot(QvRandom::Range(2, 14, true));
    if (std::optional<std::string> path = _randomLevelList.GetRandomLevel(L)) return std::move(*path);
    // A catalogue without random levels: a pivot section keeps the level playable.
    lg::Errorf("LevelManager: the catalogue has no random levels; level {} builds a pivot section instead",
               L + 1);
    return SectionResourcePath::Pivot(QvRandom::Range(2, 14, true));
}

// Prefers the template manager and falls back to plain resources when there is none. The result
// can be null, and both callers check for it.
platform::Object* LevelManager::NewInstance(std::string_view path, platform::Object* parent) {
    if (Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance()) {
        platform::Object* object = templates->GetNewInstance(path);
        if (object && parent) object->SetParent(parent, false);
        return object;
    }
    return GetEngine().Service<platform::resources::Resources>().Instantiate(path, parent);
}

// Takes a raid zone when the hook offers one, else the theme's final zone, else the one of theme
// Basic. Only the final zone's path is tested for existence beforehand; a raid template that
// cannot be built shows up as a null instance and leaves the level without a final battle.
void LevelManager::BuildFinalZone() {
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    ThemeType theme = ThemeManager::theme;
    std::string path;
    bool raidZone = false;
    if (!PreserveOriginalGame() && !IsSurvival()) {
        // A hook that is not set counts as having no raid zone.
        std::optional<std::string> raid =
            Hooks().raidZonePath ? Hooks().raidZonePath(QvPlayerData::level()) : std::nullopt;
        if (raid) {
            path = std::move(*raid);
            raidZone = true;
        } else {
            lg::Warningf("LevelManager: theme {} has no raid zone; building its final battle zone instead",
                         ToString(theme));
        }
    }
    if (!raidZone) {
        path = SectionResourcePath::Final(theme, endType);
        if (!resources.Exists(path)) {
            lg::Warningf("LevelManager: no final zone {} for theme {}; using theme Basic", ToString(endType),
                         ToString(theme));
            theme = ThemeType::Basic;
            path = SectionResourcePath::Final(theme, endType);
        }
    }
    platform::Object* zone = NewInstance(path, nullptr);
    // Stored before the null test, so a failed build also drops the handle to an earlier zone
    // instead of leaving it in use.
    _finalZoneObject = zone;
    _finalZone = nullptr;
    if (!zone) {
        lg::Errorf("LevelManager: final zone \"{}\" could not be built; the level has no final battle", path);
        return;
    }
    // Raised before the battle zone is looked up, so a component that a listener adds to the
    // object can still be found.
    if (raidZone) Hooks().onRaidZoneBuilt.Raise(*zone);
    _finalZone = zone->GetComponentInChildren<Crowd::IBattleZone>();
    if (!_finalZone)
        lg::Errorf("object {}/{} has no BattleZone component (template \"{}\")", ToString(theme),
                   ToString(endType), path);
}

void LevelManager::InstantiateSections() {
    _sections.clear();
    _sectionObjects.clear();
    _startSection = nullptr;
    WorldObject* world = WorldObject::Instance();
    platform::Object* parent = world ? &world->SectionParent() : nullptr;
    for (size_t i = 0; i < sectionNames.size(); ++i) {
        const std::string& path = sectionNames[i];
        platform::Object* object = NewInstance(path, parent);
        if (!object) {
            lg::Errorf("LevelManager: section \"{}\" could not be built; the level goes on without it", path);
            continue;
        }
        lg::Info("   --- *** Section:" + path + " *** ---");
        // Recorded before the Section check, so that ClearLevel also destroys an object whose
        // template lacks the component.
        _sectionObjects.emplace_back(object);
        Section* section = object->GetComponent<Section>();
        if (!section) {
            lg::Errorf("LevelManager: template \"{}\" has no Section component at its root", path);
            continue;
        }
        // Tests the index of the name, not the size of `_sections`: if the start template fails to
        // build, the main section at index 1 is not taken for the start.
        if (i == 0) _startSection = section;
        if (section->sectionType == SectionType::Initial) {
            // The new section takes over from the one held so far, which may have been placed in
            // the scene by the template. The comparison keeps it from destroying itself.
            platform::Object* previous = initialSectionObject.Get();
            if (previous && previous != object) GetEngine().Destroy(previous);
            initialSectionObject = object;
            // Initialised right here because StackSections leaves out Init for this type.
            section->Init(ClippableTerrain::Instance());
        }
        _sections.push_back(section);
    }
}

// Positions are centres, counted upwards from y = 0. Sections of height 30 and 20 end up at 15 and
// 40, and the final zone starts at 50 with its centre half a zone height above that.
void LevelManager::StackSections() {
    float stacked = 0;
    std::vector<Section*> placed;
    for (Section* section : _sections) {
        // The start section keeps its own position and adds nothing to the stack.
        if (section == _startSection) continue;
        platform::Object& object = section->GetObject();
        object.SetActive(true);
        const float h = section->Height();
        object.GetTransform().SetPosition({beginLevelPos.x, stacked + h / 2, beginLevelPos.z});
        stacked += h;
        placed.push_back(section);
    }
    if (platform::Object* zone = _finalZoneObject.Get())
        zone->GetTransform().SetPosition(
            {beginLevelPos.x, stacked + Crowd::IBattleZone::Height / 2, beginLevelPos.z});
    ClippableTerrain* terrain = ClippableTerrain::Instance();
    // A second pass, because Init cuts the terrain where the section stands; by now all the
    // sections and the zone are in their final places.
    for (Section* section : placed)
        if (section->sectionType != SectionType::Initial) section->Init(terrain);
}

int LevelManager::ClampEnemyCount(float boost, float enemies, int minimum, int maximum) {
    // Clamping happens before the cast, so a huge product cannot overflow the int. Fractions are
    // cut off: a boost of 1.5 on 25 enemies gives 37.5 and then 37. The outer max keeps the
    // minimum even where its float form was rounded down.
    const float x = std::clamp(boost * enemies, static_cast<float>(minimum), static_cast<float>(maximum));
    return std::max(minimum, static_cast<int>(x));
}

int LevelManager::ComputeEnemyCount() const {
    // Only the strongest gate counts, not the product of all: a crowd of 20 with gates of 2 and 3
    // gives 60. Starting at 1 means that weaker gates, or none, do not shrink the estimate.
    float best = 1;
    std::vector<IMultiplyGate*> gates;
    for (const Section* section : _sections) {
        gates.clear();
        section->GetObject().GetComponentsInChildren<IMultiplyGate>(gates);
        for (const IMultiplyGate* gate : gates)
            if (std::optional<float> value = gate->MultiplyValue()) best = std::max(best, *value);
    }
    float enemies = static_cast<float>(initialGoodGuysCount) * best;
    for (const Section* section : _sections) {
        lg::Info(platform::Format("finalVZEnemies:{}", section->finalBZEnemies));
        // A section's own number replaces the estimate, and the last section that has one wins.
        // Boost and limits still apply to it afterwards.
        if (section->finalBZEnemies > 0) enemies = static_cast<float>(section->finalBZEnemies);
    }
    // Self-play lowers the minimum only while it is on, not for the rest of the run.
    const bool selfPlay = Hooks().selfPlay ? Hooks().selfPlay() : QvPlayerDataHost::Get().SelfPlaying();
    const int minimum = selfPlay ? 1 : QvGameGlobals::minNumberOfBadGuys;
    // Raising the maximum to at least the minimum keeps the bounds in order for std::clamp, whose
    // behaviour is undefined when they are reversed.
    return ClampEnemyCount(QvPlayerData::GetBoost(), enemies, minimum,
                           std::max(minimum, QvGameGlobals::maxNumberOfBadGuys));
}

void LevelManager::ClearLevel() {
    lg::Info("---- ClearLevel() ----");
    platform::Engine& engine = GetEngine();
    WorldObject* world = WorldObject::Instance();
    if (world && world->sectionParentNode) {
        platform::Object& node = *world->sectionParentNode.Get();
        // Destroy only queues the child until the end of the frame, so the count does not shrink
        // and the index loop skips nobody.
        for (size_t i = 0; i < node.ChildCount(); ++i)
            engine.Destroy(node.Child(i));
    }
    // Sections that are not under the node (no world object, or not yet moved) go too.
    for (auto& section : _sectionObjects)
        if (platform::Object* object = section.Get(); object && !object->IsDestroyed())
            engine.Destroy(object);
    // The start section may be one that the scene supplied, which is in no list here, or one
    // already queued above; IsDestroyed avoids queuing it twice.
    if (platform::Object* start = initialSectionObject.Get(); start && !start->IsDestroyed())
        engine.Destroy(start);
    initialSectionObject.Reset();

    if (platform::Object* zone = _finalZoneObject.Get()) engine.Destroy(zone);
    _finalZoneObject.Reset();
    _finalZone = nullptr;

    Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance();
    for (auto& splat : _bloodSplats) {
        // A splat destroyed elsewhere in the meantime leaves an empty handle, which is skipped.
        // The others go back to their pool, or are destroyed when no template manager is there to
        // take them.
        platform::Object* object = splat.Get();
        if (!object) continue;
        if (templates)
            templates->ReturnToPool(kBloodSplatPool, object);
        else
            engine.Destroy(object);
    }
    _bloodSplats.clear();

    if (world && world->bushParentNode) {
        platform::Object& node = *world->bushParentNode.Get();
        for (size_t i = 0; i < node.ChildCount(); ++i)
            engine.Destroy(node.Child(i));
    }

    ClearUnits();

    // After the debris node's children are queued for destruction: the cells give their bushes
    // back to the pool before the end of the frame destroys the cells.
    if (DiggableSand* sand = DiggableSand::Instance()) sand->CleanUp();
    // The old sand leaves the physics now, not at the end of the frame: a build in the same
    // frame cuts its sections' openings into the new sand only, and a cut of an old dug cell
    // would leave its pieces, the last attempt's channels, in the new level.
    if (world && world->bushParentNode) {
        platform::Object& node = *world->bushParentNode.Get();
        for (size_t i = 0; i < node.ChildCount(); ++i)
            node.Child(i)->SetActive(false);
    }
    if (ClippableTerrain* terrain = ClippableTerrain::Instance()) terrain->ResetBlocks();
    // Listeners run while the zone and section lists still hold this level; they are emptied only
    // afterwards.
    Hooks().onLevelCleared.Raise();
    _battleZones.clear();
    _sections.clear();
    _sectionObjects.clear();
    _startSection = nullptr;
}

// The loops walk the live lists, so a pool's Return must not call back into RemoveGuy, which
// erases from them. The lists and the hero are dropped even without pools, so that no unit of this
// level is carried over into the next.
void LevelManager::ClearUnits() {
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    if (!pools && (!goodGuys.empty() || !badGuys.empty()))
        lg::Error("LevelManager: no unit pools bound; the level's units cannot be returned");
    if (pools) {
        for (IGuyController* guy : goodGuys)
            pools->Return(*guy);
        for (IGuyController* guy : badGuys)
            pools->Return(*guy);
    }
    goodGuys.clear();
    badGuys.clear();
    CurrentHero = nullptr;
}

// Both failures are logged here, so callers simply pass the null on. The manager only borrows the
// unit and has to hand it back to the pools.
IGuyController* LevelManager::TakeGuy(std::string_view poolName) {
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    if (!pools) {
        lg::Errorf("LevelManager: no unit pools bound; unit \"{}\" is not added", poolName);
        return nullptr;
    }
    IGuyController* guy = pools->Get(poolName);
    if (!guy) lg::Errorf("LevelManager: the unit pools gave no unit for \"{}\"", poolName);
    return guy;
}

IGuyController* LevelManager::AddGoodGuy(const platform::Vec3& position, Crowd::GoodGuyType type,
                                         std::optional<std::string_view> unitTemplate) {
    // A given template chooses the pool while `type` still decides the treatment: AreaSpawner
    // passes its hero template together with GoodHero. Calling BecomeHero is left to the caller.
    IGuyController* guy = TakeGuy(unitTemplate ? *unitTemplate : Crowd::ToString(type));
    if (!guy) return nullptr;
    guy->SetPosition(position);
    guy->SetLevels();
    if (type == Crowd::GoodGuyType::LargeKnight) guy->BecomeLargeKnight();
    guy->ResetGuy();
    goodGuys.push_back(guy);
    if (IsSurvival()) Hooks().onGoodGuysChangedInSurvival.Raise();
    if (type == Crowd::GoodGuyType::GoodHero) CurrentHero = guy;
    return guy;
}

IGuyController* LevelManager::AddBadGuyFrom(const std::string& poolName, const platform::Vec3& position) {
    IGuyController* guy = TakeGuy(poolName);
    if (!guy) return nullptr;
    guy->SetPosition(position);
    guy->ResetGuy();
    badGuys.push_back(guy);
    return guy;
}

IGuyController* LevelManager::AddBadGuy(float x, float y, float z) {
    // The theme is read at each call, so units added after a theme change come from the new
    // theme's pool.
    return AddBadGuyFrom(SectionResourcePath::BadGuy(ThemeManager::theme), {x, y, z});
}

IGuyController* LevelManager::AddBadArcherGuy(float x, float y, float z) {
    return AddBadGuyFrom(SectionResourcePath::BadArcherGuy(ThemeManager::theme), {x, y, z});
}

// Erases from both lists, so the caller need not know the side. The unit leaves the lists before
// it returns to the pool, which could otherwise hand it out again while it is still listed. Do not
// call this from inside a loop over either list.
void LevelManager::RemoveGuy(IGuyController& guy) {
    std::erase(goodGuys, &guy);
    std::erase(badGuys, &guy);
    if (CurrentHero == &guy) CurrentHero = nullptr;
    if (Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance())
        pools->Return(guy);
    else
        lg::Error("LevelManager: no unit pools bound; a removed unit cannot be returned");
}

void LevelManager::RegisterBloodSplat(platform::Object& splat) {
    _bloodSplats.emplace_back(&splat);
}

void LevelManager::UpdateAppearance() {
    for (IGuyController* guy : goodGuys) {
        // The state is read before SetLevels and ResetGuy and put back after them, so the refresh
        // does not depend on the reset keeping it.
        const bool largeKnight = guy->IsLargeKnight();
        guy->SetLevels();
        guy->ResetGuy();
        if (largeKnight) guy->BecomeLargeKnight();
        if (guy->GuyType() == Crowd::GoodGuyType::GoodHero) guy->BecomeHero();
    }
    for (IGuyController* guy : badGuys) {
        const bool largeKnight = guy->IsLargeKnight();
        guy->SetLevels();
        guy->ResetGuy();
        if (largeKnight) guy->BecomeLargeKnight();
    }
}

void LevelManager::FreezeOpponents() {
    // Counted once per call, however many opponents are actually frozen.
    GameStats::FreezeUsed();
    for (IGuyController* guy : badGuys)
        if (!guy->IsDead() && !guy->IsFrozen()) guy->Freeze();
}

void LevelManager::DidFreezeOpponents() {
    // Units that died while frozen are left alone, here and in UnFreezeOpponents.
    for (IGuyController* guy : badGuys)
        if (!guy->IsDead() && guy->IsFrozen()) guy->DidFreeze();
}

void LevelManager::UnFreezeOpponents() {
    for (IGuyController* guy : badGuys)
        if (!guy->IsDead() && guy->IsFrozen()) guy->UnFreeze();
}

void LevelManager::SetupLevelsOfSurvival(bool shuffle) {
    survivalLevels.clear();
    for (int n = 1; n <= kSurvivalSectionCount; ++n)
        survivalLevels.push_back(SectionResourcePath::Survival(n));
    // `randomLevels` is the working queue that LevelUp uses up from the front; `survivalLevels`
    // keeps the full numbered list, starting at 1.
    randomLevels = shuffle ? QvRandom::Shuffle(survivalLevels) : QvRandom::Clone(survivalLevels);
}

void LevelManager::GoToSection(std::string_view sectionName) {
    // Placed in front, so the next survival build uses this section and one LevelUp removes it
    // again. Outside survival the queue is not read.
    randomLevels.insert(randomLevels.begin(), std::string(sectionName));
}

int LevelManager::GetOpponentLevel(int levelIndex) const {
    const LevelResourceInfo* info = _levelData.TryGetLevel(levelIndex);
    // -1 stands for a level without a catalogue section; an entry that omits RaidLevel gives 1
    // instead.
    return info ? info->RaidLevel : -1;
}

void LevelManager::LevelUp() {
    if (!IsSurvival()) return;
    // Refilled before the erase, because erasing the first element of an empty vector is
    // undefined. Taking the last name may leave the list empty, which ChooseSectionNames makes up
    // for.
    if (randomLevels.empty()) SetupLevelsOfSurvival(true);
    randomLevels.erase(randomLevels.begin());
}
