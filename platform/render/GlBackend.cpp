/*
 * Renders meshes, particles and the 2D layer through OpenGL 3.3 and owns the GL objects behind
 * them. A frame runs BeginFrame, then for each camera BeginCamera, draws and EndCamera, then
 * Draw2D and EndFrame. BeginCamera stores the pass and sets the uniforms the draws rely on;
 * UploadInstances must fill the shared instance buffer before DrawMesh reads ranges of it. Meshes
 * are uploaded on first use and again when their version changes, while textures live in a map
 * keyed by id. Software rasterizers get smaller draws and a limit on queued frames.
 */
#include "platform/render/GlBackend.h"

#include "platform/log/Log.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::render {
namespace {

// A vertex attribute holds at most four floats, so a 4x4 matrix takes four locations. Locations 0
// to 3 belong to the mesh's own vertices.
constexpr GLuint kInstanceModel = 4; // 4 to 7: the matrix's columns
constexpr GLuint kInstanceTint = 8;
constexpr size_t kMeshStride = 12;                      // floats: position 3, normal 3, colour 4, uv 2
constexpr GLuint64 kFrameWaitTimeoutNs = 1'000'000'000; // a stuck driver slows a frame, never hangs it

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

void SetColor(GLint location, Color c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Grows a streaming buffer to hold `bytes`, then fills it, orphaning the old storage.
void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Capacity at least doubles on growth: a buffer of 1000 bytes asked for 1200 becomes 2000. It
    // never shrinks, and the next call reallocates at the full capacity even when the data is
    // smaller.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void SetTextureParameters() {
    // GL's default minifying filter expects mipmaps; with just level 0 uploaded, such a texture
    // would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

std::unique_ptr<GlBackend> GlBackend::Create() {
    // epoxy encodes the version as ten times major plus minor, so 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        log::Errorf("GL backend: the context offers GL {}.{}, 3.3 core is needed", epoxy_gl_version() / 10,
                    epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GlBackend> backend(new GlBackend());
    if (!backend->Init()) return nullptr;
    return backend;
}

GlBackend::~GlBackend() = default;

bool GlBackend::Init() {
    m_MeshProgram = gl::BuildProgram("mesh", gl::kMeshVertex, gl::kMeshFragment);
    m_ParticleProgram = gl::BuildProgram("particles", gl::kParticleVertex, gl::kParticleFragment);
    if (!m_MeshProgram || !m_ParticleProgram || !m_Painter.Init()) return false;

    GLuint p = m_MeshProgram.Get();
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    // The values are matched to the fields of m_U by position, so this list and the field order
    // must change together. A uniform the linker dropped yields -1, which glUniform calls silently
    // ignore.
    m_U = {at("uViewProjection"), at("_Color"),      at("_EdgeColor"),
           at("_EmissionColor"),  at("uHasTexture"), at("uLit"),
           at("uLightDirection"), at("uLightColor"), at("uAmbient"),
           at("uCameraPosition"), at("uFogMode"),    at("uFogColor"),
           at("uFogParams")};
    glUseProgram(p);
    glUniform1i(at("_MainTex"), 0);
    GLuint pp = m_ParticleProgram.Get();
    m_ParticleViewProjection = glGetUniformLocation(pp, "uViewProjection");
    m_ParticleRight = glGetUniformLocation(pp, "uRight");
    m_ParticleUp = glGetUniformLocation(pp, "uUp");

    m_Instances = gl::MakeBuffer();
    m_ParticleInstances = gl::MakeBuffer();
    m_ParticleCorners = gl::MakeBuffer();
    m_ParticleVao = gl::MakeVertexArray();
    // A square of side 1 around the origin, listed in fan order for DrawParticles, which draws it
    // once per particle.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindVertexArray(m_ParticleVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, m_ParticleCorners.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, m_ParticleInstances.Get());
    glEnableVertexAttribArray(1);
    // Reads four consecutive floats starting at position, which ties the shader input to the
    // memory layout of ParticleInstance. The divisor of 1 below advances the attribute once per
    // particle instead of once per corner.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(offsetof(ParticleInstance, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // Pixel rows are tightly packed in both directions, as the upload and read-back buffers here
    // hold no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL keeps an error flag until it is read, so this one check covers the set-up calls above.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        log::Errorf("GL backend: set-up failed with GL error {}", static_cast<unsigned>(error));
        return false;
    }
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a string_view must not be built.
    const std::string_view name = rendererName ? rendererName : "";
    // A match switches on the split draws in DrawMesh and the frame fence in EndFrame.
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (name.find(soft) != std::string_view::npos) m_Software = true;
    log::Infof("GL backend: {} / {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)), name);
    return true;
}

void GlBackend::BeginFrame(int screenWidth, int screenHeight) {
    m_ScreenWidth = screenWidth;
    m_ScreenHeight = screenHeight;
    // Meshes hold no link back to this cache, so dead ones are looked for every 60th frame.
    if (++m_Frame % 60 == 0) SweepMeshes();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    // glClear obeys both the scissor rectangle and the depth mask, so a state left over from
    // earlier drawing would leave part of the screen or the depth buffer uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::BeginCamera(const CameraPass& pass) {
    // A copy, because the matrix may be flipped below and DrawParticles needs that same flipped
    // matrix later.
    m_Pass = pass;
    int targetHeight = m_ScreenHeight;
    m_FlipY = false;
    if (pass.target != 0) {
        auto it = m_Textures.find(pass.target);
        // An ordinary texture has no framebuffer and is refused like an unknown id; the camera
        // then draws to the screen, unflipped.
        if (it == m_Textures.end() || !it->second.framebuffer) {
            log::Errorf("GL backend: {} is not a render target", pass.target);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer.Get());
            targetHeight = it->second.height;
            // Textures read top row first, as the 2D layer's do: draw render targets upside down.
            m_FlipY = true;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The rectangle has to move along with the mirrored picture: in a target 256 high, a camera at
    // y 0 with height 64 gets 256 - 64 = 192. Negating the matrix's second row below negates
    // clip-space y, which does the mirroring itself.
    int y = m_FlipY ? targetHeight - (pass.y + pass.height) : pass.y;
    if (m_FlipY)
        for (int c = 0; c < 4; ++c)
            m_Pass.viewProjection.At(1, c) = -m_Pass.viewProjection.At(1, c);
    glViewport(pass.x, y, pass.width, pass.height);
    glScissor(pass.x, y, pass.width, pass.height);
    glEnable(GL_SCISSOR_TEST); // clears stay inside the camera's rectangle
    // Has to precede the clear: transparent draws turn depth writes off, and the depth buffer
    // would then keep its old contents.
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Mirroring reverses the winding seen on screen, so the front face is swapped for render
    // targets; otherwise culling would remove the visible sides.
    glFrontFace(m_FlipY ? GL_CCW : GL_CW); // front faces wind clockwise on screen (see Primitives.h)

    // Settings are read through a pointer that must not be null.
    const RenderSettings& s = *pass.settings;
    glUseProgram(m_MeshProgram.Get());
    glUniformMatrix4fv(m_U.viewProjection, 1, GL_FALSE, m_Pass.viewProjection.m);
    Vec3 light = s.lightDirection.Normalized();
    glUniform3f(m_U.lightDirection, light.x, light.y, light.z);
    glUniform3f(m_U.lightColor, s.lightColor.r * s.lightIntensity, s.lightColor.g * s.lightIntensity,
                s.lightColor.b * s.lightIntensity);
    glUniform3f(m_U.ambient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    glUniform3f(m_U.cameraPosition, pass.cameraPosition.x, pass.cameraPosition.y, pass.cameraPosition.z);
    // The mode is shifted by one so that 0 can mean no fog.
    glUniform1i(m_U.fogMode, s.fog ? static_cast<int>(s.fogMode) + 1 : 0);
    glUniform3f(m_U.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform3f(m_U.fogParams, s.fogDensity, s.fogStart, s.fogEnd);
}

void GlBackend::UploadInstances(std::span<const InstanceData> instances) {
    // Replaces the whole buffer, so the firstInstance given to DrawMesh counts from the start of
    // the latest upload.
    Stream(m_Instances.Get(), m_InstanceCapacity, instances.data(), instances.size_bytes());
}

GlBackend::GpuMesh* GlBackend::Prepare(const std::shared_ptr<Mesh>& mesh) {
    // Indexing inserts an empty entry for a mesh not seen before, and its missing vertex array is
    // what triggers the set-up below.
    GpuMesh& gpu = m_Meshes[mesh->Id()];
    if (!gpu.vao) {
        // Held weakly, as the cache must not keep a mesh alive; SweepMeshes drops the entry once
        // its owners are gone.
        gpu.mesh = mesh;
        gpu.vao = gl::MakeVertexArray();
        gpu.vertices = gl::MakeBuffer();
        gpu.indices = gl::MakeBuffer();
        glBindVertexArray(gpu.vao.Get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
        // Stored in the vertex array, which is why Upload can fill the index buffer without
        // binding it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
        const GLsizei stride = kMeshStride * sizeof(float);
        const GLint sizes[] = {3, 3, 4, 2};
        // Counts floats: the attributes start at 0, 3, 6 and 10, and the last one ends at 12, the
        // stride.
        size_t offset = 0;
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, Offset(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[i]);
        }
        // Instance attributes are just enabled here. Their pointers depend on the first instance
        // of a draw, so SetInstanceBase sets them each time.
        for (GLuint i = kInstanceModel; i <= kInstanceTint; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
    } else {
        glBindVertexArray(gpu.vao.Get());
    }
    // Runs with the mesh's vertex array bound on either path, as Upload requires.
    if (gpu.version != mesh->Version()) Upload(gpu, *mesh);
    return &gpu;
}

void GlBackend::Upload(GpuMesh& gpu, const Mesh& mesh) {
    gpu.version = mesh.Version();
    auto positions = mesh.Positions();
    auto normals = mesh.Normals();
    auto colors = mesh.Colors();
    auto uvs = mesh.Uvs();
    m_Staging.resize(positions.size() * kMeshStride);
    for (size_t i = 0; i < positions.size(); ++i) {
        float* v = &m_Staging[i * kMeshStride];
        // Absent attributes get defaults, so every mesh fits the one interleaved layout. An
        // attribute that is present must have as many entries as there are positions, since all
        // are read with the same index.
        Vec3 n = normals.empty() ? Vec3{0, 0, -1} : normals[i];
        Color c = colors.empty() ? Color{} : colors[i];
        Vec2 uv = uvs.empty() ? Vec2{} : uvs[i];
        const float values[kMeshStride] = {
            positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y};
        std::memcpy(v, values, sizeof(values));
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Staging.size() * sizeof(float)), m_Staging.data(),
                 GL_STATIC_DRAW);
    auto indices = mesh.Indices();
    // Goes to the index buffer of the currently bound vertex array, so calling this with another
    // mesh's array bound would overwrite that mesh's indices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.vertexCount = static_cast<GLsizei>(positions.size());
}

void GlBackend::SweepMeshes() {
    // Erasing an entry also drops its vertex array and buffers, so this must run while the GL
    // context is current.
    std::erase_if(m_Meshes, [](const auto& entry) { return entry.second.mesh.expired(); });
}

void GlBackend::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, uint32_t firstInstance,
                         uint32_t count) {
    GpuMesh* gpu = Prepare(mesh);
    // Attribute pointers capture the buffer bound at the time. Prepare may leave the mesh's vertex
    // buffer bound, and SetInstanceBase would then read instances out of it.
    glBindBuffer(GL_ARRAY_BUFFER, m_Instances.Get());

    switch (material.Blend()) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendMode::Transparent:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces still test depth but do not write it, so they cannot hide other blended
        // surfaces drawn after them. Their colours do depend on draw order, which is the caller's
        // to choose.
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds the source, scaled by its alpha, to an undimmed background, so the result does not
        // depend on the order of such draws until a channel saturates.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
    if (material.TwoSided())
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);

    SetColor(m_U.color, material.GetColor(Material::kColor));
    SetColor(m_U.edgeColor, material.GetColor(Material::kEdgeColor));
    SetColor(m_U.emission, material.GetColor(Material::kEmissionColor));
    glUniform1i(m_U.lit, material.Shader() == ShaderKind::Lit);
    GLuint texture = TextureName(material.GetTexture(Material::kMainTex));
    // Set from the resolved name, so a material whose texture id is unknown is drawn as
    // untextured.
    glUniform1i(m_U.hasTexture, texture != 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    const auto triangles =
        static_cast<uint32_t>(gpu->indexCount > 0 ? gpu->indexCount : gpu->vertexCount) / 3;
    // Splits by triangle count: were the limit 6000, a 12-triangle mesh would go 500 instances at
    // a time. The inner max avoids dividing by zero, and the outer one keeps a piece at one
    // instance or more, without which the loop would never advance for a very large mesh.
    const uint32_t piece =
        m_Software ? std::max(1u, kSoftwarePieceTriangles / std::max(1u, triangles)) : count;
    for (uint32_t done = 0; done < count; done += piece) {
        const auto n = static_cast<GLsizei>(std::min(piece, count - done));
        SetInstanceBase(firstInstance + done);
        if (gpu->indexCount > 0)
            glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, Offset(0), n);
        else
            glDrawArraysInstanced(GL_TRIANGLES, 0, gpu->vertexCount, n);
        // The rasterizer draws what is queued so far and lets go of it while the next piece queues.
        if (m_Software && done + piece < count) glFlush();
    }
}

void GlBackend::SetInstanceBase(uint32_t firstInstance) {
    // Instanced draws in GL 3.3 cannot start at a chosen instance, so the attribute pointers are
    // moved instead. Column c of instance 5 lies at 5 * sizeof(InstanceData) + c * 16 bytes, which
    // requires the matrix to be the first member.
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(kInstanceTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, tint)));
}

void GlBackend::DrawParticles(std::span<const ParticleInstance> particles) {
    glBindVertexArray(m_ParticleVao.Get());
    // Reallocating storage keeps the buffer's name, so the pointers recorded in Init stay valid as
    // the buffer grows.
    Stream(m_ParticleInstances.Get(), m_ParticleCapacity, particles.data(), particles.size_bytes());
    glUseProgram(m_ParticleProgram.Get());
    glUniformMatrix4fv(m_ParticleViewProjection, 1, GL_FALSE, m_Pass.viewProjection.m);
    // The camera's right and up vectors let the shader spread the flat corners so that each
    // particle faces the viewer.
    glUniform3f(m_ParticleRight, m_Pass.cameraRight.x, m_Pass.cameraRight.y, m_Pass.cameraRight.z);
    glUniform3f(m_ParticleUp, m_Pass.cameraUp.x, m_Pass.cameraUp.y, m_Pass.cameraUp.z);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particles.size()));
    // DrawMesh sets its own blending and culling but does not select a program; without restoring
    // the mesh program, its uniforms would go to the particle shader.
    glDepthMask(GL_TRUE);
    glUseProgram(m_MeshProgram.Get());
}

