/*
 * Flattens draw lists into one vertex array, four vertices to a quad, beside the runs and clips
 * that refer to it. Append filters quads and renumbers their clips, then AddQuad extends the last
 * run or opens a new one. Only the last run can grow, which keeps the submission order.
 */
#include "platform/render/Batch2D.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform::render {

void Batch2D::Clear() {
    m_Vertices.clear();
    m_Runs.clear();
    m_Clips.clear();
}

void Batch2D::Append(const DrawList2D& list) {
    // Read before the insert: with 3 clips already held, the list's clip 1 becomes 4.
    int clipBase = static_cast<int>(m_Clips.size());
    m_Clips.insert(m_Clips.end(), list.Clips().begin(), list.Clips().end());
    int clipCount = static_cast<int>(list.Clips().size());
    for (const Quad2D& q : list.Quads()) {
        if (q.color.a <= 0) continue;
        int clip = -1;
        if (q.clip >= 0 && q.clip < clipCount) {
            clip = clipBase + q.clip;
        } else if (q.clip >= 0 && !m_ReportedBadClip) {
            m_ReportedBadClip = true; // once: the same bad list comes back every frame
            log::Errorf("2D draw list: quad names clip {} of {}; drawn unclipped", q.clip, clipCount);
        }
        AddQuad(q, clip);
    }
}

void Batch2D::AddQuad(const Quad2D& q, int clip) {
    bool joins = !m_Runs.empty() && m_Runs.back().clip == clip &&
                 (q.texture == 0 || m_Runs.back().texture == 0 || m_Runs.back().texture == q.texture);
    // The quad's vertices are not in yet, so QuadCount() is its own index.
    if (!joins) m_Runs.push_back({q.texture, clip, static_cast<uint32_t>(QuadCount()), 0});
    Run2D& run = m_Runs.back();
    // A run begun by solid quads takes the first texture that joins: solid, texture 7, solid is
    // one run, and texture 8 then opens another.
    if (run.texture == 0) run.texture = q.texture;
    ++run.quadCount;

    // Measured along the edges, so a rotated quad keeps its true half size.
    float hw = (q.corners[1] - q.corners[0]).Length() * 0.5f;
    float hh = (q.corners[3] - q.corners[0]).Length() * 0.5f;
    // A 20 by 10 quad asking for radius 8 gets 5.
    float radius = q.texture == 0 ? std::clamp(q.cornerRadius, 0.0f, std::min(hw, hh)) : 0.0f;
    float mode = q.texture == 0 ? 0.0f : q.alphaTexture ? 2.0f : 1.0f;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i)
        m_Vertices.push_back({q.corners[i], q.uvs[i], q.color, local[i], {hw, hh}, radius, mode});
}

} // namespace platform::render
