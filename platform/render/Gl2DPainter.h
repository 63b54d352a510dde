#pragma once
// Draws the 2D layer's quads over the screen with GL: solid, textured, coverage-textured
// (glyphs) and rounded quads, each run of them with its texture and scissor clip.
#include "platform/render/GlObjects.h"
#include "platform/render/RenderBackend.h"

#include <span>
#include <vector>

namespace platform::render::gl {

class Painter2D {
public:
    bool Init();
    // `textures` holds the GL texture of each run (0 for none).
    void Draw(std::span<const Vertex2D> vertices, std::span<const Run2D> runs,
              std::span<const GLuint> textures, std::span<const Rect> clips, int screenWidth,
              int screenHeight);

private:
    void Reserve(size_t quads);

    Program m_Program;
    GLint m_ScreenLocation = -1;
    VertexArray m_Vao;
    Buffer m_Vertices;
    Buffer m_Indices;
    size_t m_QuadCapacity = 0;
    std::vector<uint32_t> m_IndexStaging;
};

} // namespace platform::render::gl
