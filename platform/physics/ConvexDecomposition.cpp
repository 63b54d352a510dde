#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform::physics {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Drops repeated points and points on the line through their neighbours, into `pts`.
void Clean(std::span<const Vec2> in, float eps, std::vector<Vec2>& pts) {
    pts.clear();
    for (Vec2 p : in)
        if (pts.empty() || (p - pts.back()).SqrLength() > eps * eps) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= eps * eps)
        pts.pop_back();
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            float len = std::max((c - a).Length(), eps);
            if (std::abs(Cross(a, b, c)) / len <= eps) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r, float cr) {
        return cr == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) ||
           onSegment(a, b, d, d4);
}

bool IsSimple(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue; // neighbours share a corner
            const Vec2 a = p[i], b = p[(i + 1) % n], c = p[j], d = p[(j + 1) % n];
            // Segments whose boxes are apart cannot meet.
            if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
                std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
                continue;
            if (SegmentsCross(a, b, c, d)) return false;
        }
    return true;
}

struct Diagonal {
    int u, v; // the ring kept the edge u->v
    int ear;  // the polygon holding v->u
    int far;  // the polygon holding u->v
};

struct Scratch {
    std::vector<Vec2> pts;
    std::vector<int> ring;
    std::vector<int> ringDiagonal; // per ring edge ring[i]->ring[i+1]: its diagonal, or -1
    std::vector<std::vector<int>> polys;
    size_t polyCount = 0;
    std::vector<Diagonal> diagonals;
    std::vector<int> root;
    std::vector<int> merged;
};

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsConvex(const std::vector<Vec2>& pts, const std::vector<int>& poly, float eps) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[static_cast<size_t>(poly[i])], b = pts[static_cast<size_t>(poly[(i + 1) % n])],
             c = pts[static_cast<size_t>(poly[(i + 2) % n])];
        if (Cross(a, b, c) < -eps) return false;
    }
    return true;
}

// Every corner turns left and the outline goes round once (a star of left turns goes round
// twice or more): convex and simple, with no search for crossings.
bool ConvexOnce(const std::vector<Vec2>& p) {
    float turning = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        const Vec2 in = b - a, out = c - b;
        const float cross = in.x * out.y - in.y * out.x;
        if (!(cross > 0)) return false;
        turning += std::atan2(cross, in.x * out.x + in.y * out.y);
    }
    return turning < 3 * std::numbers::pi_v<float>; // 2π when once round
}

// The next output piece, over old storage where there is some; room for a whole piece at once.
std::vector<Vec2>& NextPiece(std::vector<std::vector<Vec2>>& pieces, size_t& count, int maxVertices) {
    if (pieces.size() <= count) pieces.emplace_back();
    std::vector<Vec2>& piece = pieces[count++];
    piece.clear();
    piece.reserve(static_cast<size_t>(std::max(maxVertices, 3)));
    return piece;
}

} // namespace

float SignedArea2(std::span<const Vec2> p) {
    float sum = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i)
        sum += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return sum;
}

ConvexPieces DecomposeConvex(std::span<const Vec2> outline, int maxVertices) {
    ConvexPieces out;
    size_t count = 0;
    if (DecomposeConvexInto(outline, maxVertices, out.pieces, count, out.error))
        out.pieces.resize(count);
    else
        out.pieces.clear();
    return out;
}

