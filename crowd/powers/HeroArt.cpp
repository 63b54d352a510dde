/*
 * Draws the hero portraits and small inline icons in code and adds them to a sprite atlas as RGBA
 * pixels. Shapes are polygons in a square from -1 to 1 with y up, while pixel rows run downwards,
 * so Coverage and Paint both flip y. Paint walks the pixels a shape may touch, Coverage measures
 * how much of each is covered, and Put blends the colour in. Layers are painted back to front into
 * one buffer, so the order of calls decides what is on top.
 */
#include "crowd/powers/HeroArt.h"

#include "platform/core/Engine.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>

namespace Powers {

namespace {

using platform::Color;
using platform::Vec2;
using Polygon = std::vector<Vec2>;

// Counts the edges crossed by a ray going right from p; an odd number means inside. Comparing with
// > on both ends counts a shared corner once and skips level edges, so the division never meets a
// zero height. An empty polygon gives false, since the loop does not run.
bool InsidePolygon(Vec2 p, std::span<const Vec2> poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    return inside;
}

// A bar of half-width w from a to b.
Polygon Bar(Vec2 a, Vec2 b, float w) {
    Vec2 d{b.x - a.x, b.y - a.y};
    const float l = std::sqrt(d.x * d.x + d.y * d.y);
    // The normal scaled to length w. From (-0.7, 0) to (0.7, 0) with w 0.08 it is (0, 0.08), so
    // the bar reaches from y -0.08 to 0.08. The two ends must differ, or the length is 0 and the
    // division fails.
    Vec2 n{-d.y / l * w, d.x / l * w};
    return {{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}};
}

Polygon Circle(Vec2 c, float r, int segments = 32) {
    Polygon out;
    // The first point is not repeated at the end, because InsidePolygon joins the last point to
    // the first.
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// Each emblem is a few shapes in [-1, 1]², y up.
std::vector<Polygon> Emblem(PowerType type) {
    switch (type) {
    case PowerType::earth:
        return {{{-0.75f, -0.5f}, {-0.1f, 0.55f}, {0.45f, -0.5f}},
                {{0.05f, -0.5f}, {0.4f, 0.15f}, {0.8f, -0.5f}}};
    case PowerType::wind:
        return {Bar({-0.7f, 0.35f}, {0.5f, 0.35f}, 0.09f), Bar({-0.5f, 0}, {0.7f, 0}, 0.09f),
                Bar({-0.7f, -0.35f}, {0.4f, -0.35f}, 0.09f)};
    case PowerType::fire:
        return {{{0, 0.75f},
                 {0.25f, 0.35f},
                 {0.45f, 0.0f},
                 {0.4f, -0.4f},
                 {0.15f, -0.62f},
                 {-0.15f, -0.62f},
                 {-0.4f, -0.4f},
                 {-0.45f, 0.0f},
                 {-0.2f, 0.25f},
                 {-0.15f, 0.05f}}};
    case PowerType::ice:
        return {Bar({-0.7f, 0}, {0.7f, 0}, 0.08f), Bar({-0.35f, -0.6f}, {0.35f, 0.6f}, 0.08f),
                Bar({-0.35f, 0.6f}, {0.35f, -0.6f}, 0.08f)};
    case PowerType::lightning:
        return {{{0.15f, 0.75f},
                 {-0.4f, -0.05f},
                 {-0.02f, -0.05f},
                 {-0.2f, -0.75f},
                 {0.4f, 0.1f},
                 {0.02f, 0.1f}}};
    case PowerType::water:
        // A disc and a triangle overlap to form a drop. Overlaps leave no seam, because a sample
        // counts once however many shapes hold it.
        return {Circle({0, -0.2f}, 0.42f), {{-0.36f, -0.02f}, {0, 0.72f}, {0.36f, -0.02f}}};
    case PowerType::magnet:
        return {Bar({-0.4f, 0.6f}, {-0.4f, -0.1f}, 0.15f),
                Bar({0.4f, 0.6f}, {0.4f, -0.1f}, 0.15f),
                {{-0.55f, -0.1f},
                 {-0.25f, -0.1f},
                 {-0.15f, -0.3f},
                 {0.15f, -0.3f},
                 {0.25f, -0.1f},
                 {0.55f, -0.1f},
                 {0.4f, -0.5f},
                 {0, -0.62f},
                 {-0.4f, -0.5f}}};
    case PowerType::none:
        break;
    }
    // An empty list tells PaintPortrait to leave out the emblem.
    return {};
}

// Supersampled coverage of `inside` per pixel, 4 x 4 samples.
template <class Inside> float Coverage(int x, int y, int size, Inside&& inside) {
    int hits = 0;
    const float half = static_cast<float>(size) * 0.5f;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            // Centre of the sample in shape space. For size 4, pixel (0, 0) and the first sample
            // this is (-0.9375, 0.9375): the top left, with y turned round.
            Vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4 - half) / half,
                   (half - static_cast<float>(y) - (static_cast<float>(sy) + 0.5f) / 4) / half};
            hits += inside(p) ? 1 : 0;
        }
    return static_cast<float>(hits) / 16.0f;
}

