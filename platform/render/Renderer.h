#pragma once
// The renderer service: draws every enabled camera's view of the mesh renderers and particle
// bursts, then the frame's 2D draw lists over it, in the Render phase. It decides what is
// drawn (culling by layer and frustum, batching, order) and hands that to a backend: GL in
// the game, null headless (which draws nothing but still counts, so tests see the batching).
//
// Renderers that share a mesh and a material form one batch, drawn in one instanced call per
// camera. Engine::Service<Renderer>() makes a null renderer; the app adds a GL one up front.
#include "platform/core/Engine.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/Batch2D.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::render {

class Camera;
class Frustum;
class MeshRenderer;
class ParticleBurst;

// Counts of the last frame.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0; // instanced mesh draws plus particle draws
    int instances = 0; // mesh instances drawn
    int culled = 0;    // mesh instances outside their camera's view
    int triangles = 0;
    int merged = 0;    // renderers drawn joined into a merged mesh (each merged mesh is one instance)
    int lowDetail = 0; // instances drawn with their mesh's low-detail twin
    int particles = 0;
    int draws2D = 0;
    int quads2D = 0;
};

struct MergeGroup;

struct RenderBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // Shown renderers first, hidden ones after: the draw loop walks only the shown ones
    // (units carry every look variant and show one of each).
    std::vector<MeshRenderer*> renderers;
    size_t visibleCount = 0;
    uint32_t firstInstance = 0; // this pass's range of the instance buffer
    uint32_t instanceCount = 0;
    uint32_t farFirst = 0; // and the range drawn with the mesh's low-detail twin
    uint32_t farCount = 0;
    MergeGroup* merge = nullptr; // this pass's merged mesh of the batch's material, if any
};

// The merged renderers of one material as one camera sees them, joined into one mesh. The mesh
// is rebuilt only when what went into it changes (a member's mesh, place or tint, or the set).
struct MergeGroup {
    struct Member {
        uint32_t meshId;
        uint64_t version;
        const Mesh* mesh;
        Mat4 model;
        Color tint;
        bool operator==(const Member& o) const;
    };
    const Camera* camera = nullptr;
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    std::vector<Member> built;
    std::vector<Member> current;
    uint32_t instance = 0;
    bool drawn = false;
};

class Renderer final : public EngineService {
public:
    explicit Renderer(Engine& engine); // null backend
    Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderBackend& Backend() { return *m_Backend; }
    bool HasGpu() const { return m_Backend->HasGpu(); }
    // Where the 2D layer creates its textures (glyph atlases, sprites).
    ITextureFactory& Textures() { return *m_Backend; }
    RenderSettings& Settings() { return m_Settings; }

    // The back buffer in pixels; the window keeps it current. Headless: 1080 x 1920.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }
    // Pixels of a render texture, or of the screen for 0.
    std::pair<int, int> TargetSize(TextureId target) const;

    // A texture that cameras can draw into (Camera::SetTargetTexture) and the UI can show.
    TextureId CreateRenderTexture(int width, int height);
    void DestroyRenderTexture(TextureId texture);

    // "Meshes/Primitives/Cube" and the other primitives (one shared mesh each), or a mesh
    // registered under that path; null with a logged error otherwise.
    std::shared_ptr<Mesh> LoadMesh(std::string_view path);
    std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    void RegisterMesh(std::string path, std::shared_ptr<Mesh> mesh);
    // White, lit; used by renderers that have a mesh but no material.
    const std::shared_ptr<Material>& DefaultMaterial() const { return m_DefaultMaterial; }
    // The material shared under a name, made (white) at the first ask: templates name it and a
    // scene component colours it, in either order (the theme's wall and floor).
    const std::shared_ptr<Material>& NamedMaterial(std::string_view name);
    // A repeating texture read from an image file, loaded once per file; 0 with a logged error
    // naming the file when it cannot be read.
    TextureId TiledTextureFromFile(const std::filesystem::path& file);

    Camera* MainCamera() const;
    std::span<Camera* const> Cameras() const { return m_Cameras; }

    // A list drawn over the scene every frame, in the order added (the UI canvas's): it must
    // live until removed.
    int AddLayer2D(const DrawList2D& list);
    void RemoveLayer2D(int id);
    // Draws the list over this frame's scene only, after the layers and the lists submitted
    // before it. It must live until the Render phase is over.
    void Submit2D(const DrawList2D& list) { m_Lists2D.push_back(&list); }
    // Called after the 2D layer each frame, with the backend's state free to change (the
    // debug panel draws here).
    int AddOverlay(std::function<void()> draw);
    void RemoveOverlay(int id);

