#include "level/terrain/PathOverlap.h"

#include <algorithm>

namespace Delvo {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::IntRect;

// Sign of the turn o→a→b. Outlines stay far below 2^31 units, so the products cannot overflow.
int Turn(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
    const cInt cross = (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    return (cross > 0) - (cross < 0);
}

bool Within(const IntPoint& p, const IntPoint& q, const IntPoint& r) {
    return std::min(p.X, q.X) <= r.X && r.X <= std::max(p.X, q.X) && std::min(p.Y, q.Y) <= r.Y &&
           r.Y <= std::max(p.Y, q.Y);
}

// Closed segments pq and rs share a point (crossing, touching or overlapping).
bool SegmentsMeet(const IntPoint& p, const IntPoint& q, const IntPoint& r, const IntPoint& s) {
    const int d1 = Turn(r, s, p), d2 = Turn(r, s, q), d3 = Turn(p, q, r), d4 = Turn(p, q, s);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && Within(r, s, p)) || (d2 == 0 && Within(r, s, q)) || (d3 == 0 && Within(p, q, r)) ||
           (d4 == 0 && Within(p, q, s));
}

bool BoxesApart(const IntRect& a, const IntRect& b) {
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

IntRect SegmentBounds(const IntPoint& p, const IntPoint& q) {
    return {std::min(p.X, q.X), std::min(p.Y, q.Y), std::max(p.X, q.X), std::max(p.Y, q.Y)};
}

} // namespace

IntRect PathBounds(const ClipperLib::Path& path) {
    if (path.empty()) return {0, 0, -1, -1};
    IntRect box{path[0].X, path[0].Y, path[0].X, path[0].Y};
    for (const IntPoint& p : path) {
        box.left = std::min(box.left, p.X), box.right = std::max(box.right, p.X);
        box.top = std::min(box.top, p.Y), box.bottom = std::max(box.bottom, p.Y);
    }
    return box;
}

bool PathsApart(const ClipperLib::Path& a, const IntRect& aBounds, const ClipperLib::Path& b,
                const IntRect& bBounds) {
    if (a.empty() || b.empty() || BoxesApart(aBounds, bBounds)) return true;
    for (size_t i = 0, n = a.size(); i < n; ++i) {
        const IntPoint& p = a[i];
        const IntPoint& q = a[(i + 1) % n];
        // Edges of `a` away from `b`'s box meet none of its edges.
        if (BoxesApart(SegmentBounds(p, q), bBounds)) continue;
        for (size_t j = 0, m = b.size(); j < m; ++j)
            if (SegmentsMeet(p, q, b[j], b[(j + 1) % m])) return false;
    }
    // No edges meet: either one holds the other whole, or they are apart.
    return ClipperLib::PointInPolygon(a[0], b) == 0 && ClipperLib::PointInPolygon(b[0], a) == 0;
}

} // namespace Delvo