// Blends a colour over the pixel, with alpha kept separate from the colour channels. Full alpha at
// coverage 0.5 on an empty pixel gives alpha 128 and the unchanged colour, so soft edges do not
// darken. The position is not checked; Paint clamps it beforehand.
void Put(std::vector<uint8_t>& pixels, int size, int x, int y, Color c, float coverage) {
    uint8_t* px = &pixels[(static_cast<size_t>(y) * size + x) * 4];
    const float a = c.a * coverage;
    const float under = static_cast<float>(px[3]) / 255.0f;
    const float out = a + under * (1 - a);
    auto mix = [&](uint8_t dst, float src) {
        // Nothing is visible here, and dividing by out would be a division by zero.
        if (out <= 0) return uint8_t{0};
        const float v = (src * a + static_cast<float>(dst) / 255.0f * under * (1 - a)) / out;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    px[0] = mix(px[0], c.r);
    px[1] = mix(px[1], c.g);
    px[2] = mix(px[2], c.b);
    px[3] = static_cast<uint8_t>(std::lround(out * 255));
}

// The part of [-1, 1]² a paint touches.
struct Box {
    // The defaults span the whole picture, which suits shapes given as a bare test without known
    // bounds.
    Vec2 min{-1, -1};
    Vec2 max{1, 1};
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Polygons with their boxes, so that a sample far from a shape skips its edges.
struct Shapes {
    explicit Shapes(std::vector<Polygon> list) : polygons(std::move(list)) {
        // Starts inside out so that the first box replaces both corners. With no polygons it stays
        // that way, and Paint gets an empty pixel range.
        all = {{1, 1}, {-1, -1}};
        for (const Polygon& polygon : polygons) {
            Box box{{1, 1}, {-1, -1}};
            for (Vec2 v : polygon) {
                box.min = {std::min(box.min.x, v.x), std::min(box.min.y, v.y)};
                box.max = {std::max(box.max.x, v.x), std::max(box.max.y, v.y)};
            }
            boxes.push_back(box);
            all.min = {std::min(all.min.x, box.min.x), std::min(all.min.y, box.min.y)};
            all.max = {std::max(all.max.x, box.max.x), std::max(all.max.y, box.max.y)};
        }
    }
    bool operator()(Vec2 p) const {
        // Stops at the first shape that holds the point, so the list acts as one joined shape.
        for (size_t i = 0; i < polygons.size(); ++i)
            if (boxes[i].Contains(p) && InsidePolygon(p, polygons[i])) return true;
        return false;
    }
    // boxes[i] belongs to polygons[i]; both are filled in the constructor and must stay the same
    // length and order.
    std::vector<Polygon> polygons;
    std::vector<Box> boxes;
    Box all;
};

// Blends c into the pixels that `inside` covers. The box only limits the search, so it must
// enclose the shape; parts beyond it would be cut off.
template <class Inside>
void Paint(std::vector<uint8_t>& pixels, int size, Color c, Inside&& inside, Box box = {}) {
    const float half = static_cast<float>(size) * 0.5f;
    auto pixel = [&](float v) { return static_cast<int>(std::floor(v * half + half)); };
    const int x0 = std::max(0, pixel(box.min.x)), x1 = std::min(size - 1, pixel(box.max.x));
    // Rows count from the top, so the box's upper edge gives the first row. At size 64 a max.y of
    // 0.5 maps to 48 and then to row 15; a max.y of 1 would give -1 and is clamped to 0.
    const int y0 = std::max(0, size - 1 - pixel(box.max.y)),
              y1 = std::min(size - 1, size - 1 - pixel(box.min.y));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (float cover = Coverage(x, y, size, inside); cover > 0) Put(pixels, size, x, y, c, cover);
}

void PaintShapes(std::vector<uint8_t>& pixels, int size, Color color, const Shapes& shapes) {
    Paint(pixels, size, color, shapes, shapes.all);
}

std::vector<uint8_t> PaintShapes(int size, Color color, std::vector<Polygon> polygons) {
    // All zero means fully transparent, so whatever the shapes leave uncovered stays see-through.
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    PaintShapes(pixels, size, color, Shapes(std::move(polygons)));
    return pixels;
}

Color Grey(Color c) {
    // Weighted brightness, then darkened to 70 %. The fire colour comes to about 0.48 and ends as
    // a grey of about 0.33.
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l * 0.7f, l * 0.7f, l * 0.7f, 1};
}

void AddOnce(platform::ui::SpriteAtlas& atlas, const std::string& name, int size,
             const std::function<std::vector<uint8_t>()>& paint) {
    // `paint` runs only when the name is missing, so adding the art again costs lookups but no
    // drawing.
    if (atlas.IndexOf(name) < 0) atlas.Add(name, size, size, paint());
}

} // namespace

