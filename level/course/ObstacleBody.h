#pragma once
// Puts a loose obstacle body back where its root places it, at its starting rotation, at every
// level build.
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::physics {
class Rigidbody2D;
}

class ObstacleBody final : public platform::Component, public IInitializable {
public:
    // The transform whose own local position names the rest point; this object when not set.
    platform::Handle<platform::Object> _root;

    void Awake() override;
    void Init() override;

private:
    platform::Handle<platform::physics::Rigidbody2D> _rb;
    float _startingRot = 0;
};
