#pragma once
// Tweens of rendering state: a graphic's or materials' colour, a named material colour, and a
// camera's field of view. Materials are shared: every object drawn with one sees the change.
#include "framework/tween/MBTweenBase.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace MBTweens {

// The colour of a UI graphic and of a list of materials; the factor is clamped to [0, 1]. The
// creation hook fills the graphic and the materials from the target (or the own object).
class MBTweenColor : public MBTweenBase {
public:
    platform::Color startColor{1, 1, 1, 1};
    platform::Color endColor{1, 1, 1, 1};
    platform::Handle<platform::Object> target;
    std::vector<std::shared_ptr<platform::render::Material>> materials;
    platform::Handle<platform::ui::Graphic> uiGraphicElement;

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// The colour property `colorShaderName` of every material; the factor is clamped to [0, 1].
class MBTweenMaterialColor : public MBTweenBase {
public:
    std::vector<std::shared_ptr<platform::render::Material>> materials;
    std::string colorShaderName = "_Color";
    platform::Color startColor{1, 1, 1, 1};
    platform::Color endColor{1, 1, 1, 1};

protected:
    void UpdateTweenWithFactor(float factor) override;

private:
    // The property id, looked up again only when the name changes.
    std::string m_IdName;
    int m_Id = -1;
};

// A named parameter of each renderer's own material (its property block): the renderer takes
// a copy of its shared material on the first write, so other objects drawn with that material
// are left alone. The factor is clamped to [0, 1].
class MBTweenShader : public MBTweenBase {
public:
    std::vector<platform::Handle<platform::render::MeshRenderer>> renderers;
    const std::string& propertyName() const { return _propertyName; }
    void SetPropertyName(std::string name);

protected:
    // The property's id, looked up again only when the name changes.
    int PropertyId();

private:
    std::string _propertyName = "_Color";
    int m_Id = -1;
};

class MBTweenShaderColor : public MBTweenShader {
public:
    platform::Color startColor{1, 1, 1, 1};
    platform::Color endColor{1, 1, 1, 1};

protected:
    void UpdateTweenWithFactor(float factor) override;
};

class MBTweenShaderFloat : public MBTweenShader {
public:
    float startParam = 0;
    float endParam = 1;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// The factor is clamped to [0, 1].
class MBTweenFOV : public MBTweenBase {
public:
    float startFOV = 60;
    float endFOV = 60;
    platform::Handle<platform::render::Camera> target;

    static MBTweenFOV& ChangeFOVTo(platform::render::Camera& camera, float fov, float duration);

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

} // namespace MBTweens
