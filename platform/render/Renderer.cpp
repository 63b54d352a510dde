/*
 * Turns the registered cameras, mesh renderers, particle bursts and 2D lists into backend calls,
 * once per Render phase. Components register themselves; each renderer with a mesh joins the batch
 * of its mesh and material, whose list keeps shown renderers in front of hidden ones. RenderFrame
 * orders the batches and cameras, then DrawCamera runs each view: BuildInstances culls and fills
 * one shared instance list, FinishMergeGroups adds one instance per merged mesh, the list is
 * uploaded, and the batches draw their ranges of it. The instance list and each batch's ranges are
 * rewritten for every camera, so they mean something only within one pass. Layers, submitted lists
 * and overlays follow the last camera.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullBackend.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/PngFile.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace platform::render {
namespace {

// The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
// amount, is undefined. With mask 5 (binary 101), layer 2 passes and layer 1 does not; layers
// outside 0 to 31 are on no mask.
bool OnLayer(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Steps through the object 64 bytes at a time, so that each cache line of that size is asked for.
// A prefetch is only a hint and changes no state.
void PrefetchObject(const Object& object) {
    const char* p = reinterpret_cast<const char*>(&object);
    for (size_t offset = 0; offset < sizeof(Object); offset += 64)
        __builtin_prefetch(p + offset);
}

// The model's translation sits in elements 12 to 14. The result stays squared to spare a root per
// instance, so compare it with a squared distance.
float SquaredDistance(const Mat4& model, Vec3 p) {
    const float dx = model.m[12] - p.x, dy = model.m[13] - p.y, dz = model.m[14] - p.z;
    return dx * dx + dy * dy + dz * dz;
}

// Erases the first match and keeps the order of the rest, which matters for cameras; a value that
// is not there is ignored.
template <class T> void EraseValue(std::vector<T*>& v, T* value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

} // namespace

Renderer::Renderer(Engine& engine) : Renderer(engine, std::make_unique<NullBackend>()) {}

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : m_Engine(engine), m_Backend(std::move(backend)),
      m_System(engine.AddSystem(FramePhase::Render, [this] { RenderFrame(); })),
      m_DefaultMaterial(std::make_shared<Material>("Default")) {
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1; the cap is 4.
    // So 0 gives 1 thread, 2 gives 2 and 16 gives 4.
    SetBuildThreads(static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency()))));
}

Renderer::~Renderer() {
    // The system's callback captures this, so it is taken out of the engine before anything it
    // uses is torn down.
    m_Engine.RemoveSystem(m_System);
    // Components that outlive the service must not reach back into it.
    for (auto& batch : m_Batches)
        for (MeshRenderer* r : batch->renderers) {
            r->m_Batch = nullptr;
            r->m_Registered = false;
        }
    m_Batches.clear();
    // GPU objects go before the backend does.
    m_Primitives = {};
    m_NamedMeshes.clear();
}

// A size with a zero or negative side is dropped whole and the last good size stays, so the screen
// size is positive at all times.
void Renderer::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0) {
        m_ScreenWidth = width;
        m_ScreenHeight = height;
    }
}

// An id that CreateRenderTexture did not record, or that has been destroyed, gives 0 x 0.
std::pair<int, int> Renderer::TargetSize(TextureId target) const {
    if (target == 0) return {m_ScreenWidth, m_ScreenHeight};
    auto it = m_RenderTextures.find(target);
    return it != m_RenderTextures.end() ? it->second : std::pair<int, int>{0, 0};
}

TextureId Renderer::CreateRenderTexture(int width, int height) {
    TextureId id = m_Backend->CreateRenderTarget(width, height);
    // Id 0 means the backend made no target, so it is not recorded. DrawCamera accepts a non-zero
    // target only if it is in this map.
    if (id != 0) m_RenderTextures[id] = {width, height};
    return id;
}

void Renderer::DestroyRenderTexture(TextureId texture) {
    // Erasing the record doubles as the check: only ids made by CreateRenderTexture get as far as
    // the backend, so a file texture passed here by mistake is logged and kept.
    if (m_RenderTextures.erase(texture) == 0) {
        log::Errorf("DestroyRenderTexture: {} is not a render texture", texture);
        return;
    }
    m_Backend->DestroyTexture(texture);
}

// The mesh and its low-detail twin are made at the first request and then shared, which lets
// renderers of the same shape fall into one batch. The type indexes the array, so it must be below
// PrimitiveType::Count.
std::shared_ptr<Mesh> Renderer::Primitive(PrimitiveType type) {
    auto& slot = m_Primitives[static_cast<size_t>(type)];
    if (!slot) {
        slot = MakePrimitive(type);
        slot->SetLowDetail(MakeLowDetailPrimitive(type));
    }
    return slot;
}

std::shared_ptr<Mesh> Renderer::LoadMesh(std::string_view path) {
    // Primitive paths are tried before registered names; RegisterMesh refuses such paths, so no
    // registered mesh is hidden behind a primitive.
    if (auto type = PrimitiveFromPath(path)) return Primitive(*type);
    auto it = m_NamedMeshes.find(std::string(path));
    if (it != m_NamedMeshes.end()) return it->second;
    log::Errorf(
        "Renderer: no mesh '{}' (primitives are Meshes/Primitives/<Cube|Sphere|Capsule|Cylinder|Cone|Quad|"
        "Square|Circle>, others must be registered)",
        path);
    return nullptr;
}

void Renderer::RegisterMesh(std::string path, std::shared_ptr<Mesh> mesh) {
    if (PrimitiveFromPath(path)) {
        log::Errorf("Renderer: '{}' names a primitive and cannot be registered", path);
        return;
    }
    // Registering a path again replaces its mesh for later LoadMesh calls; whoever already holds
    // the old mesh keeps it through shared ownership.
    m_NamedMeshes[std::move(path)] = std::move(mesh);
}

const std::shared_ptr<Material>& Renderer::NamedMaterial(std::string_view name) {
    // try_emplace puts in an empty slot only when the name is new, and added tells when to fill
    // it. The returned reference survives later additions, as unordered_map does not move its
    // elements when it grows.
    auto [it, added] = m_NamedMaterials.try_emplace(std::string(name));
    if (added) it->second = std::make_shared<Material>(std::string(name));
    return it->second;
}

TextureId Renderer::TiledTextureFromFile(const std::filesystem::path& file) {
    // The slot is entered as 0 before the file is read, so a file that fails is remembered as 0:
    // it is logged once and not read again. The key is the path's text, so two spellings of one
    // file load twice.
    auto [it, added] = m_FileTextures.try_emplace(file.string(), TextureId{0});
    if (!added) return it->second;
    std::string error;
    if (std::optional<Image> image = ReadImageFile(file, error))
        it->second = m_Backend->CreateTiledTexture(image->width, image->height, image->rgba);
    else
        log::Errorf("Renderer: texture '{}' {}", file.string(), error);
    return it->second;
}

Camera* Renderer::MainCamera() const {
    // Cameras are looked through in the order they were added, so with several tagged ones the
    // earliest wins.
    for (Camera* c : m_Cameras)
        if (c->GetObject().CompareTag(Camera::kMainCameraTag)) return c;
    return nullptr;
}

// Only the list's address is kept, so later changes to the list show up in the next frame. Ids
// count up from 1 and are not given out again after removal.
int Renderer::AddLayer2D(const DrawList2D& list) {
    m_Layers2D.emplace_back(m_NextLayer, &list);
    return m_NextLayer++;
}

void Renderer::RemoveLayer2D(int id) {
    std::erase_if(m_Layers2D, [id](const auto& l) { return l.first == id; });
}

// RenderFrame walks this vector while it calls the overlays, so a draw function must not add or
// remove overlays itself.
int Renderer::AddOverlay(std::function<void()> draw) {
    m_Overlays.emplace_back(m_NextOverlay, std::move(draw));
    return m_NextOverlay++;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(m_Overlays, [id](const auto& o) { return o.first == id; });
}

// Adding a camera twice has no effect. The order of addition is kept because MainCamera and the
// tie-break between equal depths rest on it.
void Renderer::AddCamera(Camera& camera) {
    if (std::find(m_Cameras.begin(), m_Cameras.end(), &camera) == m_Cameras.end())
        m_Cameras.push_back(&camera);
}

void Renderer::RemoveCamera(Camera& camera) {
    EraseValue(m_Cameras, &camera);
    // Merge groups are found by the camera's address, so they go with it; otherwise a later camera
    // at the same address would take over its groups.
    std::erase_if(m_MergeGroups, [&camera](const auto& g) { return g->camera == &camera; });
}

void Renderer::AddParticles(ParticleBurst& burst) {
    if (std::find(m_Bursts.begin(), m_Bursts.end(), &burst) == m_Bursts.end()) m_Bursts.push_back(&burst);
}

void Renderer::RemoveParticles(ParticleBurst& burst) {
    EraseValue(m_Bursts, &burst);
}

// Marks the renderer registered even without a mesh; its batch then stays null, which
// RemoveRenderer and SetRendererVisible check for. A renderer without a material is batched under
// the default one.
void Renderer::AddRenderer(MeshRenderer& r) {
    if (r.m_Registered) return;
    r.m_Registered = true;
    if (!r.m_Mesh) return; // nothing to draw until it gets a mesh
    const std::shared_ptr<Material>& material = r.m_Material ? r.m_Material : m_DefaultMaterial;
    BatchKey key{r.m_Mesh.get(), material.get()};
    // The map's operator[] makes a null entry for a new key, and the reference lets the new batch
    // be written straight into it.
    RenderBatch*& batch = m_BatchByKey[key];
    if (!batch) {
        m_Batches.push_back(std::make_unique<RenderBatch>());
        m_BatchesChanged = true;
        batch = m_Batches.back().get();
        // The batch shares ownership of both, which keeps the raw pointers in its key valid, and
        // their addresses from being reused, for as long as the batch lives.
        batch->mesh = r.m_Mesh;
        batch->material = material;
    }
    r.m_Batch = batch;
    r.m_BatchIndex = batch->renderers.size();
    batch->renderers.push_back(&r);
    // The newcomer was appended behind the hidden ones, so a shown one trades places with the
    // first hidden. With 5 listed and 3 shown it lands at 5, swaps with 3, and the shown count
    // becomes 4.
    if (r.m_Visible) {
        SwapInBatch(*batch, r.m_BatchIndex, batch->visibleCount);
        ++batch->visibleCount;
    }
}

void Renderer::RemoveRenderer(MeshRenderer& r) {
    if (!r.m_Registered) return;
    r.m_Registered = false;
    RenderBatch* batch = r.m_Batch;
    r.m_Batch = nullptr;
    if (!batch) return;
    // Swap-remove keeps removal constant time; the order inside a batch does not matter, only
    // that the shown renderers stay in front.
    auto& list = batch->renderers;
    size_t index = r.m_BatchIndex;
    // A shown renderer first moves to the end of the shown part, then to the end of the list. With
    // 5 listed and 3 shown, removing index 1 swaps it with 2, leaves 2 shown, then swaps 2 with 4
    // and pops.
    if (index < batch->visibleCount) {
        --batch->visibleCount;
        SwapInBatch(*batch, index, batch->visibleCount);
        index = batch->visibleCount;
    }
    SwapInBatch(*batch, index, list.size() - 1);
    list.pop_back();
    if (list.empty()) {
        // The key is built from the batch's own pointers, so the map entry has to go before the
        // batch is freed on the next line.
        m_BatchByKey.erase(BatchKey{batch->mesh.get(), batch->material.get()});
        std::erase_if(m_Batches, [batch](const auto& b) { return b.get() == batch; });
        // The flag is needed besides the size check in SortBatches: one batch removed and one
        // added leave the count equal, yet the draw order would hold a freed pointer.
        m_BatchesChanged = true;
    }
}

// Each renderer stores its own index, which is what makes removal and hiding constant time; any
// move within the list must go through here to keep those indices true.
void Renderer::SwapInBatch(RenderBatch& batch, size_t a, size_t b) {
    if (a == b) return;
    auto& list = batch.renderers;
    std::swap(list[a], list[b]);
    list[a]->m_BatchIndex = a;
    list[b]->m_BatchIndex = b;
}

void Renderer::SetRendererVisible(MeshRenderer& r, bool visible) {
    if (r.m_Visible == visible) return;
    // The flag is stored even when the renderer is in no batch, so that AddRenderer later puts it
    // in the right part of the list.
    r.m_Visible = visible;
    RenderBatch* batch = r.m_Batch;
    if (!r.m_Registered || !batch) return;
    // Showing swaps with the first hidden slot and then raises the count; hiding lowers the count
    // first, so that it names the last shown slot. With 3 shown, hiding index 0 swaps it with
    // index 2 and leaves 2 shown.
    if (visible) {
        SwapInBatch(*batch, r.m_BatchIndex, batch->visibleCount);
        ++batch->visibleCount;
    } else {
        --batch->visibleCount;
        SwapInBatch(*batch, r.m_BatchIndex, batch->visibleCount);
    }
}

void Renderer::SortBatches() {
    // Opaque first (front-to-back does not matter much at these counts), then blended by
    // queue; within a queue group by material, then mesh, to change state as little as possible.
    // Material and mesh ids make the order total, so the sort needs no stability (nor its buffer).
    auto before = [](const RenderBatch* a, const RenderBatch* b) {
        bool ba = a->material->Blend() != BlendMode::Opaque, bb = b->material->Blend() != BlendMode::Opaque;
        // Blending outranks the queue: an opaque material with queue 5 still draws before a
        // blended one with queue 1.
        if (ba != bb) return !ba;
        if (a->material->RenderQueue() != b->material->RenderQueue())
            return a->material->RenderQueue() < b->material->RenderQueue();
        if (a->material->Id() != b->material->Id()) return a->material->Id() < b->material->Id();
        return a->mesh->Id() < b->mesh->Id();
    };
    // Last frame's order, less the batches gone and plus the new ones, is nearly always still in
    // order: check it in one pass and sort only when it is not.
    if (m_DrawOrder.size() != m_Batches.size() || m_BatchesChanged) {
        m_DrawOrder.clear();
        for (auto& b : m_Batches)
            m_DrawOrder.push_back(b.get());
        m_BatchesChanged = false;
    }
    if (!std::is_sorted(m_DrawOrder.begin(), m_DrawOrder.end(), before))
        std::sort(m_DrawOrder.begin(), m_DrawOrder.end(), before);
}

void Renderer::RenderFrame() {
    // The counts are cleared before the drawing check, so with drawing off they read zero instead
    // of keeping the last drawn frame's.
    m_Stats = {};
    if (!m_Drawing) {
        // Submitted lists are promised to live for this frame only, so their pointers must be
        // dropped even when nothing is drawn.
        m_Lists2D.clear();
        return;
    }
    m_Backend->BeginFrame(m_ScreenWidth, m_ScreenHeight);
    // Blend mode and queue may change after batching: sorting a few dozen batches is cheap.
    SortBatches();

    // Render textures first (the screen may show them), then by depth; equal cameras keep the
    // order they were enabled in. Insertion sort: stable, in place, and there are few cameras.
    auto before = [](const Camera* a, const Camera* b) {
        bool ta = a->TargetTexture() != 0, tb = b->TargetTexture() != 0;
        if (ta != tb) return ta;
        return a->Depth() < b->Depth();
    };
    // Sorting a copy leaves m_Cameras in the order of addition.
    m_CameraOrder.assign(m_Cameras.begin(), m_Cameras.end());
    // Only a strict "before" moves a camera forward. Screen cameras A, B and C with depths 1, 0
    // and 0 end up as B, C, A.
    for (size_t i = 1; i < m_CameraOrder.size(); ++i)
        for (size_t j = i; j > 0 && before(m_CameraOrder[j], m_CameraOrder[j - 1]); --j)
            std::swap(m_CameraOrder[j], m_CameraOrder[j - 1]);
    for (Camera* camera : m_CameraOrder)
        DrawCamera(*camera);

    // The batch is rebuilt each frame in drawing order, lasting layers first and one-frame lists
    // after them.
    m_Batch2D.Clear();
    for (const auto& [id, list] : m_Layers2D)
        m_Batch2D.Append(*list);
    for (const DrawList2D* list : m_Lists2D)
        m_Batch2D.Append(*list);
    m_Lists2D.clear();
    if (m_Batch2D.QuadCount() > 0) {
        m_Backend->Draw2D(m_Batch2D.Vertices(), m_Batch2D.Runs(), m_Batch2D.Clips());
        m_Stats.draws2D = static_cast<int>(m_Batch2D.Runs().size());
        m_Stats.quads2D = static_cast<int>(m_Batch2D.QuadCount());
    }
    for (auto& [id, draw] : m_Overlays)
        draw();
    m_Backend->EndFrame();
}

// Draws one view from BeginCamera to EndCamera. The order inside is fixed: instances are built,
// merged ones appended and the whole list uploaded before any draw refers to an index in it.
void Renderer::DrawCamera(Camera& camera) {
    TextureId target = camera.TargetTexture();
    if (target != 0 && !m_RenderTextures.contains(target)) {
        // Each bad target id is logged once in the renderer's life; without this list the error
        // would come every frame.
        if (std::find(m_ReportedTargets.begin(), m_ReportedTargets.end(), target) ==
            m_ReportedTargets.end()) {
            m_ReportedTargets.push_back(target);
            log::Errorf("Camera '{}': target texture {} is not a render texture; the camera is skipped",
                        camera.GetObject().Path(), target);
        }
        return;
    }
    Rect px = camera.PixelRect();
    // A view under one pixel would be cut to zero by the integer conversion below, so it is
    // skipped and not counted as a camera.
    if (px.w < 1 || px.h < 1) return;
    ++m_Stats.cameras;

    CameraPass pass;
    pass.target = target;
    pass.x = static_cast<int>(px.x);
    pass.y = static_cast<int>(px.y);
    pass.width = static_cast<int>(px.w);
    pass.height = static_cast<int>(px.h);
    // ClearFlags::Color clears colour and depth, ClearFlags::Nothing clears neither, and any other
    // value clears depth alone.
    pass.clearColor = camera.GetClearFlags() == ClearFlags::Color;
    pass.clearDepth = camera.GetClearFlags() != ClearFlags::Nothing;
    pass.background = camera.BackgroundColor();
    pass.view = camera.WorldToCameraMatrix();
    pass.projection = camera.ProjectionMatrix();
    // The view is applied to a point first, then the projection, so the product is written in this
    // order; the frustum is taken from the same matrix.
    pass.viewProjection = pass.projection * pass.view;
    const Transform& ct = camera.GetTransform();
    pass.cameraPosition = ct.Position();
    pass.cameraRight = ct.Right();
    pass.cameraUp = ct.Up();
    pass.settings = &m_Settings;
    m_Backend->BeginCamera(pass);

    Frustum frustum = Frustum::FromMatrix(pass.viewProjection);
    uint32_t mask = camera.CullingMask();
    // Only this camera's groups start afresh; those of other cameras keep the members and meshes
    // of their own passes.
    for (auto& group : m_MergeGroups)
        if (group->camera == &camera) {
            group->current.clear();
            group->drawn = false;
        }
    BuildInstances(camera, frustum, mask, pass.cameraPosition);
    FinishMergeGroups(camera);
    if (!m_Instances.empty()) m_Backend->UploadInstances(m_Instances);
    for (RenderBatch* batch : m_DrawOrder) {
        // Batches of one material can point to the same group. The first of them in draw order
        // draws the merged mesh and sets the flag, so the rest do not draw it again.
        if (MergeGroup* group = batch->merge; group && !group->drawn) {
            group->drawn = true;
            m_Backend->DrawMesh(group->mesh, *group->material, group->instance, 1);
            ++m_Stats.drawCalls;
            ++m_Stats.instances;
            m_Stats.merged += static_cast<int>(group->built.size());
            m_Stats.triangles += static_cast<int>(group->mesh->TriangleCount());
        }
        // A batch may also have renderers that are not merged; they draw here, after the merged
        // mesh.
        if (batch->instanceCount > 0) {
            m_Backend->DrawMesh(batch->mesh, *batch->material, batch->firstInstance, batch->instanceCount);
            ++m_Stats.drawCalls;
            m_Stats.instances += static_cast<int>(batch->instanceCount);
            m_Stats.triangles += static_cast<int>(batch->instanceCount * batch->mesh->TriangleCount());
        }
        if (batch->farCount > 0) {
            // farCount is above zero only when BuildInstances found a drawable low-detail twin, so
            // the pointer is not null here.
            const std::shared_ptr<Mesh>& low = batch->mesh->LowDetail();
            m_Backend->DrawMesh(low, *batch->material, batch->farFirst, batch->farCount);
            ++m_Stats.drawCalls;
            m_Stats.instances += static_cast<int>(batch->farCount);
            m_Stats.lowDetail += static_cast<int>(batch->farCount);
            m_Stats.triangles += static_cast<int>(batch->farCount * low->TriangleCount());
        }
    }

    m_Particles.clear();
    for (ParticleBurst* burst : m_Bursts) {
        // Particles are filtered by life and layer but not by the frustum. They are drawn after
        // all mesh batches, in one call per camera.
        if (!burst->IsAlive() || !OnLayer(mask, burst->GetObject().Layer())) continue;
        for (const Particle& p : burst->Particles())
            m_Particles.push_back({p.position, burst->SizeOf(p), burst->ColorOf(p)});
    }
    if (!m_Particles.empty()) {
        m_Backend->DrawParticles(m_Particles);
        ++m_Stats.drawCalls;
        m_Stats.particles += static_cast<int>(m_Particles.size());
    }
    m_Backend->EndCamera();
}

void Renderer::SetBuildThreads(int threads) {
    // The calling thread counts as one, so 4 asks the pool for 3 workers, and 1, 0 or a negative
    // number for none.
    m_Pool = std::make_unique<WorkerPool>(std::max(threads, 1) - 1);
}

// Works in three steps: cut the shown renderers into chunks, let each chunk cull and sort its own
// into near, far and merged, then join the chunks in draw order. The result does not depend on
// which thread built which chunk.
void Renderer::BuildInstances(const Camera& camera, const Frustum& frustum, uint32_t mask, Vec3 eye) {
    const float lowDetail = m_Settings.lowDetailDistance;
    const float lowDetail2 = lowDetail * lowDetail;
    // Cut each batch's shown renderers into chunks; a chunk writes its instances into its own
    // stretch of the scratch lists, which are then joined in draw order.
    m_Chunks.clear();
    m_BatchChunks.clear();
    uint32_t total = 0, columns = 0;
    for (RenderBatch* batch : m_DrawOrder) {
        // Reset before the drawable check, so that a batch skipped here does not draw a range left
        // from an earlier pass.
        batch->instanceCount = 0;
        batch->farCount = 0;
        batch->merge = nullptr;
        if (!batch->mesh->CheckDrawable()) continue;
        const Mesh* low = batch->mesh->LowDetail().get();
        const bool split = low && lowDetail > 0 && low->CheckDrawable();
        const auto count = static_cast<uint32_t>(batch->visibleCount);
        const auto first = static_cast<uint32_t>(m_Chunks.size());
        // With 300 shown renderers and 500 counted before them, the chunks cover 0 to 128, 128 to
        // 256 and 256 to 300, with bases 500, 628 and 756.
        for (uint32_t begin = 0; begin < count; begin += kChunkSize)
            m_Chunks.push_back({batch, begin, std::min(count, begin + kChunkSize), total + begin, split});
        const auto chunks = static_cast<uint32_t>(m_Chunks.size()) - first;
        if (chunks > 0) m_BatchChunks.emplace_back(first, chunks);
        // The largest number of chunks in any one batch, which is the number of tasks in the
        // parallel path.
        columns = std::max(columns, chunks);
        total += count;
    }
    // Each list has room for every shown renderer, since a chunk may send all of its own to any
    // one of the three. They only grow, and the counts in the chunks tell which entries are fresh.
    if (m_ChunkNear.size() < total) {
        m_ChunkNear.resize(total);
        m_ChunkFar.resize(total);
        m_ChunkMerged.resize(total);
    }

    // Many threads may only read the transforms; one thread keeps their caches up to date.
    const bool parallel = m_Pool->Workers() > 0 && total >= kParallelFrom;
    auto build = [&](BuildChunk& chunk, Transform::PeekMemo* memo) {
        const RenderBatch& batch = *chunk.batch;
        const Bounds& local = batch.mesh->GetBounds();
        MeshRenderer* const* shown = batch.renderers.data();
        InstanceData* nearOut = m_ChunkNear.data() + chunk.base;
        InstanceData* farOut = m_ChunkFar.data() + chunk.base;
        InstanceData* mergedOut = m_ChunkMerged.data() + chunk.base;
        const uint32_t end = chunk.end;
        for (uint32_t i = chunk.begin; i < end; ++i) {
            // The renderers and their objects are scattered over the heap: fetch ahead, the
            // renderer first, its object once the renderer has arrived, then its parent, whose
            // world matrix the part's is made from.
            if (i + 8 < end) {
                // The object pointer at the start, and the tint and flags near the end: a
                // renderer may straddle three cache lines.
                __builtin_prefetch(shown[i + 8]);
                __builtin_prefetch(&shown[i + 8]->m_Tint);
                __builtin_prefetch(&shown[i + 8]->m_Merged);
            }
            if (i + 4 < end) PrefetchObject(shown[i + 4]->GetObject());
            if (i + 2 < end)
                if (const Object* parent = shown[i + 2]->GetObject().Parent()) PrefetchObject(*parent);
            const MeshRenderer* r = shown[i];
            if (!OnLayer(mask, r->GetObject().Layer())) continue;
            const Transform& t = r->GetTransform();
            Mat4 peeked;
            const Mat4& model = memo ? (peeked = t.PeekWorldMatrix(memo)) : t.WorldMatrix();
            if (!frustum.Intersects(local.Transformed(model))) {
                ++chunk.culled;
                continue;
            }
            // Merging goes before distance, so a merged renderer keeps its full mesh. With a
            // distance of 50 the limit is 2500: an instance offset by (30, 40, 0) gives exactly
            // 2500 and stays near.
            InstanceData& d = r->m_Merged ? mergedOut[chunk.merged++]
                              : chunk.split && SquaredDistance(model, eye) > lowDetail2
                                  ? farOut[chunk.far++]
                                  : nearOut[chunk.near++];
            std::memcpy(d.model, model.m, sizeof(d.model));
            d.tint = r->m_Tint;
        }
    };
    if (parallel) {
        // A task takes the same stretch of every batch: a unit's parts sit at about the same place
        // in their batches, so their parent's matrix is made once and its memory is close at hand.
        auto column = [&](size_t k) {
            // Each thread keeps one memo from task to task, and clears it at the start of each so
            // that no matrix from an earlier frame or column is taken for a current one.
            static thread_local Transform::PeekMemo memo;
            memo.Clear();
            // Task k takes chunk k of each batch that has one. For batches of 3 and 1 chunks, task
            // 0 builds chunks 0 and 3, task 1 chunk 1 and task 2 chunk 2, so no two tasks write to
            // the same chunk.
            for (const auto& [first, chunks] : m_BatchChunks)
                if (k < chunks) build(m_Chunks[first + k], &memo);
        };
        m_Pool->Run(columns, column);
    } else {
        for (BuildChunk& chunk : m_Chunks)
            build(chunk, nullptr);
    }

    m_Instances.clear();
    size_t next = 0;
    for (RenderBatch* batch : m_DrawOrder) {
        batch->firstInstance = static_cast<uint32_t>(m_Instances.size());
        const size_t first = next;
        // The chunks were made in draw order too, so one cursor passes over them all. A batch
        // without chunks moves it nowhere and gets empty ranges.
        for (; next < m_Chunks.size() && m_Chunks[next].batch == batch; ++next) {
            const BuildChunk& chunk = m_Chunks[next];
            m_Stats.culled += static_cast<int>(chunk.culled);
            m_Instances.insert(m_Instances.end(), m_ChunkNear.begin() + chunk.base,
                               m_ChunkNear.begin() + chunk.base + chunk.near);
            for (uint32_t i = 0; i < chunk.merged; ++i) {
                // The group is looked up only once a merged renderer has passed culling, so a
                // batch with none in view leaves its pointer null.
                if (!batch->merge) batch->merge = &GroupFor(camera, batch->material);
                MergeGroup::Member& m = batch->merge->current.emplace_back(
                    MergeGroup::Member{batch->mesh->Id(), batch->mesh->Version(), batch->mesh.get(), {}, {}});
                const InstanceData& d = m_ChunkMerged[chunk.base + i];
                std::memcpy(m.model.m, d.model, sizeof(d.model));
                m.tint = d.tint;
            }
        }
        batch->instanceCount = static_cast<uint32_t>(m_Instances.size()) - batch->firstInstance;
        batch->farFirst = static_cast<uint32_t>(m_Instances.size());
        // A second walk over the same chunks keeps each range unbroken. Chunks with 5 near and 2
        // far, then 3 near and 4 far, give 8 near instances followed by 6 far ones.
        for (size_t c = first; c < next; ++c)
            m_Instances.insert(m_Instances.end(), m_ChunkFar.begin() + m_Chunks[c].base,
                               m_ChunkFar.begin() + m_Chunks[c].base + m_Chunks[c].far);
        batch->farCount = static_cast<uint32_t>(m_Instances.size()) - batch->farFirst;
    }
}

// The version catches a mesh edited in place under the same id. The matrix is compared byte by
// byte, so the slightest move counts as a change.
bool MergeGroup::Member::operator==(const Member& o) const {
    return meshId == o.meshId && version == o.version && tint == o.tint &&
           std::memcmp(model.m, o.model.m, sizeof(model.m)) == 0;
}

// Finds or makes the group of this camera and material. Groups are held by unique_ptr, so the
// addresses kept in the batches stay good when the vector grows.
MergeGroup& Renderer::GroupFor(const Camera& camera, const std::shared_ptr<Material>& material) {
    for (auto& group : m_MergeGroups)
        if (group->camera == &camera && group->material == material) return *group;
    auto group = std::make_unique<MergeGroup>();
    group->camera = &camera;
    group->material = material;
    group->mesh = std::make_shared<Mesh>("Merged " + material->Name());
    m_MergeGroups.push_back(std::move(group));
    return *m_MergeGroups.back();
}

// Runs after BuildInstances has gathered the members and before the upload. A count of 1 means
// only the group holds the material; a group used in this pass shares it with its batch, so it is
// not dropped here.
void Renderer::FinishMergeGroups(const Camera& camera) {
    // A group goes with the last renderer of its material (a level's sand goes with the level);
    // one only out of view for a while is kept, so that it is not made again on its return.
    std::erase_if(m_MergeGroups, [](const auto& g) { return g->material.use_count() == 1; });
    for (auto& group : m_MergeGroups) {
        // A group with nobody in view keeps its built list, so if the same members return unmoved,
        // its mesh is used again as it is.
        if (group->camera != &camera || group->current.empty()) continue;
        // Members are compared in order, so a change of order within a batch also causes a
        // rebuild, as does a member entering or leaving the view.
        if (group->current != group->built) {
            BuildMerged(*group);
            group->built.swap(group->current); // current is refilled next frame
        }
        // Merged instances go behind all batch ranges, so the ranges already recorded do not
        // shift.
        group->instance = static_cast<uint32_t>(m_Instances.size());
        // Identity and white: the members' places and tints are baked into the mesh.
        InstanceData& d = m_Instances.emplace_back();
        std::memcpy(d.model, Mat4::Identity().m, sizeof(d.model));
        d.tint = Color{};
    }
}

void Renderer::BuildMerged(MergeGroup& group) {
    MergeScratch& s = m_MergeScratch;
    // Clearing keeps the vectors' memory, so later rebuilds seldom allocate.
    s.positions.clear();
    s.normals.clear();
    s.colors.clear();
    s.uvs.clear();
    s.indices.clear();
    for (const MergeGroup::Member& member : group.current) {
        // This raw pointer is followed only during the pass that gathered it, while the batch
        // holds the mesh; comparing members later uses the id and version instead.
        const Mesh& mesh = *member.mesh;
        // Indices are shifted by the vertices already written: after a first member with 4
        // vertices, index 2 of the second becomes 6.
        const auto base = static_cast<uint32_t>(s.positions.size());
        const auto positions = mesh.Positions();
        const auto normals = mesh.Normals();
        const auto colors = mesh.Colors();
        const auto uvs = mesh.Uvs();
        for (size_t i = 0; i < positions.size(); ++i) {
            s.positions.push_back(member.model.MultiplyPoint(positions[i]));
            // Members are placed, turned and scaled evenly: the model's own axes turn the normals.
            const Vec3 n = normals.empty() ? Vec3{0, 0, -1} : normals[i];
            s.normals.push_back(member.model.MultiplyVector(n).Normalized());
            const Color c = colors.empty() ? Color{} : colors[i];
            const Color t = member.tint;
            // The tint is multiplied in here, so 0.5 times 0.5 is stored as 0.25; the merged
            // instance itself is white so that the tint does not count twice.
            s.colors.push_back({c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a});
            s.uvs.push_back(uvs.empty() ? Vec2{} : uvs[i]);
        }
        const auto indices = mesh.Indices();
        // A mesh without indices uses its vertices in order; it gets explicit ones here because
        // the joined mesh has a single index list for all members.
        if (indices.empty())
            for (uint32_t i = 0; i < positions.size(); ++i)
                s.indices.push_back(base + i);
        else
            for (uint32_t index : indices)
                s.indices.push_back(base + index);
    }
    Mesh& merged = *group.mesh;
    merged.SetPositions(s.positions);
    merged.SetNormals(s.normals);
    merged.SetColors(s.colors);
    merged.SetUvs(s.uvs);
    merged.SetIndices(s.indices);
}

bool Renderer::CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    return m_Backend->ReadPixels(rgba, width, height);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    // A failed capture ends here, before the path is touched, so no empty image is written.
    if (!CaptureFrame(pixels, w, h)) {
        log::Errorf("Screenshot '{}': no frame to capture (the renderer has no GPU backend)", path.string());
        return false;
    }
    if (!WritePng(path, pixels, w, h)) return false;
    log::Infof("Screenshot: wrote {} ({}x{})", path.string(), w, h);
    return true;
}

} // namespace platform::render
