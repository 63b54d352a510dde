#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace platform::physics {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Drops repeated points and points on the line through their neighbours.
std::vector<Vec2> Clean(std::span<const Vec2> in, float eps) {
    std::vector<Vec2> pts;
    pts.reserve(in.size());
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
    return pts;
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
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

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

} // namespace

float SignedArea2(std::span<const Vec2> p) {
    float sum = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i)
        sum += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return sum;
}

ConvexPieces DecomposeConvex(std::span<const Vec2> outline, int maxVertices) {
    ConvexPieces out;
    for (Vec2 p : outline)
        if (!IsFinite(p)) {
            out.error = "a point is not finite";
            return out;
        }
    float extent = 0;
    for (Vec2 p : outline)
        extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    const float eps = std::max(1e-6f, extent * 1e-6f);
    std::vector<Vec2> pts = Clean(outline, eps);
    if (pts.size() < 3) {
        out.error = "fewer than three distinct corners";
        return out;
    }
    float area2 = SignedArea2(pts);
    if (std::abs(area2) <= eps * eps) {
        out.error = "the outline has no area";
        return out;
    }
    if (area2 < 0) std::reverse(pts.begin(), pts.end());
    if (!IsSimple(pts)) {
        out.error = "edges of the outline cross";
        return out;
    }

    // Ear clipping; every clip leaves the diagonal (prev, next) behind for the merge.
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> polys;
    std::vector<std::pair<int, int>> diagonals;
    auto at = [&](int i) { return pts[static_cast<size_t>(i)]; };
    while (ring.size() > 3) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(at(a), at(b), at(c)) <= 0) continue;
            bool blocked = false;
            for (int v : ring) {
                if (v == a || v == b || v == c) continue;
                if (InTriangle(at(v), at(a), at(b), at(c))) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            polys.push_back({a, b, c});
            diagonals.emplace_back(a, c);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            out.error = "the outline could not be triangulated";
            return out;
        }
    }
    polys.push_back(ring);

    // Merge across the diagonals, newest first, while the union stays convex and small enough.
    std::map<std::pair<int, int>, size_t> owner; // directed edge -> polygon
    auto index = [&](size_t p) {
        const auto& poly = polys[p];
        for (size_t i = 0; i < poly.size(); ++i)
            owner[{poly[i], poly[(i + 1) % poly.size()]}] = p;
    };
    for (size_t p = 0; p < polys.size(); ++p)
        index(p);
    std::vector<bool> alive(polys.size(), true);
    for (auto it = diagonals.rbegin(); it != diagonals.rend(); ++it) {
        auto [u, v] = *it;
        auto f = owner.find({u, v}), g = owner.find({v, u});
        if (f == owner.end() || g == owner.end() || f->second == g->second) continue;
        size_t pi = f->second, qi = g->second;
        const auto& p = polys[pi];
        const auto& q = polys[qi];
        if (static_cast<int>(p.size() + q.size()) - 2 > maxVertices) continue;
        // p holds u->v; walk p from v round to u, then q from u's successor up to v's predecessor.
        std::vector<int> merged;
        size_t pv = static_cast<size_t>(std::find(p.begin(), p.end(), v) - p.begin());
        for (size_t k = 0; k < p.size(); ++k)
            merged.push_back(p[(pv + k) % p.size()]);
        size_t qu = static_cast<size_t>(std::find(q.begin(), q.end(), u) - q.begin());
        for (size_t k = 1; k + 1 < q.size(); ++k)
            merged.push_back(q[(qu + k) % q.size()]);
        if (!IsConvex(pts, merged, eps * extent)) continue;
        owner.erase({u, v});
        owner.erase({v, u});
        polys[pi] = std::move(merged);
        alive[qi] = false;
        index(pi);
    }
    for (size_t p = 0; p < polys.size(); ++p) {
        if (!alive[p]) continue;
        std::vector<Vec2> piece;
        piece.reserve(polys[p].size());
        for (int i : polys[p])
            piece.push_back(at(i));
        out.pieces.push_back(std::move(piece));
    }
    return out;
}

} // namespace platform::physics
