#pragma once
// A stand-alone tap-and-hold raid used to try the feel of raiding: holding the pointer on a
// building tagged "Goal" sends units at it one by one; each unit flies there, hits the building
// once and goes. Shares nothing with the real raid.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/services/DebugOptions.h"

#include <string>
#include <vector>

namespace platform::physics {
class Collider2D;
class ConstantForce2D;
class Rigidbody2D;
} // namespace platform::physics
namespace platform::render {
class Camera;
}

class RaidGuyControllerProto;

class RaidBuildingSlot final : public platform::Component {
public:
    int hp = 30;
    platform::Handle<platform::Object> fullHealthVisual;
    platform::Handle<platform::Object> destroyedVisual;
    platform::Handle<platform::Object> HitVfx;

    bool CanTarget() const { return hp > 0; }
    void TakeDamage(int damage);
    void BuildingDestroyed();
};

class RaidManagerProto final : public platform::Component {
public:
    static constexpr std::string_view kGoalTag = "Goal";

    platform::Handle<platform::Object> goodGuySpawnPos;
    float delayBetweenSpawns = 0.1f;
    float currentDelayBetweenSpawns = 0;
    platform::Handle<RaidBuildingSlot> castleSlot;
    std::vector<platform::Handle<RaidBuildingSlot>> buildingsSlots;
    std::string raidGuyTemplate;
    std::vector<platform::Handle<RaidGuyControllerProto>> goodGuys;
    std::vector<platform::Handle<RaidGuyControllerProto>> badGuys;
    platform::Handle<RaidBuildingSlot> currentTargetBuilding;
    platform::Handle<platform::physics::Collider2D> currentTargetCollider;
    // The scene's own camera; the main camera when the scene names none.
    platform::Handle<platform::render::Camera> cam;
    bool isHolding = false;

    void DespawnGuy(RaidGuyControllerProto& guy);
    // One frame of input and spawning with the pointer held (or not) at `screen`.
    void Step(bool held, platform::Vec2 screen, float deltaTime);

    void Start() override;
    void Update() override;

private:
    platform::physics::Collider2D* ColliderUnder(platform::Vec2 screen) const;
    void SpawnGuy();
};

class RaidGuyControllerProto final : public platform::Component {
public:
    enum class GuyFaction { Good = 0, Bad = 1 };
    static constexpr float kTurnDegreesPerSecond = 270.0f;

    RaidManagerProto* raidManager = nullptr;
    GuyFaction Faction = GuyFaction::Good;
    float speed = 10;
    platform::Vec2 defaultDir{0, 1};
    platform::Handle<RaidBuildingSlot> targetBuilding;
    bool canMove = true;
    platform::Vec3 lastPos;
    float attackDistance = 1.5f; // against the squared distance
    int attackPower = 1;
    float dist = 0;
    platform::Handle<platform::Object> rotationRoot;

    void InitGuy(RaidBuildingSlot& target, RaidManagerProto& manager, GuyFaction faction);
    void Despawn();

    void Awake() override;
    void Update() override;

private:
    void Turn(platform::Vec2 moved, float deltaTime);
    void BuildingReached();

    platform::Handle<platform::physics::ConstantForce2D> force;
    platform::Handle<platform::physics::Rigidbody2D> rb;
    float m_Facing = 0;
};

// The debug panel's way into the prototype: "Raid prototype" under "Raid" builds it (far from
// the level, with its own camera over the game's) or takes it down again.
class RaidProtoDebugEntry final : public platform::Component {
public:
    static constexpr std::string_view kCategory = "Raid";
    static constexpr std::string_view kLabel = "Raid prototype";
    std::string prototype; // template path

    void Toggle();
    bool IsShown() const { return static_cast<bool>(m_Shown); }

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Handle<platform::Object> m_Shown;
    platform::services::DebugEntryId m_Entry = -1;
};

namespace platform::resources {
class ComponentRegistry;
}
void RegisterRaidProtoTypes(platform::resources::ComponentRegistry& registry);
