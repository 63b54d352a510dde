/*
 * Keeps one model per power type under a rig and shows one at a time to a camera that draws into a
 * texture. Awake makes the texture and hands it to the camera, Refresh loads and switches models,
 * and OnDestroy gives the texture back.
 */
#include "crowd/powers/HeroView.h"

#include "crowd/powers/PowerData.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

namespace Powers {

void HeroView::Awake() {
    platform::render::Camera* camera = heroCamera.Get();
    if (!camera) return;
    m_Texture =
        GetEngine().Service<platform::render::Renderer>().CreateRenderTexture(textureSize, textureSize);
    camera->SetTargetTexture(m_Texture);
}

void HeroView::OnDestroy() {
    if (!m_Texture) return;
    // The renderer may already be gone here, so it is looked up and tested.
    if (auto* renderer = GetEngine().FindService<platform::render::Renderer>())
        renderer->DestroyRenderTexture(m_Texture);
    // The camera must not keep the id of a destroyed texture.
    if (platform::render::Camera* camera = heroCamera.Get()) camera->SetTargetTexture(0);
    m_Texture = 0;
}

platform::render::TextureId HeroView::TargetTexture() const {
    const platform::render::Camera* camera = heroCamera.Get();
    return camera ? camera->TargetTexture() : 0;
}

platform::Object* HeroView::Model(PowerType type) const {
    auto found = _heroDictionary.find(type);
    return found == _heroDictionary.end() ? nullptr : found->second.Get();
}

void HeroView::Refresh(const PowerData& data) {
    // This adds an empty handle for a new type. If the load fails the handle stays empty, and the
    // next Refresh tries again.
    platform::Handle<platform::Object>& model = _heroDictionary[data.powerType];
    const std::string& path = data.heroSettings.heroVisualTemplate;
    if (!model && !path.empty()) {
        platform::Object* parent = heroRoot.Get() ? heroRoot.Get() : &GetObject();
        model = GetEngine().Service<platform::resources::Resources>().Instantiate(path, parent);
        if (!model)
            platform::log::Errorf("HeroView: the hero model '{}' of '{}' did not load", path, data.Uid());
    }
    // The others are hidden even when this model did not load, so the preview is empty and not the
    // wrong hero.
    for (auto& [type, shown] : _heroDictionary)
        if (platform::Object* o = shown.Get()) o->SetActive(type == data.powerType);
}

} // namespace Powers
