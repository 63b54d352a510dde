#pragma once
// The OpenGL 3.3 core backend. Needs the window's context current on this thread for its
// whole life: the window service outlives the renderer that owns this.
#include "platform/render/Gl2DPainter.h"
#include "platform/render/GlObjects.h"
#include "platform/render/RenderBackend.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::render {

class GlBackend final : public RenderBackend {
public:
    // Null, with the reason logged, when the context is too old or a program does not build.
    static std::unique_ptr<GlBackend> Create();
    // A software rasterizer holds every triangle queued and not yet drawn, a whole crowd's worth
    // in one instanced draw: there, a draw goes in pieces of about this many triangles, each handed
    // to the rasterizer's threads as it is queued.
    static constexpr uint32_t kSoftwarePieceTriangles = 40000;
    ~GlBackend() override;

    bool HasGpu() const override { return true; }
    bool IsSoftwareRenderer() const override { return m_Software; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginCamera(const CameraPass& pass) override;
    void UploadInstances(std::span<const InstanceData> instances) override;
    void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t firstInstance,
                  uint32_t count) override;
    void DrawParticles(std::span<const ParticleInstance> particles) override;
    void EndCamera() override;
    void Draw2D(std::span<const Vertex2D> vertices, std::span<const Run2D> runs,
                std::span<const Rect> clips) override;
    void EndFrame() override;
    TextureId CreateRenderTarget(int width, int height) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    TextureId CreateTexture(int width, int height, std::span<const uint8_t> rgba) override;
    TextureId CreateTiledTexture(int width, int height, std::span<const uint8_t> rgba) override;
    void UpdateTexture(TextureId id, int width, int height, std::span<const uint8_t> rgba) override;
    void UpdateTextureRegion(TextureId id, int x, int y, int width, int height,
                             std::span<const uint8_t> rgba) override;
    void DestroyTexture(TextureId id) override;
    bool CanReadTextures() const override { return true; }
    std::vector<uint8_t> ReadTexture(TextureId id) override;

private:
    GlBackend() = default;
    bool Init();

    struct GpuMesh {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei indexCount = 0;
        GLsizei vertexCount = 0;
    };
    struct TextureEntry {
        gl::Texture texture;
        int width = 0, height = 0;
        gl::Framebuffer framebuffer; // render targets only
        gl::Renderbuffer depth;
    };
    struct MeshUniforms {
        GLint viewProjection = -1, color = -1, edgeColor = -1, emission = -1, hasTexture = -1, lit = -1;
        GLint lightDirection = -1, lightColor = -1, ambient = -1, cameraPosition = -1;
        GLint fogMode = -1, fogColor = -1, fogParams = -1;
    };

    GpuMesh* Prepare(const std::shared_ptr<Mesh>& mesh);
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    void SweepMeshes();
    GLuint TextureName(TextureId id) const;
    void SetInstanceBase(uint32_t firstInstance);

    gl::Program m_MeshProgram;
    MeshUniforms m_U;
    gl::Program m_ParticleProgram;
    GLint m_ParticleViewProjection = -1, m_ParticleRight = -1, m_ParticleUp = -1;
    gl::Buffer m_Instances;
    size_t m_InstanceCapacity = 0;
    gl::VertexArray m_ParticleVao;
    gl::Buffer m_ParticleCorners;
    gl::Buffer m_ParticleInstances;
    size_t m_ParticleCapacity = 0;
    gl::Painter2D m_Painter;

    std::unordered_map<uint32_t, GpuMesh> m_Meshes;
    std::vector<float> m_Staging;
    std::unordered_map<TextureId, TextureEntry> m_Textures;
    std::vector<GLuint> m_RunTextures;

    CameraPass m_Pass;
    bool m_FlipY = false;
    int m_ScreenWidth = 0, m_ScreenHeight = 0;
    int m_Frame = 0;
    bool m_Software = false;
    gl::Fence m_FrameInFlight; // software renderers: the end of the frame handed to the driver last
};

} // namespace platform::render
