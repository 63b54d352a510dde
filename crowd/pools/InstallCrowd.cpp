/*
 * Connects the units to the running level and tells the resource loader how to fill their
 * components. WireUnitWorld fills the hooks of UnitWorld with functions that look up the level,
 * run or screen at the moment of the call, so wiring may happen before any of these exist.
 * InstallCrowd adds the maker of the unit pools, and the manager it makes registers itself in its
 * constructor. RegisterCrowdUnitTypes is separate and works on the registry it is given.
 */
#include "crowd/pools/InstallCrowd.h"

#include "crowd/pools/GuyPoolManager.h"
#include "crowd/pools/TemplateManager.h"
#include "crowd/units/ArrowScript.h"
#include "crowd/units/GuyAnimator.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "level/build/LevelManager.h"
#include "level/build/WorldObject.h"
#include "level/hud/DangerScreen.h"
#include "level/props/HapticManager.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/Resources.h"
#include "shell/flow/GameInstaller.h"
#include "shell/player/ProgressionData.h"

#include <array>

namespace Crowd {

namespace {
// The strings are the spellings accepted in template data, so renaming an enumerator in code must
// leave them as they are.
constexpr std::array<platform::resources::EnumName<GuyFaction>, 2> kFactions{{
    {"Good", GuyFaction::Good},
    {"Bad", GuyFaction::Bad},
}};
constexpr std::array<platform::resources::EnumName<GoodGuyType>, 4> kGuyTypes{{
    {"GoodGuy", GoodGuyType::GoodGuy},
    {"LargeKnight", GoodGuyType::LargeKnight},
    {"GoodArcher", GoodGuyType::GoodArcher},
    {"GoodHero", GoodGuyType::GoodHero},
}};
// The run loop's stat curves for level progression.
constexpr const char* kCharacterStats = "Progression/CharacterStatData";
} // namespace

void WireUnitWorld() {
    UnitWorld& w = UnitWorld::Current();
    // A level gets the first say over a removed unit; without one the unit goes straight back to
    // its pool. With neither, nothing happens to it.
    w.removeGuy = [](GuyController& guy) {
        if (LevelManager* level = LevelManager::instance)
            level->RemoveGuy(guy);
        else if (IGuyPoolManager* pools = IGuyPoolManager::Instance())
            pools->Return(guy);
    };
    // This takes the unit off the level's list of enemies and does not itself return it to the
    // pool.
    w.leaveBadGuys = [](GuyController& guy) {
        if (LevelManager* level = LevelManager::instance)
            std::erase(level->badGuys, static_cast<IGuyController*>(&guy));
    };
    w.registerBloodSplat = [](platform::Object& splat) {
        if (LevelManager* level = LevelManager::instance) level->RegisterBloodSplat(splat);
    };
    // Gives null without a level, and also when the level yields no unit or one that is not a
    // GuyController, so callers have to check the result.
    w.addGoodGuy = [](platform::Vec3 position) -> GuyController* {
        LevelManager* level = LevelManager::instance;
        return level ? dynamic_cast<GuyController*>(level->AddGoodGuy(position, GoodGuyType::GoodGuy))
                     : nullptr;
    };
    // No run counts as not paused.
    w.paused = [] {
        const QvGameManager* run = QvGameManager::Instance();
        return run && run->paused;
    };
    w.bossLevel = [] { return LevelManager::instance && LevelManager::instance->bossLevel; };
    // GetGuy passes this result on as the parent, so without a world node the unit is placed under
    // no parent.
    w.guysParent = []() -> platform::Object* {
        const WorldObject* world = WorldObject::Instance();
        return world ? world->guysParentNode.Get() : nullptr;
    };
    w.debrisParent = []() -> platform::Object* {
        const WorldObject* world = WorldObject::Instance();
        return world ? world->bushParentNode.Get() : nullptr;
    };
    // Without a record the hook answers with default-constructed settings, so callers receive a
    // value in either case.
    w.levelProgression = [] {
        auto record = QvGameManager::LevelProgressionSettings();
        return record ? *record : LevelProgressionSettings{};
    };
    // TryGet lets the hook answer null when there is no engine, where Get would need one.
    w.statCurves = []() -> const CharacterStatData* {
        platform::Engine* engine = platform::Engine::TryGet();
        return engine ? engine->Service<platform::resources::Resources>().Load<CharacterStatData>(
                            kCharacterStats)
                      : nullptr;
    };
    w.lightHaptic = [] {
        if (HapticManager* haptics = HapticManager::Instance())
            haptics->Vibrate(HapticManager::Preset::LightImpact);
    };
    w.updateDanger = [] {
        if (Level::Hud::DangerScreen* danger = Level::Hud::DangerScreen::view()) danger->UpdateDanger();
    };
}

// The maker is only stored here; no pool manager exists until the installer calls it.
void InstallCrowd() {
    Game::GameInstaller::SetGuyPoolMaker([] { return std::make_unique<GuyPoolManager>(); });
    WireUnitWorld();
}

// Binds field names in template data to component members. A member keeps the default from its
// class when the data leaves its field out, and the checks after the reads look at the final
// values.
void RegisterCrowdUnitTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<GuyController>("GuyController", [](GuyController& c, FieldReader& f) {
        f.Read("isArcher", c.isArcher);
        f.Read("IsBoss", c.isBoss);
        // Filled into the template flag, which the pool manager reads off the pattern and applies
        // to each unit it lends through SetLargeKnight.
        f.Read("isLargeKnight", c.largeKnightTemplate);
        f.Read("faction", c.faction, kFactions);
        f.Read("guyType", c.guyType, kGuyTypes);
        f.Read("maxSpeed", c.maxSpeed);
        f.Read("defaultDir", c.defaultDir);
        f.Read("radius", c.radius);
        f.Read("mass", c.bodyMass);
        f.Read("drag", c.bodyDrag);
        f.Read("explosionForce", c.explosionForce);
        f.Read("bossRadius", c.bossRadius);
        f.ReadRef("invincibleEffect", c.invincibleEffect);
        f.ReadRefs("combatEffects", c.combatEffects);
        // Radius and mass must be above zero, while a maxSpeed of zero is accepted and describes a
        // unit that stands still.
        if (c.radius <= 0) f.Error("radius", "must be positive");
        if (c.bodyMass <= 0) f.Error("mass", "must be positive");
        if (c.maxSpeed < 0) f.Error("maxSpeed", "must not be negative");
    });
    registry.Register<GuyAnimator>("GuyAnimator", [](GuyAnimator& c, FieldReader& f) {
        f.Read("animationsMaxDelay", c.animationsMaxDelay);
        f.Read("animationsDuration", c.animationsDuration);
    });
    registry.Register<ArrowScript>("ArrowScript", [](ArrowScript& c, FieldReader& f) {
        f.ReadRef("model", c.model);
        f.Read("goodMaterial", c.goodMaterial);
        f.Read("badMaterial", c.badMaterial);
    });
    // Registered without a reader function, so no fields are bound for it here.
    registry.Register<TemplateManager>("TemplateManager");
}

} // namespace Crowd
