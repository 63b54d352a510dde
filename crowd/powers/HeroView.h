#pragma once
// The heroes screen's preview rig: a camera that draws one hero model into a texture which the
// screen shows. Models are made from each hero's visual template the first time it is shown and
// kept; only the one asked for is visible.
#include "crowd/powers/PowerTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/DrawList2D.h"

#include <map>

namespace platform::render {
class Camera;
}

namespace Powers {

class PowerData;

class HeroView final : public platform::Component {
public:
    // Template values.
    platform::Handle<platform::Object> heroRoot;
    platform::Handle<platform::render::Camera> heroCamera;
    // Pixels of the texture the camera draws into.
    int textureSize = 512;

    // The camera's texture, or 0 without a camera.
    platform::render::TextureId TargetTexture() const;
    void Refresh(const PowerData& data);
    // The model shown for a type, or none before it was first shown.
    platform::Object* Model(PowerType type) const;

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<PowerType, platform::Handle<platform::Object>> _heroDictionary;
    platform::render::TextureId m_Texture = 0;
};

} // namespace Powers
