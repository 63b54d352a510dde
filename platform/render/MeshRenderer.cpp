/*
 * Keeps a mesh and material pair entered with the engine's Renderer while the component is
 * enabled, and enters it again whenever either half changes. The setters and UniqueMaterial store
 * the new value first and then call Rebatch, which does nothing until the component is registered.
 * The registration and batch fields are only read here, to tell whether a change must pass through
 * the Renderer.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

namespace platform::render {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : m_Mesh(std::move(mesh)), m_Material(std::move(material)) {}

MeshRenderer::~MeshRenderer() {
    // Destroyed without OnDisable (the engine tears a scene down): leave no dangling entry.
    if (m_Registered)
        if (Engine* engine = Engine::TryGet())
            if (Renderer* renderer = engine->FindService<Renderer>()) renderer->RemoveRenderer(*this);
}

void MeshRenderer::OnEnable() {
    GetEngine().Service<Renderer>().AddRenderer(*this);
}

void MeshRenderer::OnDisable() {
    if (Renderer* renderer = GetEngine().FindService<Renderer>()) renderer->RemoveRenderer(*this);
}

void MeshRenderer::SetVisible(bool visible) {
    // Inside a batch the Renderer must make the change, as it keeps hidden entries behind the
    // shown ones.
    if (m_Registered && m_Batch) {
        GetEngine().Service<Renderer>().SetRendererVisible(*this, visible);
        return;
    }
    m_Visible = visible;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    m_Mesh = std::move(mesh);
    Rebatch();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_Material = std::move(material);
    m_OwnsMaterial = false;
    Rebatch();
}

Material& MeshRenderer::UniqueMaterial() {
    // The flag limits cloning to the first call after a shared material is set. A null material is
    // replaced by a new one, so the dereference below has an object.
    if (!m_OwnsMaterial) {
        m_Material = m_Material ? m_Material->Clone() : std::make_shared<Material>();
        m_OwnsMaterial = true;
        Rebatch();
    }
    return *m_Material;
}

void MeshRenderer::Rebatch() {
    if (!m_Registered) return;
    Renderer& renderer = GetEngine().Service<Renderer>();
    renderer.RemoveRenderer(*this);
    renderer.AddRenderer(*this);
}

Bounds MeshRenderer::WorldBounds() const {
    if (!m_Mesh) return {GetTransform().Position(), {}};
    return m_Mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
}

} // namespace platform::render
