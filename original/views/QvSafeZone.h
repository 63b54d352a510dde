#pragma once
// Keeps a full-screen panel clear of the notch and the home bar of tall screens: at an aspect
// (width / height) of 0.5 or less the panel's top edge comes down by topMargin and its bottom
// edge up by bottomMargin; otherwise it fills its anchors. Re-applied at start and when enabled,
// only when the aspect differs from the one last applied.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::render {
class Camera;
}

namespace Original {

class QvSafeZone final : public platform::Component {
public:
    static constexpr float kTallAspect = 0.5f;

    float topMargin = 29;
    float bottomMargin = 0;
    // The aspect last applied; 0 before the first.
    float aspect = 0;
    // The main camera, taken on creation when not set.
    platform::Handle<platform::render::Camera> cam;

    void UpdatePanel();

    void Awake() override;
    void Start() override { UpdatePanel(); }
    void OnEnable() override { UpdatePanel(); }
};

} // namespace Original
