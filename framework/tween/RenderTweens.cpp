/*
 * Applies the eased factor to colours, material parameters and a camera's field of view. Each
 * UpdateTweenWithFactor clamps the factor, blends start and end and writes the result, so an ease
 * that overshoots stops at the end value here. Targets are found in Awake or filled in from
 * outside, and looked-up property ids are kept between frames.
 */
#include "framework/tween/RenderTweens.h"

#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace MBTweens {

using platform::Color;

namespace {
float Clamp01(float f) {
    return std::clamp(f, 0.0f, 1.0f);
}
} // namespace

void MBTweenColor::Awake() {
    MBTweenBase::Awake();
    platform::Object* source = target ? target.Get() : &GetObject();
    uiGraphicElement = source->GetComponent<platform::ui::Graphic>();
    // The materials are replaced only when the source has a mesh renderer; otherwise a list filled
    // by code is kept. A renderer with no shared material leaves the list empty.
    if (auto* renderer = source->GetComponent<platform::render::MeshRenderer>()) {
        materials.clear();
        if (renderer->SharedMaterial()) materials.push_back(renderer->SharedMaterial());
    }
}

void MBTweenColor::UpdateTweenWithFactor(float factor) {
    Color color = Color::Lerp(startColor, endColor, Clamp01(factor));
    if (platform::ui::Graphic* graphic = uiGraphicElement.Get()) graphic->SetColor(color);
    for (const auto& material : materials)
        if (material) material->SetColor(platform::render::Material::kColor, color);
}

void MBTweenMaterialColor::UpdateTweenWithFactor(float factor) {
    // colorShaderName is a public field that can change without a call, so it is compared with the
    // name last looked up; -1 means no lookup has been made yet.
    if (m_Id < 0 || m_IdName != colorShaderName) {
        m_IdName = colorShaderName;
        m_Id = platform::render::Material::PropertyToId(colorShaderName);
    }
    Color color = Color::Lerp(startColor, endColor, Clamp01(factor));
    for (const auto& material : materials)
        if (material) material->SetColor(m_Id, color);
}

void MBTweenShader::SetPropertyName(std::string name) {
    _propertyName = std::move(name);
    m_Id = -1;
}

int MBTweenShader::PropertyId() {
    if (m_Id < 0) m_Id = platform::render::Material::PropertyToId(_propertyName);
    return m_Id;
}

void MBTweenShaderColor::UpdateTweenWithFactor(float factor) {
    const int id = PropertyId();
    const Color color = Color::Lerp(startColor, endColor, Clamp01(factor));
    for (const auto& handle : renderers)
        if (platform::render::MeshRenderer* renderer = handle.Get())
            renderer->UniqueMaterial().SetColor(id, color);
}

void MBTweenShaderFloat::UpdateTweenWithFactor(float factor) {
    const int id = PropertyId();
    const float value = startParam + (endParam - startParam) * Clamp01(factor);
    for (const auto& handle : renderers)
        if (platform::render::MeshRenderer* renderer = handle.Get())
            renderer->UniqueMaterial().SetFloat(id, value);
}

void MBTweenFOV::Awake() {
    // Set before the base Awake, which with playOnAwake writes the begin value to the target
    // straight away.
    if (!target) target = GetObject().GetComponent<platform::render::Camera>();
    MBTweenBase::Awake();
}

void MBTweenFOV::UpdateTweenWithFactor(float factor) {
    platform::render::Camera* camera = target.Get();
    if (!camera) return ReportMissingTarget("MBTweenFOV");
    camera->SetFieldOfView(startFOV + (endFOV - startFOV) * Clamp01(factor));
}

MBTweenFOV& MBTweenFOV::ChangeFOVTo(platform::render::Camera& camera, float fov, float duration) {
    platform::Object& node = camera.GetObject();
    MBTweenFOV* tween = node.GetComponent<MBTweenFOV>();
    // A tween already on the camera's object is reused, with its easing, looping and event
    // handlers left as they were.
    if (!tween) tween = node.AddComponent<MBTweenFOV>();
    tween->startFOV = camera.FieldOfView();
    tween->endFOV = fov;
    tween->target = &camera;
    tween->SetEndState(0, duration);
    return *tween;
}

} // namespace MBTweens
