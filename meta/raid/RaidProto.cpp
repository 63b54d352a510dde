/*
 * Carries a raid from pointer to hit. Each frame the manager finds the building under a held
 * pointer and spawns units on a timer; a unit steers itself to its target, tweens onto it when
 * near, calls TakeDamage and has the manager despawn it. The building's hp is the shared state:
 * units lower it, and the manager reads it to accept a target or let it go. A spawned unit has to
 * be placed first and then given its target by InitGuy. The debug entry builds and removes the
 * prototype from its template.
 */
#include "meta/raid/RaidProto.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/Resources.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// A vector shorter than 0.00001 gives zero instead of a division by almost nothing, so a unit
// right on its goal gets no direction; {3, 4} has length 5 and gives {0.6, 0.8}.
platform::Vec2 Normalized(platform::Vec2 d) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length < 0.00001f ? platform::Vec2{} : platform::Vec2{d.x / length, d.y / length};
}

void SetShown(platform::Handle<platform::Object>& object, bool shown) {
    if (platform::Object* o = object.Get()) o->SetActive(shown);
}

} // namespace

// ---- building slot

void RaidBuildingSlot::TakeDamage(int damage) {
    // Replaying the effect: hidden and shown again restarts it.
    SetShown(HitVfx, false);
    SetShown(HitVfx, true);
    hp -= damage;
    // Units still in flight can land after the fall: hp is clamped back to 0 and the same visuals
    // are set again. The return skips the punch, as the full-health visual has just been hidden.
    if (hp <= 0) {
        hp = 0;
        BuildingDestroyed();
        return;
    }
    platform::Object* visual = fullHealthVisual.Get();
    if (!visual) return;
    auto& tweens = platform::tween::TweenEngine::Get();
    // An earlier punch has to end before the scale is read, or quick hits would take a swung size
    // as the rest size.
    tweens.Complete(visual);
    const platform::Vec3 rest = visual->GetTransform().LocalScale();
    constexpr float kStrength = 0.1f, kDuration = 0.2f;
    constexpr int kVibrato = 3;
    auto progress = std::make_shared<float>(0.0f);
    tweens
        .To(
            visual, [progress] { return *progress; },
            [visual, rest, progress](float t) {
                *progress = t;
                // Three half waves that fade out: t = 1/6 gives about +0.083, t = 1/2 gives -0.05,
                // and t = 1 gives 0, which leaves the scale at rest.
                const float swing = kStrength * std::sin(t * std::numbers::pi_v<float> * kVibrato) * (1 - t);
                visual->GetTransform().SetLocalScale({rest.x + swing, rest.y + swing, rest.z + swing});
            },
            1.0f, kDuration)
        .SetEase(platform::tween::Ease::Linear)
        .SetLink(visual);
}

void RaidBuildingSlot::BuildingDestroyed() {
    SetShown(fullHealthVisual, false);
    SetShown(destroyedVisual, true);
}

// ---- manager

void RaidManagerProto::Start() {
    if (!cam) cam = platform::render::Camera::Main();
}

void RaidManagerProto::Update() {
    const auto& input = GetEngine().Service<platform::input::Input>();
    Step(input.GetMouseButton(), input.MousePosition(), GetEngine().GetTime().DeltaTime());
}

void RaidManagerProto::Step(bool held, platform::Vec2 screen, float deltaTime) {
    isHolding = held;
    if (held)
        if (platform::physics::Collider2D* hit = ColliderUnder(screen);
            hit && hit != currentTargetCollider.Get() && hit->GetObject().CompareTag(kGoalTag)) {
            // The collider is remembered even when its building is already down; the previous
            // target then stays.
            currentTargetCollider = hit;
            if (auto* slot = hit->GetObject().GetComponent<RaidBuildingSlot>(); slot && slot->hp > 0)
                currentTargetBuilding = slot;
        }
    // Checked after the pick and before the spawn, so no unit is sent to a building that has
    // fallen.
    if (const RaidBuildingSlot* target = currentTargetBuilding.Get(); target && target->hp <= 0)
        currentTargetBuilding.Reset();

    // A release doesn't clear the target: the next hold goes on with it until another live goal is
    // picked or it falls.
    if (!isHolding || !currentTargetBuilding) {
        // The first unit of the next hold leaves at once.
        currentDelayBetweenSpawns = 0;
        return;
    }
    currentDelayBetweenSpawns -= deltaTime;
    // At most one unit leaves per call, and time past zero is dropped. With a delay of 0.1 and
    // frames of 0.016, the count passes zero on the seventh frame after a spawn, so units leave
    // 0.112 seconds apart.
    if (currentDelayBetweenSpawns <= 0) {
        currentDelayBetweenSpawns = delayBetweenSpawns;
        SpawnGuy();
    }
}