void GlBackend::EndCamera() {
    // Unbinding keeps later index buffer bindings from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::Draw2D(std::span<const Vertex2D> vertices, std::span<const Run2D> runs,
                       std::span<const Rect> clips) {
    // Painter2D pairs textures with runs by index, so an entry is pushed for every run, 0 where it
    // has no known texture.
    m_RunTextures.clear();
    for (const Run2D& run : runs)
        m_RunTextures.push_back(TextureName(run.texture));
    m_Painter.Draw(vertices, runs, m_RunTextures, clips, m_ScreenWidth, m_ScreenHeight);
}

void GlBackend::EndFrame() {
    glBindVertexArray(0);
    glUseProgram(0);
    if (!m_Software) return;
    // A software rasterizer keeps every draw queued and not yet rasterized in memory, and lets a
    // big crowd's frames pile up: at most one frame stays in flight.
    gl::Fence done(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // Waits for the previous frame's fence, not the one just made, so this frame can rasterize
    // while the next is prepared. The first frame has nothing to wait for. The flush bit makes
    // sure pending commands are submitted, as an unsent fence could never signal.
    if (m_FrameInFlight)
        glClientWaitSync(m_FrameInFlight.get(), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitTimeoutNs);
    m_FrameInFlight = std::move(done);
}

GLuint GlBackend::TextureName(TextureId id) const {
    // Name 0 is GL's unbound texture, used here for both no texture and an unknown id.
    if (id == 0) return 0;
    auto it = m_Textures.find(id);
    return it != m_Textures.end() ? it->second.texture.Get() : 0;
}

TextureId GlBackend::CreateTexture(int width, int height, std::span<const uint8_t> rgba) {
    // Checked before any GL object is made, because glTexImage2D reads as many bytes as the size
    // implies, whatever the span holds. The result 0 can signal failure since GL never hands it
    // out as a texture name.
    if (!CheckTexturePixels("CreateTexture", width, height, rgba.size())) return 0;
    TextureEntry entry;
    entry.texture = gl::MakeTexture();
    entry.width = width;
    entry.height = height;
    glBindTexture(GL_TEXTURE_2D, entry.texture.Get());
    SetTextureParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    TextureId id = entry.texture.Get();
    m_Textures[id] = std::move(entry);
    return id;
}

TextureId GlBackend::CreateTiledTexture(int width, int height, std::span<const uint8_t> rgba) {
    const TextureId id = CreateTexture(width, height, rgba);
    if (id == 0) return 0;
    // CreateTexture has set the edges to clamp; wrapping is stored in the texture object, so this
    // override lasts and also survives UpdateTexture.
    glBindTexture(GL_TEXTURE_2D, TextureName(id));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

void GlBackend::UpdateTexture(TextureId id, int width, int height, std::span<const uint8_t> rgba) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end()) {
        log::Errorf("UpdateTexture: no texture {}", id);
        return;
    }
    // A target's depth buffer keeps the size it was created with, and a resize through here would
    // change the colour texture alone.
    if (it->second.framebuffer) {
        log::Errorf("UpdateTexture: texture {} is a render target", id);
        return;
    }
    if (!CheckTexturePixels("UpdateTexture", width, height, rgba.size())) return;
    glBindTexture(GL_TEXTURE_2D, it->second.texture.Get());
    // Equal sizes reuse the storage. Another size reallocates it under the same GL name, so ids
    // held elsewhere remain valid.
    if (width == it->second.width && height == it->second.height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    it->second.width = width;
    it->second.height = height;
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlBackend::UpdateTextureRegion(TextureId id, int x, int y, int width, int height,
                                    std::span<const uint8_t> rgba) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end() || it->second.framebuffer) {
        log::Errorf("UpdateTextureRegion: no texture {} to update", id);
        return;
    }
    if (!CheckTexturePixels("UpdateTextureRegion", width, height, rgba.size())) return;
    // A region may touch the edge but not cross it: in a texture 256 wide, x 192 with width 64
    // fits, while x 200 reaches 264 and is refused whole, not cropped.
    if (x < 0 || y < 0 || x + width > it->second.width || y + height > it->second.height) {
        log::Errorf("UpdateTextureRegion: {}x{} at ({}, {}) is outside texture {}", width, height, x, y, id);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, it->second.texture.Get());
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

std::vector<uint8_t> GlBackend::ReadTexture(TextureId id) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end()) {
        log::Errorf("ReadTexture: no texture {}", id);
        return {};
    }
    // Rows come back in stored order, unlike in ReadPixels: render targets were already drawn
    // upside down, so their top row is first.
    std::vector<uint8_t> rgba(static_cast<size_t>(it->second.width) * it->second.height * 4);
    glBindTexture(GL_TEXTURE_2D, it->second.texture.Get());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return rgba;
}

