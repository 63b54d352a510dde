#pragma once
// One cell of the sand: an outline in integer units (100 per world unit), its face mesh at
// z −0.5, a side wall down to `depth`, a polygon collider on its object (layer Grass) and
// bushes along the outline. Cells are made by DiggableSand and by cuts that split a cell.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/MeshRenderer.h"

#include <polyclipping/clipper.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace Delvo {

class Bush;

class Poly : public platform::Component {
public:
    static constexpr const char* kTemplateName = "Poly";
    static constexpr float scale = 100; // integer units per world unit
    static constexpr float kFaceZ = -0.5f;
    static inline float depth = 1; // z of the side wall's back edge

    ClipperLib::Path path;
    int px = 0;
    int py = 0;
    float area = 0; // signed, world units squared, positive when counter-clockwise
    std::shared_ptr<platform::render::Mesh> mesh;
    std::shared_ptr<platform::render::Mesh> bevelMesh;
    platform::Handle<platform::Object> bevelObject;
    float size = 0; // side-wall texture span, fixed at the first outline
    float offsetx = -3;
    float offsety = -2;
    platform::Color color{0.85f, 0.72f, 0.45f, 1};
    platform::Color edgeColor{0.62f, 0.48f, 0.27f, 1};

    // A new cell from the "Poly" template (a code-built one when no template manager answers),
    // named `name`, under `parent`, at the origin.
    static Poly* Create(platform::Object& parent, std::string_view name);

    // Bushes show only when the theme has a bush texture and the quality is above Low; the
    // theme and the quality governor set this.
    static bool BushesAllowed();
    static void SetBushesAllowed(bool allowed);

    // The unit square of grid cell (vx, vy).
    void CreateMeshAt(int vx, int vy);
    // Replaces the outline and rebuilds meshes and collider; true.
    bool UpdateMesh(const ClipperLib::Path& outline);
    void UpdateBushes(bool visible);
    void ClearBushes();
    // Drops the meshes and the side wall and gives every bush back to its pool.
    void CleanUp();

    platform::physics::PolygonCollider2D* Collider() const { return m_Collider; }
    size_t BushCount() const { return m_Bushes.size(); }
    Bush* BushAt(size_t index) const;
    platform::Vec2 ToWorld(const ClipperLib::IntPoint& p) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void EnsureParts();
    void CreateMesh(const ClipperLib::Path& outline);
    void BuildFace();
    void BuildSideWall();
    void AddBushAt(size_t n, platform::Vec2 position, bool visible);
    void ParkAndReturn(Bush& bush);

    platform::physics::PolygonCollider2D* m_Collider = nullptr;
    platform::render::MeshRenderer* m_Renderer = nullptr;
    std::vector<platform::Handle<Bush>> m_Bushes;
};

} // namespace Delvo
