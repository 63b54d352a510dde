/*
 * Turns an integer outline into everything a sand cell shows and collides with. CreateMesh
 * converts the outline to world units, gives it to the collider, triangulates it, then builds the
 * face and the side wall from the same converted points. Those points live in one scratch buffer
 * shared by all cells, so one rebuild must finish before another begins. Bushes are a separate
 * step that reads the collider's path, so it has to follow a rebuild. They are borrowed from a
 * pool and go back to it when no longer needed.
 */
#include "level/terrain/Poly.h"

#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/terrain/SandBush.h"
#include "level/terrain/Triangulator.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerNumber.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>
#include <cmath>

namespace Delvo {
namespace {

using platform::Vec2;
using platform::Vec3;

// Rebuilding a cell runs inside the cut: these buffers keep their capacity across cells.
struct Scratch {
    // Filled by CreateMesh and read by both build steps, which must leave it unchanged.
    std::vector<Vec2> world;
    std::vector<uint32_t> triangles;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    Triangulator triangulator;
};

// One instance serves every cell, without locking, so rebuilds must not overlap or run on several
// threads.
Scratch& Buffers() {
    static Scratch scratch;
    return scratch;
}

bool g_BushesAllowed = true;
const Vec3 kParked{-10, 0, 0};

const std::shared_ptr<platform::render::Material>& SandMaterial(platform::Color face, platform::Color edge) {
    // One material for every cell keeps the sand in one batch.
    static std::shared_ptr<platform::render::Material> material;
    // The colours of the first call stick; later calls get the same material whatever they pass.
    if (!material) {
        material = std::make_shared<platform::render::Material>("Sand");
        material->SetColor(platform::render::Material::kColor, face);
        material->SetColor(platform::render::Material::kEdgeColor, edge);
    }
    return material;
}

} // namespace

bool Poly::BushesAllowed() {
    return g_BushesAllowed;
}
void Poly::SetBushesAllowed(bool allowed) {
    g_BushesAllowed = allowed;
}

Poly* Poly::Create(platform::Object& parent, std::string_view name) {
    platform::Object* object = nullptr;
    if (Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance())
        object = templates->GetNewInstance(kTemplateName);
    Poly* poly = object ? object->GetComponent<Poly>() : nullptr;
    if (!poly) {
        // A template instance without a Poly is of no use here, so it is destroyed and a cell is
        // built in code instead.
        if (object) object->GetEngine().Destroy(object);
        object = parent.GetEngine().CreateObject(std::string(name), &parent);
        // Cuts query this layer alone, so a code-built cell left off it could never be dug.
        object->SetLayer(platform::physics::LayerNumber::Grass);
        poly = object->AddComponent<Poly>();
    }
    object->SetName(std::string(name));
    // At the world origin whatever the parent: outlines are in world units.
    object->SetParent(&parent);
    object->GetTransform().SetPositionAndRotation({0, 0, 0}, platform::Quat{});
    object->SetActive(true);
    return poly;
}

void Poly::Awake() {
    EnsureParts();
}

void Poly::OnDestroy() {
    m_Bushes.clear();
}

// Can be called repeatedly: a part already held is kept, otherwise an existing one is looked up,
// and only then is one made. This also restores the meshes and side wall if a cell is rebuilt
// after CleanUp.
void Poly::EnsureParts() {
    if (!m_Collider) {
        m_Collider = GetComponent<platform::physics::PolygonCollider2D>();
        if (!m_Collider) m_Collider = GetObject().AddComponent<platform::physics::PolygonCollider2D>();
    }
    if (!mesh) mesh = std::make_shared<platform::render::Mesh>("Mesh");
    if (!bevelMesh) bevelMesh = std::make_shared<platform::render::Mesh>("Bevel");
    if (!m_Renderer) {
        m_Renderer = GetComponent<platform::render::MeshRenderer>();
        if (!m_Renderer) m_Renderer = GetObject().AddComponent<platform::render::MeshRenderer>();
    }
    // Setting a renderer's mesh or material re-batches it: only when they differ, since this
    // runs on every rebuild of the outline.
    // The level's theme colours the sand; without a theme manager the cell's own colours do.
    const ThemeManager* theme = ThemeManager::Instance();
    const std::shared_ptr<platform::render::Material>& material =
        theme && theme->GrassMaterial() ? theme->GrassMaterial() : SandMaterial(color, edgeColor);
    // Hundreds of cells share the sand's material: they draw as one merged mesh.
    m_Renderer->SetMerged(true);
    if (m_Renderer->GetMesh() != mesh) m_Renderer->SetMesh(mesh);
    if (m_Renderer->SharedMaterial() != material) m_Renderer->SetSharedMaterial(material);
    platform::Object* bevel = bevelObject.Get();
    if (!bevel) {
        bevel = GetObject().Find("Bevel");
        if (!bevel) bevel = GetEngine().CreateObject("Bevel", &GetObject());
        bevelObject = bevel;
    }
    auto* wall = bevel->GetComponent<platform::render::MeshRenderer>();
    if (!wall) wall = bevel->AddComponent<platform::render::MeshRenderer>();
    wall->SetMerged(true);
    if (wall->GetMesh() != bevelMesh) wall->SetMesh(bevelMesh);
    if (wall->SharedMaterial() != material) wall->SetSharedMaterial(material);
}

// With the default offsets, (250, 300) becomes (2.5 - 3, 3 - 2) = (-0.5, 1).
Vec2 Poly::ToWorld(const ClipperLib::IntPoint& p) const {
    return {static_cast<float>(p.X) / scale + offsetx, static_cast<float>(p.Y) / scale + offsety};
}

void Poly::CreateMeshAt(int vx, int vy) {
    px = vx;
    py = vy;
    const ClipperLib::cInt x = 100 * static_cast<ClipperLib::cInt>(vx);
    const ClipperLib::cInt y = 100 * static_cast<ClipperLib::cInt>(vy);
    // Counter-clockwise, so the area comes out positive. Cell (2, 5) spans 200 to 300 by 500 to
    // 600, and its neighbours share those exact integer edges, leaving no gaps.
    const ClipperLib::Path square{{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}};
    CreateMesh(square);
}

// Bushes stay where they were; callers run UpdateBushes afterwards to move them to the new
// outline.
bool Poly::UpdateMesh(const ClipperLib::Path& outline) {
    if (mesh) mesh->Clear();
    if (bevelMesh) bevelMesh->Clear();
    CreateMesh(outline);
    return true;
}

void Poly::CreateMesh(const ClipperLib::Path& outline) {
    EnsureParts();
    // Assigning a vector from its own iterators is undefined, so a caller passing the cell's own
    // path skips the copy.
    if (&outline != &path) path.assign(outline.begin(), outline.end());
    Scratch& s = Buffers();
    s.world.clear();
    for (const ClipperLib::IntPoint& p : path)
        s.world.push_back(ToWorld(p));
    // A refused outline is logged by the collider, which keeps its previous shape.
    m_Collider->SetPoints(s.world);
    s.triangulator.Triangulate(s.world, s.triangles);
    // Needed before BuildSideWall, which takes the direction of its normals from the sign.
    area = s.triangulator.Area();
    BuildFace();
    // Later cuts keep this value, so the wall's texture does not rescale as the cell shrinks. The
    // extents start at zero and so take in the world origin: cell (0, 0), from (-3, -2) to (-2,
    // -1), gives 10 * max(3, 2) = 30.
    if (size == 0) {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (Vec2 p : s.world) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        size = 10 * std::max(maxX - minX, maxY - minY);
    }
    BuildSideWall();
}

// Keeps one vertex per outline point in outline order, because the triangle indices refer to those
// points directly. World coordinates double as texture coordinates, so the texture runs on from
// one cell to the next.
void Poly::BuildFace() {
    Scratch& s = Buffers();
    s.positions.clear();
    s.normals.clear();
    s.uvs.clear();
    for (Vec2 p : s.world) {
        s.positions.push_back({p.x, p.y, kFaceZ});
        s.normals.push_back({0, 0, -1});
        s.uvs.push_back(p);
    }
    mesh->SetPositions(s.positions);
    mesh->SetNormals(s.normals);
    mesh->SetUvs(s.uvs);
    mesh->SetIndices(s.triangles);
}

void Poly::BuildSideWall() {
    Scratch& s = Buffers();
    const size_t n = s.world.size();
    s.positions.clear();
    s.normals.clear();
    s.uvs.clear();
    s.indices.clear();
    if (n < 3) {
        bevelMesh->Clear();
        return;
    }
    // Two rings of n vertices: the front edge at 0 to n - 1, the back edge at n to 2n - 1.
    for (size_t k = 0; k < 2; ++k)
        for (Vec2 p : s.world)
            s.positions.push_back({p.x, p.y, k == 0 ? kFaceZ : depth});
    // Outward normals, each the mean of its two edges', so the wall shades round its corners.
    const float outward = area >= 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = s.world[i == 0 ? n - 1 : i - 1];
        const Vec2 next = s.world[i + 1 == n ? 0 : i + 1];
        const Vec2 along = next - prev;
        const float length = along.Length();
        // The line between the two neighbours, turned clockwise, points out of a counter-clockwise
        // outline; `outward` flips it for a clockwise one. At corner (0, 0) of a unit square the
        // neighbours (0, 1) and (1, 0) give (1, -1), hence (-1, -1) / √2. Coinciding neighbours
        // give a zero normal instead of a division by zero.
        const Vec2 normal = length > 0 ? Vec2{along.y, -along.x} * (outward / length) : Vec2{};
        s.normals.push_back({normal.x, normal.y, 0});
    }
    for (size_t i = 0; i < n; ++i)
        s.normals.push_back(s.normals[i]); // the back edge's, the same
    const float span = size > 0 ? size : 1.0f;
    // With a span of 30, x = -3 maps to (-3 + 15) / 30 = 0.4, and the world origin maps to 0.5.
    for (const Vec3& p : s.positions)
        s.uvs.push_back({(p.x + span / 2) / span, (p.y + span / 2) / span});
    for (uint32_t i = 0, count = static_cast<uint32_t>(n); i < count; ++i) {
        // Wraps to close the ring: with four points, edge 3 joins vertices 3 and 0 to 7 and 4.
        const uint32_t j = (i + 1) % count;
        s.indices.insert(s.indices.end(), {i, j, count + i, j, count + j, count + i});
    }
    bevelMesh->SetPositions(s.positions);
    bevelMesh->SetNormals(s.normals);
    bevelMesh->SetUvs(s.uvs);
    bevelMesh->SetIndices(s.indices);
}