// Casts the pointer's ray onto a plane and asks the physics world what lies at that x and y. Null
// covers a missing camera or physics world, no crossing and no collider; Step treats them alike.
platform::physics::Collider2D* RaidManagerProto::ColliderUnder(platform::Vec2 screen) const {
    const platform::render::Camera* camera = cam.Get();
    auto* physics = GetEngine().FindService<platform::physics::PhysicsWorld>();
    if (!camera || !physics) return nullptr;
    const platform::render::Ray ray = camera->ScreenPointToRay(screen);
    // The slots' colliders lie in this object's plane.
    const float planeZ = GetTransform().Position().z;
    if (std::abs(ray.direction.z) < 1e-6f) return nullptr;
    // Follows the ray until z matches the plane: from z = -10 with direction z = 0.5, a plane at 0
    // is 20 away. The check above keeps out a ray parallel to the plane, the one below a plane
    // behind the ray's start.
    const float distance = (planeZ - ray.origin.z) / ray.direction.z;
    if (distance < 0) return nullptr;
    const platform::Vec3 point = ray.GetPoint(distance);
    std::array<platform::physics::Collider2D*, 1> hits{};
    return physics->OverlapPoint({point.x, point.y}, {}, hits) > 0 ? hits[0] : nullptr;
}

void RaidManagerProto::SpawnGuy() {
    RaidBuildingSlot* target = currentTargetBuilding.Get();
    const platform::Object* spawn = goodGuySpawnPos.Get();
    if (!target || !spawn) return;
    platform::Object* made =
        GetEngine().Service<platform::resources::Resources>().Instantiate(raidGuyTemplate, &GetObject());
    auto* guy = made ? made->GetComponent<RaidGuyControllerProto>() : nullptr;
    // Without the controller nothing here would steer or remove the copy, so it is destroyed at
    // once.
    if (!guy) {
        platform::log::Errorf("RaidManagerProto: '{}' gives no RaidGuyControllerProto", raidGuyTemplate);
        if (made) GetEngine().Destroy(made);
        return;
    }
    // A random point on a circle of radius 0.1 keeps units from all starting on one spot; angle 0
    // gives x + 0.1.
    const float angle = platform::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    const platform::Vec3 at = spawn->GetTransform().Position();
    made->GetTransform().SetPosition({at.x + 0.1f * std::cos(angle), at.y + 0.1f * std::sin(angle), at.z});
    made->GetTransform().SetRotation(spawn->GetTransform().Rotation());
    // Comes after the placing, because InitGuy stores the current position as lastPos for the
    // first turn.
    guy->InitGuy(*target, *this, RaidGuyControllerProto::GuyFaction::Good);
    goodGuys.emplace_back(guy);
}

void RaidManagerProto::DespawnGuy(RaidGuyControllerProto& guy) {
    // The unit leaves the list while its handle can still be matched to it; the destroy comes
    // last.
    std::erase_if(goodGuys,
                  [&guy](const platform::Handle<RaidGuyControllerProto>& g) { return g.Get() == &guy; });
    GetEngine().Destroy(&guy.GetObject());
}

// ---- unit

void RaidGuyControllerProto::Awake() {
    // Either may be missing: without a force Update moves the unit itself, and without a body Turn
    // works out the velocity from the distance moved.
    force = GetComponent<platform::physics::ConstantForce2D>();
    rb = GetComponent<platform::physics::Rigidbody2D>();
}

// The manager is kept as a raw pointer, so it must outlive the unit. The force along defaultDir
// only holds until the first Update aims at the target.
void RaidGuyControllerProto::InitGuy(RaidBuildingSlot& target, RaidManagerProto& manager,
                                     GuyFaction faction) {
    Faction = faction;
    targetBuilding = &target;
    raidManager = &manager;
    if (auto* f = force.Get()) f->SetForce({defaultDir.x * speed, defaultDir.y * speed});
    canMove = true;
    lastPos = GetTransform().Position();
}

void RaidGuyControllerProto::Despawn() {
    GetEngine().Destroy(&GetObject());
}

void RaidGuyControllerProto::Update() {
    RaidBuildingSlot* target = targetBuilding.Get();
    if (!target || !canMove) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    const platform::Vec3 position = GetTransform().Position();
    const platform::Vec3 goal = target->GetTransform().Position();
    const platform::Vec2 dir = Normalized({goal.x - position.x, goal.y - position.y});
    if (auto* f = force.Get())
        f->SetForce({dir.x * speed, dir.y * speed});
    else // a template without a body flies at `speed` units per second
        GetTransform().SetPosition(
            {position.x + dir.x * speed * dt, position.y + dir.y * speed * dt, position.z});
    const float dx = goal.x - position.x, dy = goal.y - position.y, dz = goal.z - position.z;
    // Squared and including z: the default attackDistance of 1.5 is met at about 1.22 units.
    dist = dx * dx + dy * dy + dz * dz;
    Turn({position.x - lastPos.x, position.y - lastPos.y}, dt);
    lastPos = position;
    if (dist < attackDistance) BuildingReached();
}

