#pragma once
// What the shell and the level run see of the crowd subsystem: units, their pools, the template
// cache, the final battle zone, the crowd camera and the power manager. The crowd subsystem sits
// above them, implements these interfaces and sets the static instances; code below it reaches
// units only through them.
#include "framework/util/Event.h"
#include "platform/core/Math.h"

#include <functional>
#include <optional>
#include <string_view>

namespace platform {
class Object;
class Transform;
} // namespace platform
namespace platform::physics {
class Collider2D;
}
class ClippableTerrain;

namespace Crowd {

enum class GuyFaction { Good = 0, Bad = 1 };
// The member names are also the resource names of the own unit templates.
enum class GoodGuyType { GoodGuy = 0, LargeKnight = 1, GoodArcher = 2, GoodHero = 3 };
enum class GuyState {
    Running = 0,
    RunningToTargetGuy = 1,
    RunningToTargetPos = 2,
    Climbing = 3,
    Dead = 4,
    Aiming = 5,
    Custom = 6
};

std::string_view ToString(GoodGuyType type);

class IGuyController {
public:
    virtual ~IGuyController() = default;

    virtual platform::Object& GuyObject() = 0;
    virtual platform::Vec3 Position() const = 0;
    virtual void SetPosition(const platform::Vec3& position) = 0;

    virtual GuyFaction Faction() const = 0;
    bool IsGood() const { return Faction() == GuyFaction::Good; }
    virtual bool IsDead() const = 0;
    virtual bool IsFrozen() const = 0;
    virtual bool IsLargeKnight() const = 0;
    virtual bool IsBoss() const = 0;
    virtual GoodGuyType GuyType() const = 0;
    virtual GuyState State() const = 0;
    virtual bool InHole() const = 0;
    virtual platform::Vec3 BirthPosition() const = 0;
    virtual bool AllowedOutside() const = 0;
    virtual void SetAllowedOutside(bool allowed) = 0;
    // Allowed outside, or the head's bounds meet the main camera's view.
    virtual bool IsVisible() = 0;
    // The unit has stayed nearly still for longer than its sleep delay.
    virtual bool Sleeping() const = 0;

    virtual void SetLevels() = 0;
    virtual void ResetGuy() = 0;
    virtual void BecomeLargeKnight() = 0;
    virtual void BecomeHero() = 0;
    virtual void Die(bool sound, bool forceDeath) = 0;
    virtual void MakeBloodSplat(const platform::Vec3& position) = 0;
    virtual void Freeze() = 0;
    virtual void DidFreeze() = 0;
    virtual void UnFreeze() = 0;
    virtual void SetRotation(float degrees) = 0;
    virtual void RunToTarget(platform::Transform& target, int nextFloor, const platform::Vec3& offset) = 0;
    virtual void ClimbOnLargeKnight(platform::Transform& target) = 0;
    // The run loop's "Pause" and "Resume" broadcasts.
    virtual void Pause() = 0;
    virtual void Resume() = 0;

    // Raised by Die for every unit that dies.
    static Qor::Event<IGuyController&>& OnCharacterDie();
};

// The unit pools of the game scope, one per template path.
class IGuyPoolManager {
public:
    virtual ~IGuyPoolManager() = default;
    // A unit of that template's pool; none (with an error logged) when the template is missing.
    virtual IGuyController* Get(std::string_view name) = 0;
    virtual void Return(IGuyController& guy) = 0;
    virtual IGuyController* GetGuyForCollider(const platform::physics::Collider2D& collider) = 0;

    // The live pools, or none before the game scope makes them.
    static IGuyPoolManager* Instance();
    static void SetInstance(IGuyPoolManager* instance);
};

// Templates loaded by name and a pool of instances per name.
class ITemplateManager {
public:
    virtual ~ITemplateManager() = default;
    virtual platform::Object* GetNewInstance(std::string_view name) = 0;
    virtual platform::Object* GetPooledInstance(std::string_view name) = 0;
    virtual void ReturnToPool(std::string_view name, platform::Object* instance) = 0;
    virtual void PreparePool(std::string_view name, int quantity) = 0;

    static ITemplateManager* Instance();
    static void SetInstance(ITemplateManager* instance);
};

struct BattleZoneInfo {
    int EnemyCount = 0;
    bool IsBossLevel = false;
};

// The final battle zone of a level, a component of the final-zone template.
class IBattleZone {
public:
    static constexpr float Height = 14.0f;
    virtual ~IBattleZone() = default;
    virtual void Init(const BattleZoneInfo& info) = 0;
    virtual void Clip(::ClippableTerrain* terrain, int fingerId) = 0;
    virtual int RemainingBadGuys() const = 0;
    virtual bool Conquered() const = 0;
    virtual Qor::Event<>& OnInit() = 0;
    // Raised at the first contact of the final battle.
    virtual Qor::Event<>& OnBattleInit() = 0;

    // Raised when any battle zone has lost its last enemy.
    static Qor::Event<IBattleZone&>& OnBattleZoneConquered();
};

// The crowd camera rig.
class ICrowdFollow {
public:
    virtual ~ICrowdFollow() = default;
    virtual void Init() = 0;
    virtual void SetFinalBattleStarted(bool started) = 0;
    virtual void SetLastTouch(const platform::Vec2& screen, const platform::Vec3& world) = 0;
    // The rig's world position (self-play digs just above it).
    virtual platform::Vec3 Position() const = 0;
    // The rig has stayed nearly still for longer than its sleep delay (the idle timer's test).
    virtual bool Sleeping() const = 0;

    static ICrowdFollow* Instance();
    static void SetInstance(ICrowdFollow* instance);
};

} // namespace Crowd

namespace Powers {

// A hero's strength against a soldier's, and its size.
struct HeroMultipliers {
    float health = 4;
    float damage = 2;
    float scale = 0.7f;
};

class IPowerManager {
public:
    virtual ~IPowerManager() = default;
    // Rebuilds the selected power for the new level and loads its mission progress.
    virtual void StartLevel() {}
    // Counts the level towards the unlock missions and checks every power's unlock.
    virtual void OnLevelCompleted() = 0;
    virtual void IncrementMissionProgress(int missionType, int amount) { (void)missionType, (void)amount; }
    virtual void UnlockAllPowers() {}
    virtual bool IsHeroEnabled() const { return false; }
    // The selected power's hero settings give it a hero.
    virtual bool SelectedPowerHasHero() const { return false; }
    // The current power's damage multiplier (also the hero-only magnet's pick-up radius).
    virtual float CurrentDamageMultiplier() const { return 1.0f; }
    // The selected power type (none 0, earth 1 ... magnet 7; in survival the survival screen's).
    // Track spawners widen their pick-up radius for the magnet.
    virtual int SelectedPowerType() const { return 0; }
    // What BecomeHero gives a hero: the current power's hero values at its level, or none while
    // no power is set up.
    virtual std::optional<HeroMultipliers> CurrentHeroMultipliers() const { return std::nullopt; }

    // The scene's power manager, or none outside the game scene.
    static IPowerManager* Instance();
    static void SetInstance(IPowerManager* instance);
};

// The heroes screen, as the debug cheats refresh it after unlocking every hero.
class IHeroesScreen {
public:
    virtual ~IHeroesScreen() = default;
    virtual void RefreshScreen() = 0;
};

} // namespace Powers
