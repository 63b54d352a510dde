#pragma once
// The headless backend: no pixels. It keeps the textures' sizes so that the 2D layer and
// render textures behave as with a GPU, and counts what it was asked to draw.
#include "platform/render/RenderBackend.h"

#include <unordered_map>

namespace platform::render {

struct NullBackendCounts {
    int frames = 0;
    int passes = 0;
    int meshDraws = 0;
    int instances = 0;
    int particleDraws = 0;
    int draws2D = 0;
};

class NullBackend : public RenderBackend {
public:
    bool HasGpu() const override { return false; }
    void BeginFrame(int, int) override;
    void BeginCamera(const CameraPass&) override { ++m_Counts.passes; }
    void UploadInstances(std::span<const InstanceData>) override {}
    void DrawMesh(const std::shared_ptr<Mesh>&, const Material&, uint32_t, uint32_t count) override;
    void DrawParticles(std::span<const ParticleInstance>) override { ++m_Counts.particleDraws; }
    void EndCamera() override {}
    void Draw2D(std::span<const Vertex2D>, std::span<const Run2D> runs, std::span<const Rect>) override;
    void EndFrame() override {}
    TextureId CreateRenderTarget(int width, int height) override;
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    TextureId CreateTexture(int width, int height, std::span<const uint8_t> rgba) override;
    void UpdateTexture(TextureId id, int width, int height, std::span<const uint8_t> rgba) override;
    void UpdateTextureRegion(TextureId id, int x, int y, int width, int height,
                             std::span<const uint8_t> rgba) override;
    void DestroyTexture(TextureId id) override;

    // What the last frame asked for.
    const NullBackendCounts& Counts() const { return m_Counts; }
    size_t TextureCount() const { return m_Textures.size(); }
    bool HasTexture(TextureId id) const { return m_Textures.contains(id); }

private:
    NullBackendCounts m_Counts;
    std::unordered_map<TextureId, std::pair<int, int>> m_Textures;
    TextureId m_Next = 1;
};

// Whether `rgba` holds width x height RGBA8 pixels; a logged error naming `what` when not.
bool CheckTexturePixels(std::string_view what, int width, int height, size_t bytes);

} // namespace platform::render
