#pragma once
// What the renderer asks of a graphics backend. The renderer decides what is drawn (culling,
// batching, order); the backend only turns it into API calls. Two exist: GL and null.
#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::render {

class Mesh;
class Material;

// One instance of an instanced draw: its model matrix (column-major) and tint.
struct InstanceData {
    float model[16];
    Color tint;
};

struct ParticleInstance {
    Vec3 position;
    float size;
    Color color;
};

// One camera's pass over its target.
struct CameraPass {
    TextureId target = 0;                    // 0: the screen
    int x = 0, y = 0, width = 0, height = 0; // pixels of the target, bottom-left origin
    bool clearColor = true;
    bool clearDepth = true;
    Color background;
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 cameraPosition;
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    const RenderSettings* settings = nullptr;
};

// Screen-space vertices of the 2D layer; a quad is four of them.
struct Vertex2D {
    Vec2 position; // pixels, top-left origin
    Vec2 uv;
    Color color;
    Vec2 local; // position relative to the quad's centre, in its own axes
    Vec2 halfSize;
    float radius; // rounded corners, pixels
    float mode;   // 0 solid, 1 texture, 2 coverage texture
};

// Consecutive quads drawn with one texture and one clip.
struct Run2D {
    TextureId texture = 0;
    int clip = -1;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

class RenderBackend : public ITextureFactory {
public:
    ~RenderBackend() override = default;

    virtual bool HasGpu() const = 0;
    // A software rasterizer (Mesa's llvmpipe, softpipe, SwiftShader): the low-end case for
    // the quality governor.
    virtual bool IsSoftwareRenderer() const { return false; }
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void BeginCamera(const CameraPass& pass) = 0;
    // The instances of the whole pass, uploaded once; draws then name ranges of it.
    virtual void UploadInstances(std::span<const InstanceData> instances) = 0;
    virtual void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t firstInstance,
                          uint32_t count) = 0;
    virtual void DrawParticles(std::span<const ParticleInstance> particles) = 0;
    virtual void EndCamera() = 0;
    // Over everything drawn so far, on the screen.
    virtual void Draw2D(std::span<const Vertex2D> vertices, std::span<const Run2D> runs,
                        std::span<const Rect> clips) = 0;
    virtual void EndFrame() = 0;

    // A colour texture with depth that cameras draw into; usable as a 2D texture id.
    virtual TextureId CreateRenderTarget(int width, int height) = 0;
    // A texture sampled past its edges by repeating it (world-mapped surfaces); by default the
    // factory's own texture.
    virtual TextureId CreateTiledTexture(int width, int height, std::span<const uint8_t> rgba) {
        return CreateTexture(width, height, rgba);
    }
    // The screen as last drawn, RGBA8, top row first; false when there are no pixels.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

} // namespace platform::render