void RaidGuyControllerProto::Turn(platform::Vec2 moved, float deltaTime) {
    platform::Object* root = rotationRoot.Get();
    if (!root) return;
    const platform::Vec2 velocity = rb              ? rb->Velocity()
                                    : deltaTime > 0 ? platform::Vec2{moved.x / deltaTime, moved.y / deltaTime}
                                                    : platform::Vec2{};
    float wanted = 0; // upright when standing
    if (velocity.x * velocity.x + velocity.y * velocity.y >= 0.001f) {
        const platform::Vec2 d = Normalized(velocity);
        // Zero degrees points up and the angle grows counter-clockwise: moving right, {1, 0},
        // gives -90, moving left 90. The factor turns radians into degrees.
        wanted = std::atan2(-d.x, d.y) * 57.29578f;
    }
    // Takes the shorter way round: from 170 to -170 the difference of -340 becomes 20. The clamp
    // then allows 270 degrees a second, or 4.32 in a frame of 0.016.
    const float delta = std::remainder(wanted - m_Facing, 360.0f);
    const float step = kTurnDegreesPerSecond * deltaTime;
    m_Facing += std::clamp(delta, -step, step);
    root->GetTransform().SetLocalEulerAngles({0, 0, m_Facing});
}

void RaidGuyControllerProto::BuildingReached() {
    // Stops Update, so the hit is started once and steering no longer competes with the tween.
    canMove = false;
    if (auto* f = force.Get()) f->SetForce({});
    auto& tweens = platform::tween::TweenEngine::Get();
    tweens.Complete(&GetObject());
    const platform::Vec3 goal = targetBuilding->GetTransform().Position();
    platform::Handle<RaidGuyControllerProto> self(this);
    // The random time spreads out the hits of units that arrive together. Unit and building may
    // both be gone when it ends, so each is looked up again; a lost building costs only the
    // damage, and the unit still despawns.
    tweens.Move(GetObject(), goal, platform::Random::Range(0.15f, 0.3f)).OnComplete([self] {
        RaidGuyControllerProto* guy = self.Get();
        if (!guy) return;
        if (RaidBuildingSlot* building = guy->targetBuilding.Get()) building->TakeDamage(guy->attackPower);
        if (guy->raidManager)
            guy->raidManager->DespawnGuy(*guy);
        else
            guy->Despawn();
    });
}

// ---- debug panel entry

void RaidProtoDebugEntry::OnEnable() {
    platform::Handle<RaidProtoDebugEntry> self(this);
    m_Entry = platform::services::DebugOptions::Instance().AddButton(std::string(kCategory),
                                                                     std::string(kLabel), [self] {
                                                                         if (self) self->Toggle();
                                                                     });
}

void RaidProtoDebugEntry::OnDisable() {
    // -1 marks no entry. The prototype goes along with the button that would have taken it down.
    if (m_Entry >= 0) platform::services::DebugOptions::Instance().Remove(m_Entry);
    m_Entry = -1;
    if (platform::Object* shown = m_Shown.Get()) GetEngine().Destroy(shown);
    m_Shown.Reset();
}

void RaidProtoDebugEntry::Toggle() {
    if (platform::Object* shown = m_Shown.Get()) {
        GetEngine().Destroy(shown);
        m_Shown.Reset();
        return;
    }
    // A failed build leaves the handle empty, so the next press tries again.
    m_Shown = GetEngine().Service<platform::resources::Resources>().Instantiate(prototype);
    if (!m_Shown) platform::log::Errorf("RaidProtoDebugEntry: no template '{}'", prototype);
}

// Ties the names used in templates to the fields they fill. State the raid changes as it runs,
// such as the target, the spawn countdown and the unit list, is left out.
void RegisterRaidProtoTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<RaidBuildingSlot>("RaidBuildingSlot", [](RaidBuildingSlot& c, FieldReader& f) {
        f.Read("hp", c.hp);
        f.ReadRef("fullHealthVisual", c.fullHealthVisual);
        f.ReadRef("destroyedVisual", c.destroyedVisual);
        f.ReadRef("HitVfx", c.HitVfx);
    });
    registry.Register<RaidManagerProto>("RaidManagerProto", [](RaidManagerProto& c, FieldReader& f) {
        f.ReadRef("goodGuySpawnPos", c.goodGuySpawnPos);
        f.Read("delayBetweenSpawns", c.delayBetweenSpawns);
        if (c.delayBetweenSpawns <= 0) f.Error("delayBetweenSpawns", "must be above 0");
        f.ReadRef("castleSlot", c.castleSlot);
        f.ReadRefs("buildingsSlots", c.buildingsSlots);
        f.Read("raidGuyTemplate", c.raidGuyTemplate);
        if (c.raidGuyTemplate.empty()) f.Error("raidGuyTemplate", "names no unit template");
        f.ReadRef("cam", c.cam);
    });
    registry.Register<RaidGuyControllerProto>("RaidGuyControllerProto",
                                              [](RaidGuyControllerProto& c, FieldReader& f) {
                                                  f.Read("speed", c.speed);
                                                  f.Read("defaultDir", c.defaultDir);
                                                  f.Read("attackDistance", c.attackDistance);
                                                  f.Read("attackPower", c.attackPower);
                                                  f.ReadRef("rotationRoot", c.rotationRoot);
                                              });
    registry.Register<RaidProtoDebugEntry>("RaidProtoDebugEntry", [](RaidProtoDebugEntry& c, FieldReader& f) {
        f.Read("prototype", c.prototype);
        if (c.prototype.empty()) f.Error("prototype", "names no template");
    });
}
