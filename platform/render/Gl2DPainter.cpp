/*
 * Draws a frame's 2D quads in one pass over the default framebuffer, four vertices and six indices
 * to a quad. Init must succeed first, as it builds the program and records the vertex layout in a
 * vertex array. Draw then grows the buffers through Reserve, uploads the vertices and issues one
 * indexed draw per run, switching texture and scissor in between. It leaves scissoring off and
 * depth writes on, but blending stays enabled.
 */
#include "platform/render/Gl2DPainter.h"

#include "platform/render/GlShaders.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::render::gl {
namespace {
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}
} // namespace

bool Painter2D::Init() {
    m_Program = BuildProgram("2D", k2DVertex, k2DFragment);
    if (!m_Program) return false;
    m_ScreenLocation = glGetUniformLocation(m_Program.Get(), "uScreen");
    glUseProgram(m_Program.Get());
    // The sampler reads texture unit 0, the unit Draw makes active before it binds each run's
    // texture.
    glUniform1i(glGetUniformLocation(m_Program.Get(), "uTexture"), 0);

    m_Vao = MakeVertexArray();
    m_Vertices = MakeBuffer();
    m_Indices = MakeBuffer();
    glBindVertexArray(m_Vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Get());
    // The vertex array remembers this index buffer, and each attribute pointer below remembers the
    // vertex buffer bound at that moment, so Draw only has to bind the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Get());
    const GLsizei stride = sizeof(Vertex2D);
    struct Attribute {
        GLint size;
        size_t offset;
    };
    const Attribute attributes[] = {{2, offsetof(Vertex2D, position)}, {2, offsetof(Vertex2D, uv)},
                                    {4, offsetof(Vertex2D, color)},    {2, offsetof(Vertex2D, local)},
                                    {2, offsetof(Vertex2D, halfSize)}, {2, offsetof(Vertex2D, radius)}};
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                              Offset(attributes[i].offset));
    }
    glBindVertexArray(0);
    return true;
}

void Painter2D::Reserve(size_t quads) {
    if (quads <= m_QuadCapacity) return;
    // Doubling keeps reallocations rare as the quad count creeps up. The index pattern depends
    // only on the quad number, so it is rebuilt only on growth: quad 1 gives 4, 5, 6, 4, 6, 7.
    m_QuadCapacity = std::max(quads, m_QuadCapacity * 2);
    m_IndexStaging.resize(m_QuadCapacity * 6);
    for (size_t q = 0; q < m_QuadCapacity; ++q) {
        uint32_t v = static_cast<uint32_t>(q * 4);
        uint32_t* out = &m_IndexStaging[q * 6];
        out[0] = v, out[1] = v + 1, out[2] = v + 2, out[3] = v, out[4] = v + 2, out[5] = v + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_IndexStaging.size() * sizeof(uint32_t)),
                 m_IndexStaging.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_QuadCapacity * 4 * sizeof(Vertex2D)), nullptr,
                 GL_STREAM_DRAW);
}

void Painter2D::Draw(std::span<const Vertex2D> vertices, std::span<const Run2D> runs,
                     std::span<const GLuint> textures, std::span<const Rect> clips, int screenWidth,
                     int screenHeight) {
    if (!m_Program || vertices.empty()) return;
    glBindVertexArray(m_Vao.Get());
    // Must follow the vertex array binding, because Reserve's index buffer binding is stored in
    // whichever vertex array is current.
    Reserve(vertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Get());
    // Orphan the old storage so that the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_QuadCapacity * 4 * sizeof(Vertex2D)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program.Get());
    glUniform2f(m_ScreenLocation, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glActiveTexture(GL_TEXTURE0);

    for (size_t i = 0; i < runs.size(); ++i) {
        const Run2D& run = runs[i];
        if (run.clip >= 0 && static_cast<size_t>(run.clip) < clips.size()) {
            const Rect& c = clips[static_cast<size_t>(run.clip)];
            glEnable(GL_SCISSOR_TEST);
            // Clips measure y from the top while GL measures from the bottom: on a 600 high
            // screen, y 10 and height 50 start at 540. Negative sizes are clamped because
            // glScissor rejects them.
            glScissor(static_cast<GLint>(c.x),
                      static_cast<GLint>(static_cast<float>(screenHeight) - (c.y + c.h)),
                      static_cast<GLsizei>(std::max(0.0f, c.w)), static_cast<GLsizei>(std::max(0.0f, c.h)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, i < textures.size() ? textures[i] : 0);
        // The offset is in bytes: a run starting at quad 3 begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(run.firstQuad) * 6 * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace platform::render::gl
