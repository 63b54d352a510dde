#pragma once
// The scene the game shows until its own scenes exist: a lit track 7 wide running up +y, a
// crowd of instanced capsules marching up it, and a camera behind and above that follows.
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"

namespace app {

struct TestScene {
    platform::Handle<platform::Object> crowd;
    platform::Handle<platform::render::Camera> camera;
    platform::Handle<platform::render::ParticleBurst> burst; // over the crowd, for the test UI
};

TestScene BuildTestScene(platform::Engine& engine, int units = 300);

} // namespace app