Bush* Poly::BushAt(size_t index) const {
    return index < m_Bushes.size() ? m_Bushes[index].Get() : nullptr;
}

// Reuses the bushes already held, slot by slot, and draws from the pool only for slots without
// one. When bushes are not allowed, those already placed are left untouched.
void Poly::UpdateBushes(bool visible) {
    if (!BushesAllowed()) return;
    for (const auto& handle : m_Bushes)
        if (Bush* bush = handle.Get()) bush->GetTransform().SetPosition(kParked);
    size_t placed = 0;
    if (visible && m_Collider && m_Collider->PathCount() > 0) {
        constexpr float kSpacing = 0.25f;
        // About 0.354: points between 0.25 and this far apart get a bush each but none between
        // them.
        const float midpointGap = std::sqrt(0.125f);
        Vec2 previous{-100, 100};
        bool first = true;
        for (Vec2 p : m_Collider->Path(0)) {
            const float gap = (p - previous).Length();
            // `previous` stays at the last point given a bush, so a run of close points is
            // measured from there and still gets one once the distance adds up.
            if (gap <= kSpacing) continue;
            if (!first && gap > midpointGap) AddBushAt(placed++, (p + previous) * 0.5f, true);
            AddBushAt(placed++, p, true);
            previous = p;
            first = false;
        }
    }
    // Returns the surplus when the new outline needs fewer: with 9 held and 7 placed, the last two
    // go back.
    while (m_Bushes.size() > placed) {
        if (Bush* bush = m_Bushes.back().Get()) ParkAndReturn(*bush);
        m_Bushes.pop_back();
    }
}