void GlBackend::DestroyTexture(TextureId id) {
    // Erasing the entry releases its GL objects, including a target's depth buffer and
    // framebuffer. Id 0 passes silently, so callers need not test for no texture.
    if (m_Textures.erase(id) == 0 && id != 0) log::Errorf("DestroyTexture: no texture {}", id);
}

TextureId GlBackend::CreateRenderTarget(int width, int height) {
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge values.
    // No pixels are supplied, so the byte count is computed to match the size.
    size_t bytes = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    if (!CheckTexturePixels("CreateRenderTarget", width, height, bytes)) return 0;
    TextureEntry entry;
    entry.texture = gl::MakeTexture();
    entry.width = width;
    entry.height = height;
    glBindTexture(GL_TEXTURE_2D, entry.texture.Get());
    SetTextureParameters();
    // Null data reserves storage with undefined contents, so the first camera drawing into the
    // target should clear it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.depth = gl::MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, entry.depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    entry.framebuffer = gl::MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture.Get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth.Get());
    // Queried while the framebuffer is still bound, since the call inspects the current binding.
    // On failure the entry is never stored, and its objects go when it leaves scope.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::Errorf("CreateRenderTarget: {}x{} framebuffer is incomplete (status {})", width, height,
                    static_cast<unsigned>(status));
        return 0;
    }
    TextureId id = entry.texture.Get();
    m_Textures[id] = std::move(entry);
    return id;
}

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    // The size is written even when the read fails; before the first BeginFrame there may be no
    // usable size to read.
    width = m_ScreenWidth;
    height = m_ScreenHeight;
    if (width <= 0 || height <= 0) return false;
    size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first.
    for (size_t top = 0, bottom = static_cast<size_t>(height) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    // Blending also changes the framebuffer's alpha, which would make parts of a saved picture
    // see-through.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the screen is opaque
    // Any error still pending from earlier calls also makes this false.
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform::render
