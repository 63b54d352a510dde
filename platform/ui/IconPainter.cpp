/*
 * Paints the built-in icons from distance formulas instead of image files. For each pixel,
 * PaintIcon asks Distance how far its centre lies from the shape's edge and turns that into alpha
 * over white. AddDefaultIcons runs this for every icon and stores the results in an atlas under
 * the names from IconName.
 */
#include "platform/ui/IconPainter.h"

#include "platform/core/Math.h"
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace platform::ui {
namespace {

// Signed distances in a [-1, 1] square, y up; negative inside.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    // t is where p projects onto the segment, 0 at a and 1 at b; clamping makes points past an end
    // measure to that end. The two points must differ, or this divides by zero.
    float t = std::clamp(Vec2::Dot(p - a, ab) / ab.SqrLength(), 0.0f, 1.0f);
    return (p - (a + ab * t)).Length();
}

float PolygonDistance(Vec2 p, std::initializer_list<Vec2> points) {
    const Vec2* v = points.begin();
    size_t n = points.size();
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // Each edge crossed to the right of p flips inside. Horizontal edges fail the first test,
        // which keeps the division below from hitting zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// The path stays open, and subtracting the half width gives it round ends and joints.
float Stroke(Vec2 p, std::initializer_list<Vec2> path, float halfWidth) {
    const Vec2* v = path.begin();
    float d = 1e9f;
    for (size_t i = 1; i < path.size(); ++i)
        d = std::min(d, SegmentDistance(p, v[i - 1], v[i]));
    return d - halfWidth;
}

float StarDistance(Vec2 p) {
    Vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        float angle = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        // Even points are tips and odd ones notches, 36 degrees apart from the top; the first tip
        // lands at y 0.95 - 0.05 = 0.9.
        float r = i % 2 ? 0.42f : 0.95f;
        pts[i] = {r * std::cos(angle), r * std::sin(angle) - 0.05f};
    }
    return PolygonDistance(p,
                           {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
}

float Distance(Icon icon, Vec2 p) {
    constexpr float kStroke = 0.16f;
    switch (icon) {
    case Icon::Circle:
        return p.Length() - 0.9f;
    case Icon::Ring:
        // A band 0.2 to each side of radius 0.7, so it spans 0.5 to 0.9.
        return std::fabs(p.Length() - 0.7f) - 0.2f;
    case Icon::RoundedSquare: {
        constexpr float r = 0.3f;
        // Measures to a box shrunk by r, then grows it back by r, which rounds the corners. At
        // (0.9, 0), q is (0.3, -0.6) and the result 0.3 - 0.3 = 0, on the edge.
        Vec2 q{std::fabs(p.x) - (0.9f - r), std::fabs(p.y) - (0.9f - r)};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case Icon::Triangle:
        return PolygonDistance(p, {{-0.9f, -0.75f}, {0.9f, -0.75f}, {0, 0.85f}});
    case Icon::Star:
        return StarDistance(p);
    case Icon::Check:
        return Stroke(p, {{-0.65f, 0.02f}, {-0.18f, -0.5f}, {0.68f, 0.55f}}, kStroke);
    case Icon::Cross:
        // The smaller of two distances joins both strokes into one shape.
        return std::min(Stroke(p, {{-0.62f, -0.62f}, {0.62f, 0.62f}}, kStroke),
                        Stroke(p, {{-0.62f, 0.62f}, {0.62f, -0.62f}}, kStroke));
    case Icon::Plus:
        return std::min(Stroke(p, {{-0.7f, 0}, {0.7f, 0}}, kStroke),
                        Stroke(p, {{0, -0.7f}, {0, 0.7f}}, kStroke));
    case Icon::Count:
        break;
    }
    // Far enough outside that PaintIcon gives zero coverage at any size.
    return 1;
}

} // namespace

std::string_view IconName(Icon icon) {
    // Indexed by the enum's value, so the names must keep the enumerators' order; values past the
    // end give an empty name.
    static constexpr std::string_view kNames[] = {"circle", "ring",  "rounded", "triangle",
                                                  "star",   "check", "cross",   "plus"};
    auto i = static_cast<size_t>(icon);
    return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

std::vector<uint8_t> PaintIcon(Icon icon, int size) {
    size = std::max(size, 1);
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, with y flipped because row 0 is the top: at size 4, pixel (0,
            // 0) maps to (-0.75, 0.75).
            Vec2 p{(static_cast<float>(x) + 0.5f - half) / half,
                   (half - static_cast<float>(y) - 0.5f) / half};
            // Multiplying by half turns the distance into pixels, so the edge fades over one
            // pixel: a centre exactly on it gets 0.5, stored as 128.
            float coverage = std::clamp(0.5f - Distance(icon, p) * half, 0.0f, 1.0f);
            uint8_t* px = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(std::lround(coverage * 255));
        }
    return pixels;
}

bool IsIconName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i)
        if (IconName(static_cast<Icon>(i)) == name) return true;
    return false;
}

void AddDefaultIcons(SpriteAtlas& atlas, int size) {
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        auto icon = static_cast<Icon>(i);
        // A sprite already stored under the name is kept, so repeated calls add no duplicates.
        if (atlas.IndexOf(IconName(icon)) >= 0) continue;
        atlas.Add(IconName(icon), size, size, PaintIcon(icon, size));
    }
}

} // namespace platform::ui