bool DecomposeConvexInto(std::span<const Vec2> outline, int maxVertices,
                         std::vector<std::vector<Vec2>>& pieces, size_t& count, std::string& error) {
    // Colliders are rebuilt many times a frame while digging: the working storage is kept.
    thread_local Scratch s;
    for (Vec2 p : outline)
        if (!IsFinite(p)) {
            error = "a point is not finite";
            return false;
        }
    float extent = 0;
    for (Vec2 p : outline)
        extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    const float eps = std::max(1e-6f, extent * 1e-6f);
    std::vector<Vec2>& pts = s.pts;
    Clean(outline, eps, pts);
    if (pts.size() < 3) {
        error = "fewer than three distinct corners";
        return false;
    }
    float area2 = SignedArea2(pts);
    if (std::abs(area2) <= eps * eps) {
        error = "the outline has no area";
        return false;
    }
    if (area2 < 0) std::reverse(pts.begin(), pts.end());
    // Small convex outlines (every fresh sand cell, most boxes) are a single piece as they are.
    if (static_cast<int>(pts.size()) <= maxVertices && ConvexOnce(pts)) {
        NextPiece(pieces, count, maxVertices).assign(pts.begin(), pts.end());
        return true;
    }
    if (!IsSimple(pts)) {
        error = "edges of the outline cross";
        return false;
    }

    // Ear clipping; every clip leaves the diagonal (prev, next) behind for the merge. Each ring
    // edge remembers the diagonal it is (or -1 for an outline edge), so that the polygon on the
    // far side of every diagonal is known without searching.
    const int n0 = static_cast<int>(pts.size());
    s.ring.resize(pts.size());
    s.ringDiagonal.assign(pts.size(), -1);
    for (int i = 0; i < n0; ++i)
        s.ring[static_cast<size_t>(i)] = i;
    s.diagonals.clear();
    s.polyCount = 0;
    auto at = [&](int i) { return pts[static_cast<size_t>(i)]; };
    auto newPoly = [&]() -> std::vector<int>& {
        if (s.polys.size() <= s.polyCount) s.polys.emplace_back();
        std::vector<int>& poly = s.polys[s.polyCount++];
        poly.clear();
        return poly;
    };
    auto seen = [&](int diagonal, int poly) {
        if (diagonal >= 0) s.diagonals[static_cast<size_t>(diagonal)].far = poly;
    };
    std::vector<int>& ring = s.ring;
    std::vector<int>& ringDiagonal = s.ringDiagonal;
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            size_t prev = (i + n - 1) % n;
            int a = ring[prev], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(at(a), at(b), at(c)) <= 0) continue;
            bool blocked = false;
            // Points outside the ear's box cannot be in it: most are ruled out by four compares.
            const Vec2 pa = at(a), pb = at(b), pc = at(c);
            const float lowX = std::min({pa.x, pb.x, pc.x}), highX = std::max({pa.x, pb.x, pc.x});
            const float lowY = std::min({pa.y, pb.y, pc.y}), highY = std::max({pa.y, pb.y, pc.y});
            for (int v : ring) {
                const Vec2 pv = at(v);
                if (pv.x < lowX || pv.x > highX || pv.y < lowY || pv.y > highY) continue;
                if (v == a || v == b || v == c) continue;
                if (InTriangle(pv, pa, pb, pc)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            const int ear = static_cast<int>(s.polyCount);
            std::vector<int>& poly = newPoly();
            poly.insert(poly.end(), {a, b, c});
            seen(ringDiagonal[prev], ear);
            seen(ringDiagonal[i], ear);
            s.diagonals.push_back({a, c, ear, -1});
            ringDiagonal[prev] = static_cast<int>(s.diagonals.size()) - 1;
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            ringDiagonal.erase(ringDiagonal.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            error = "the outline could not be triangulated";
            return false;
        }
    }
    const int last = static_cast<int>(s.polyCount);
    newPoly().assign(ring.begin(), ring.end());
    for (int diagonal : ringDiagonal)
        seen(diagonal, last);

    // Merge across the diagonals, newest first, while the union stays convex and small enough.
    // A merged polygon lives on in the one on the diagonal's far side.
    s.root.resize(s.polyCount);
    for (size_t p = 0; p < s.polyCount; ++p)
        s.root[p] = static_cast<int>(p);
    auto find = [&](int p) {
        while (s.root[static_cast<size_t>(p)] != p)
            p = s.root[static_cast<size_t>(p)] = s.root[static_cast<size_t>(s.root[static_cast<size_t>(p)])];
        return static_cast<size_t>(p);
    };
    std::vector<int>& merged = s.merged;
    // Ears are convex, and so is every union that passed: a union's other corners keep their
    // neighbours, so only its two corners on the diagonal need looking at. The last polygon
    // left of the ring is taken as it comes: if it is not convex, unions are checked whole.
    const float tolerance = eps * extent;
    const bool wholeCheck = !IsConvex(pts, s.polys[static_cast<size_t>(last)], tolerance);
    for (auto it = s.diagonals.rbegin(); it != s.diagonals.rend(); ++it) {
        const int u = it->u, v = it->v;
        if (it->far < 0) continue;
        size_t pi = find(it->far), qi = find(it->ear);
        if (pi == qi) continue;
        const auto& p = s.polys[pi];
        const auto& q = s.polys[qi];
        if (static_cast<int>(p.size() + q.size()) - 2 > maxVertices) continue;
        // p holds u->v; walk p from v round to u, then q from u's successor up to v's predecessor.
        const size_t pv = static_cast<size_t>(std::find(p.begin(), p.end(), v) - p.begin());
        const size_t qu = static_cast<size_t>(std::find(q.begin(), q.end(), u) - q.begin());
        const auto corner = [&](int a, int b, int c) { return Cross(at(a), at(b), at(c)) >= -tolerance; };
        if (!corner(q[(qu + q.size() - 2) % q.size()], v, p[(pv + 1) % p.size()]) ||
            !corner(p[(pv + p.size() - 2) % p.size()], u, q[(qu + 1) % q.size()]))
            continue;
        merged.clear();
        for (size_t k = 0; k < p.size(); ++k)
            merged.push_back(p[(pv + k) % p.size()]);
        for (size_t k = 1; k + 1 < q.size(); ++k)
            merged.push_back(q[(qu + k) % q.size()]);
        if (wholeCheck && !IsConvex(pts, merged, tolerance)) continue;
        s.polys[pi].swap(merged);
        s.root[qi] = static_cast<int>(pi);
    }
    for (size_t p = 0; p < s.polyCount; ++p) {
        if (s.root[p] != static_cast<int>(p)) continue;
        std::vector<Vec2>& piece = NextPiece(pieces, count, maxVertices);
        for (int i : s.polys[p])
            piece.push_back(at(i));
    }
    return true;
}

} // namespace platform::physics