    // One frame; the Render phase calls it.
    void RenderFrame();
    // Off, the Render phase draws and counts nothing: a headless run that shows no one its
    // frames (self-play, simulation) saves the submission. On by default.
    void SetDrawing(bool drawing) { m_Drawing = drawing; }
    bool Drawing() const { return m_Drawing; }
    const RenderStats& Stats() const { return m_Stats; }
    // The threads that build a big frame's instance list, this one included; 1 builds it here
    // alone. The list and its order are the same either way.
    void SetBuildThreads(int threads);
    size_t BatchCount() const { return m_Batches.size(); }

    // The screen as last drawn (RGBA8, top row first); false headless.
    bool CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // CaptureFrame written as a PNG, atomically; false with a logged error on failure.
    bool SaveScreenshot(const std::filesystem::path& path);

    // For the components.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderer(MeshRenderer& renderer);
    void RemoveRenderer(MeshRenderer& renderer);
    void SetRendererVisible(MeshRenderer& renderer, bool visible);
    void AddParticles(ParticleBurst& burst);
    void RemoveParticles(ParticleBurst& burst);

private:
    struct BatchKey {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const {
            return std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.material);
        }
    };

    void DrawCamera(Camera& camera);
    void BuildInstances(const Camera& camera, const Frustum& frustum, uint32_t mask, Vec3 eye);
    MergeGroup& GroupFor(const Camera& camera, const std::shared_ptr<Material>& material);
    void FinishMergeGroups(const Camera& camera);
    void BuildMerged(MergeGroup& group);
    void SortBatches();
    static void SwapInBatch(RenderBatch& batch, size_t a, size_t b);

    Engine& m_Engine;
    std::unique_ptr<RenderBackend> m_Backend;
    Engine::SystemId m_System;
    RenderSettings m_Settings;
    RenderStats m_Stats;
    int m_ScreenWidth = 1080;
    int m_ScreenHeight = 1920;

    std::vector<Camera*> m_Cameras;
    std::vector<Camera*> m_CameraOrder;
    std::vector<std::unique_ptr<RenderBatch>> m_Batches;
    std::unordered_map<BatchKey, RenderBatch*, BatchKeyHash> m_BatchByKey;
    std::vector<RenderBatch*> m_DrawOrder;
    bool m_BatchesChanged = true;
    bool m_Drawing = true;
    std::vector<ParticleBurst*> m_Bursts;

    std::vector<InstanceData> m_Instances;
    // A stretch of one batch's shown renderers, built on any thread into its own stretch of the
    // scratch lists (base on): near and far instances, and merged members.
    struct BuildChunk {
        RenderBatch* batch;
        uint32_t begin, end, base;
        bool split; // far instances draw the low-detail twin
        uint32_t near = 0, far = 0, merged = 0, culled = 0;
    };
    static constexpr uint32_t kChunkSize = 128;
    static constexpr uint32_t kParallelFrom = 2048; // fewer renderers build faster than threads wake
    std::vector<BuildChunk> m_Chunks;
    std::vector<std::pair<uint32_t, uint32_t>> m_BatchChunks; // each batch's first chunk and count
    std::vector<InstanceData> m_ChunkNear, m_ChunkFar, m_ChunkMerged;
    std::unique_ptr<WorkerPool> m_Pool;
    std::vector<std::unique_ptr<MergeGroup>> m_MergeGroups;
    struct MergeScratch {
        std::vector<Vec3> positions, normals;
        std::vector<Color> colors;
        std::vector<Vec2> uvs;
        std::vector<uint32_t> indices;
    } m_MergeScratch;
    std::vector<ParticleInstance> m_Particles;
    std::vector<std::pair<int, const DrawList2D*>> m_Layers2D;
    std::vector<const DrawList2D*> m_Lists2D;
    Batch2D m_Batch2D;
    std::vector<std::pair<int, std::function<void()>>> m_Overlays;
    int m_NextOverlay = 1;
    int m_NextLayer = 1;

    std::array<std::shared_ptr<Mesh>, static_cast<size_t>(PrimitiveType::Count)> m_Primitives;
    std::unordered_map<std::string, std::shared_ptr<Mesh>> m_NamedMeshes;
    std::unordered_map<std::string, std::shared_ptr<Material>> m_NamedMaterials;
    std::unordered_map<std::string, TextureId> m_FileTextures;
    std::shared_ptr<Material> m_DefaultMaterial;
    std::unordered_map<TextureId, std::pair<int, int>> m_RenderTextures;
    std::vector<TextureId> m_ReportedTargets;
};

} // namespace platform::render
