/*
 * Implements small scene components that act once or on a timer, plus two static instances held by
 * file-level handles. Helpers that need the level world or the gem icons look them up on Start and
 * do nothing when they are absent.
 */
#include "level/props/LevelMarkers.h"

#include "level/build/WorldObject.h"
#include "level/hud/GemUIAnimator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <bit>

namespace {
platform::Handle<CityCameraScript> g_CityCamera;
platform::Handle<PoolManager> g_PoolManager;
} // namespace

void EdgeScript::Start() {
    if (WorldObject* world = WorldObject::Instance()) GetObject().SetParent(&world->BushParent(), true);
}

void WorldParentScript::Start() {
    if (WorldObject* world = WorldObject::Instance()) GetObject().SetParent(&world->GetObject(), true);
}

void RotateAtAwake::Awake() {
    GetTransform().SetRotation(platform::Quat::Identity());
}

void CityEffect::Update() {
    if (_destroying) return;
    _elapsed += GetEngine().GetTime().DeltaTime();
    if (_elapsed < kLifetime) return;
    // Set before the request so that a further Update cannot ask for destruction twice.
    _destroying = true;
    GetEngine().Destroy(&GetObject());
}

CityCameraScript* CityCameraScript::Instance() {
    return g_CityCamera.Get();
}
void CityCameraScript::Awake() {
    g_CityCamera = this;
}
void CityCameraScript::OnDestroy() {
    // A newer instance may have taken the handle in its Awake; only the current holder clears it.
    if (g_CityCamera.Get() == this) g_CityCamera.Reset();
}

void GemAtChestScript::Start() {
    if (auto* gems = Level::Hud::GemUIAnimator::instance()) gems->RegisterGemAtChest(GetObject());
}

PoolManager* PoolManager::Instance() {
    return g_PoolManager.Get();
}
void PoolManager::Awake() {
    g_PoolManager = this;
}
void PoolManager::OnDestroy() {
    if (g_PoolManager.Get() == this) g_PoolManager.Reset();
}

int LayerUtils::ToLayerValue(uint32_t mask) {
    // countr_zero would give 32 here. For a mask of 0b1100 it gives 2.
    if (mask == 0) return 0;
    return std::countr_zero(mask);
}