// The key under which AddHeroArt stores a portrait. Users of the sprite should build the name here
// so that both sides agree.
std::string PortraitSpriteName(PowerType type, bool locked) {
    return "Heroes/" + std::string(ToString(type)) + (locked ? "-locked" : "");
}

Color PowerColor(PowerType type) {
    switch (type) {
    case PowerType::earth:
        return {0.55f, 0.4f, 0.22f, 1};
    case PowerType::wind:
        return {0.45f, 0.75f, 0.7f, 1};
    case PowerType::fire:
        return {0.9f, 0.33f, 0.12f, 1};
    case PowerType::ice:
        return {0.45f, 0.7f, 0.95f, 1};
    case PowerType::lightning:
        return {0.95f, 0.78f, 0.15f, 1};
    case PowerType::water:
        return {0.15f, 0.42f, 0.85f, 1};
    case PowerType::magnet:
        return {0.72f, 0.2f, 0.3f, 1};
    case PowerType::none:
        break;
    }
    return {0.5f, 0.5f, 0.5f, 1};
}

std::vector<uint8_t> PaintPortrait(PowerType type, bool locked, int size) {
    const Color base = locked ? Grey(PowerColor(type)) : PowerColor(type);
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    // The darker disc goes first and the smaller one over it, which leaves a rim 0.1 wide, about 3
    // pixels at size 64. Outside the larger disc the picture stays transparent.
    Paint(pixels, size, {base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, 1},
          [](Vec2 p) { return p.x * p.x + p.y * p.y <= 0.96f * 0.96f; });
    Paint(pixels, size, base, [](Vec2 p) { return p.x * p.x + p.y * p.y <= 0.86f * 0.86f; });
    const Color ink = locked ? Color{0.8f, 0.8f, 0.8f, 1} : Color{1, 1, 1, 1};
    if (std::vector<Polygon> emblem = Emblem(type); !emblem.empty())
        PaintShapes(pixels, size, ink, Shapes(std::move(emblem)));
    return pixels;
}

void AddHeroArt(platform::ui::SpriteAtlas& atlas) {
    // The index into kPowerTypeNames is used as the enum value, so the table and PowerType must
    // keep the same order. Entry 0 gets no portrait.
    for (size_t i = 1; i < kPowerTypeNames.size(); ++i) {
        const auto type = static_cast<PowerType>(i);
        for (bool locked : {false, true})
            AddOnce(atlas, PortraitSpriteName(type, locked), kPortraitSize,
                    [&] { return PaintPortrait(type, locked, kPortraitSize); });
    }
    AddOnce(atlas, "gem", kInlineIconSize, [] {
        return PaintShapes(kInlineIconSize, {0.35f, 0.85f, 0.95f, 1},
                           {{{-0.8f, 0.3f}, {-0.45f, 0.7f}, {0.45f, 0.7f}, {0.8f, 0.3f}, {0, -0.8f}}});
    });
    AddOnce(atlas, "attack", kInlineIconSize, [] {
        return PaintShapes(kInlineIconSize, {0.9f, 0.9f, 0.92f, 1},
                           {Bar({-0.6f, -0.6f}, {0.7f, 0.7f}, 0.1f),
                            Bar({-0.6f, -0.2f}, {-0.2f, -0.6f}, 0.1f),
                            Bar({-0.85f, -0.85f}, {-0.55f, -0.55f}, 0.13f)});
    });
    AddOnce(atlas, "defense", kInlineIconSize, [] {
        return PaintShapes(kInlineIconSize, {0.4f, 0.6f, 0.95f, 1},
                           {{{-0.7f, 0.7f},
                             {0.7f, 0.7f},
                             {0.65f, 0},
                             {0.35f, -0.5f},
                             {0, -0.85f},
                             {-0.35f, -0.5f},
                             {-0.65f, 0}}});
    });
}

void AddHeroArt() {
    // Without a running engine there is no atlas to fill, and the call does nothing.
    if (platform::Engine* engine = platform::Engine::TryGet())
        AddHeroArt(engine->Service<platform::ui::UiService>().Sprites());
}

} // namespace Powers
