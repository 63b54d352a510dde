/*
 * Gives a bush its mesh renderer on demand: one already on the object is taken as it is, otherwise
 * one is added over a quad and material that are built once and shared.
 */
#include "level/terrain/SandBush.h"

#include "platform/core/Object.h"
#include "platform/render/Primitives.h"

namespace Delvo {
namespace {

std::shared_ptr<platform::render::Mesh> SharedQuad() {
    static const std::shared_ptr<platform::render::Mesh> quad =
        platform::render::MakePrimitive(platform::render::PrimitiveType::Quad);
    return quad;
}

} // namespace

void Bush::Awake() {
    // Looked up early, so later calls return the cached pointer.
    Renderer();
}

platform::render::MeshRenderer& Bush::Renderer() {
    if (!m_Renderer) {
        m_Renderer = GetComponent<platform::render::MeshRenderer>();
        if (!m_Renderer) {
            static const auto material = std::make_shared<platform::render::Material>("Bush");
            m_Renderer = GetObject().AddComponent<platform::render::MeshRenderer>(SharedQuad(), material);
            m_Renderer->SetTint(color); // a tint keeps every bush in one batch
        }
    }
    return *m_Renderer;
}

} // namespace Delvo