void Poly::AddBushAt(size_t n, Vec2 position, bool visible) {
    Bush* bush = BushAt(n);
    if (!bush) {
        Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance();
        platform::Object* object = templates ? templates->GetPooledInstance(Bush::kPoolName) : nullptr;
        if (!object) return; // no pool, no bushes
        bush = object->GetComponent<Bush>();
        if (!bush) bush = object->AddComponent<Bush>();
        object->SetParent(&GetObject());
        object->SetActive(true);
        // A slot whose bush has been destroyed is refilled in place, so the later ones keep their
        // indices.
        if (n < m_Bushes.size())
            m_Bushes[n] = bush;
        else
            m_Bushes.push_back(bush);
    }
    Vec3 base{};
    if (WorldObject* world = WorldObject::Instance()) base = world->BushParent().GetTransform().Position();
    bush->GetTransform().SetPosition({base.x + position.x, base.y + position.y, 0});
    bush->Renderer().SetVisible(visible);
}

void Poly::ParkAndReturn(Bush& bush) {
    bush.GetTransform().SetPosition(kParked);
    if (Crowd::ITemplateManager* templates = Crowd::ITemplateManager::Instance())
        templates->ReturnToPool(Bush::kPoolName, &bush.GetObject());
}

void Poly::ClearBushes() {
    if (!BushesAllowed()) return;
    for (const auto& handle : m_Bushes)
        if (Bush* bush = handle.Get()) ParkAndReturn(*bush);
    // Once returned, a bush may serve another cell, so no handle to it may stay here.
    m_Bushes.clear();
}

void Poly::CleanUp() {
    if (mesh) mesh->Clear();
    if (bevelMesh) bevelMesh->Clear();
    if (m_Renderer) m_Renderer->SetMesh(nullptr);
    mesh.reset();
    bevelMesh.reset();
    if (platform::Object* bevel = bevelObject.Get()) GetEngine().Destroy(bevel);
    bevelObject.Reset();
    // Unlike ClearBushes, this does not ask whether bushes are allowed, so those placed before
    // they were switched off are returned too.
    for (const auto& handle : m_Bushes)
        if (Bush* bush = handle.Get()) ParkAndReturn(*bush);
    m_Bushes.clear();
}

} // namespace Delvo
