/*
 * Stores a block's sizes and tears down the colliders and bushes registered with it.
 */
#include "level/terrain/DestructibleBlock.h"

#include "platform/core/Engine.h"
#include "shell/flow/CrowdContracts.h"

void DestructibleBlock::Init(float width, float height, float depth) {
    _width = width;
    _height = height;
    _depth = depth;
}

void DestructibleBlock::Clear() {
    // Handles may outlive their objects, so each is resolved before use.
    for (auto& collider : _colliders)
        if (platform::Object* object = collider.Get()) GetEngine().Destroy(object);
    _colliders.clear();
    Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance();
    for (auto& bush : _bushes) {
        platform::Object* object = bush.Get();
        if (!object) continue;
        // Without a template manager there is no pool to return to, so the bush is destroyed.
        if (templates)
            templates->ReturnToPool(kBushPool, object);
        else
            GetEngine().Destroy(object);
    }
    // Emptying the list keeps a second Clear from returning pooled bushes again.
    _bushes.clear();
}
