#pragma once
// The tiny components of the level scene and its sections: re-parenting helpers, a self-removing
// effect, holders of static instances, markers without behaviour, and the layer-mask helper.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"

#include <cstdint>

// On its first frame, moves under the level's debris node.
class EdgeScript : public platform::Component {
public:
    void Start() override;
};

// On its first frame, moves under the level world's root.
class WorldParentScript : public platform::Component {
public:
    void Start() override;
};

// Sets its world rotation to identity when created.
class RotateAtAwake : public platform::Component {
public:
    void Awake() override;
};

// Destroys its object kLifetime seconds of game time after its first frame.
class CityEffect : public platform::Component {
public:
    static constexpr float kLifetime = 3;
    void Update() override;

private:
    float _elapsed = 0;
    bool _destroying = false;
};

class CityCameraScript : public platform::Component {
public:
    static CityCameraScript* Instance();
    platform::Handle<platform::Object> trn;
    platform::Handle<platform::render::Camera> cam;
    void Awake() override;
    void OnDestroy() override;
};

// On its first frame, registers its object with the gem icons as the chest's gem.
class GemAtChestScript : public platform::Component {
public:
    void Start() override;
};

// A pool front kept for its static instance; pooling itself lives in the template cache.
class PoolManager : public platform::Component {
public:
    static PoolManager* Instance();
    void ReturnAllPooled() {}
    void ResetPool() {}
    void Awake() override;
    void OnDestroy() override;
};

// Markers without data or behaviour.
class WallPartScript : public platform::Component {};
class NewBehaviourScript : public platform::Component {};
class Rotator : public platform::Component {};

class LayerUtils {
public:
    // The lowest layer of a mask: 0 for an empty mask, else the lowest set layer. Layer 0 is a
    // layer too (the default one): its mask gives 0, where a scan from layer 1 answered −1.
    static int ToLayerValue(uint32_t mask);
};
