#pragma once
// Draws a mesh with a material at its object's transform. Renderers that share the same mesh
// and material are drawn together in one instanced call; a tint (white by default) varies the
// colour per renderer without breaking the batch.
#include "platform/core/Component.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace platform::render {

class Renderer;
struct RenderBatch;

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return m_Mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    // The material shared with other renderers; changing it changes them all.
    const std::shared_ptr<Material>& SharedMaterial() const { return m_Material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first use (it then batches alone).
    Material& UniqueMaterial();

    Color Tint() const { return m_Tint; }
    void SetTint(Color tint) { m_Tint = tint; }
    // Hidden renderers stay in their batch, behind the shown ones, and cost the draw nothing.
    bool Visible() const { return m_Visible; }
    void SetVisible(bool visible);

    // Merged renderers (static world geometry of many small meshes, such as the sand's cells) are
    // drawn in one call per material: their meshes are joined in world space, tint baked in.
    bool Merged() const { return m_Merged; }
    void SetMerged(bool merged) { m_Merged = merged; }

    // The mesh's box moved to where the object is now.
    Bounds WorldBounds() const;

private:
    friend class Renderer;
    void Rebatch();

    std::shared_ptr<Mesh> m_Mesh;
    std::shared_ptr<Material> m_Material;
    bool m_OwnsMaterial = false;
    Color m_Tint{1, 1, 1, 1};
    bool m_Visible = true;
    bool m_Registered = false;
    bool m_Merged = false;
    // Where the renderer keeps it; only the renderer writes these.
    RenderBatch* m_Batch = nullptr;
    size_t m_BatchIndex = 0;
};

} // namespace platform::render
