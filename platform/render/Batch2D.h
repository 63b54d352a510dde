#pragma once
// Turns the frame's 2D draw lists into vertices and runs: consecutive quads that share a clip
// and a texture (solid quads go with any texture) become one draw.
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderBackend.h"

#include <span>
#include <vector>

namespace platform::render {

class Batch2D {
public:
    void Clear();
    // Appends a list after those already added; its clips are renumbered after theirs.
    void Append(const DrawList2D& list);

    std::span<const Vertex2D> Vertices() const { return m_Vertices; }
    std::span<const Run2D> Runs() const { return m_Runs; }
    std::span<const Rect> Clips() const { return m_Clips; }
    size_t QuadCount() const { return m_Vertices.size() / 4; }

private:
    void AddQuad(const Quad2D& q, int clip);

    std::vector<Vertex2D> m_Vertices;
    std::vector<Run2D> m_Runs;
    std::vector<Rect> m_Clips;
    bool m_ReportedBadClip = false;
};

} // namespace platform::render
