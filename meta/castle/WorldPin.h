#pragma once
// Keeps a UI element over a point of the world as one camera sees it: each late update the
// target's screen point becomes the element's place in its parent (anchored at the parent's
// centre). Without a target or camera the element stays where it is.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::render {
class Camera;
}

namespace Castle {

class WorldPin final : public platform::Component {
public:
    platform::Handle<platform::Object> target;
    const platform::render::Camera* camera = nullptr;

    void SetTarget(platform::Object* node, const platform::render::Camera* cam) {
        target = node ? platform::Handle<platform::Object>(node) : platform::Handle<platform::Object>{};
        camera = cam;
        Place();
    }
    void LateUpdate() override { Place(); }
    void Place();
};

} // namespace Castle
