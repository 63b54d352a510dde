/*
 * Paints small icons from signed distance shapes and hands them to the UI atlas on demand. Each
 * picture is a function returning coloured layers, found by name in kArt; Paint samples the layers
 * at each pixel and returns RGBA bytes. CurrencyArtFor turns a sprite name into a picture and a
 * size, and the painter set by InstallCurrencyArt uses it for names an atlas lacks. AddCurrencyArt
 * only asks the atlas for the names, so it relies on that painter being installed first.
 */
#include "meta/home/CurrencyArt.h"

#include "platform/core/Math.h"
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>

namespace Home {

namespace {

using platform::Vec2;

struct Rgb {
    float r, g, b;
};

// Signed distances in a [-1, 1] square, y up; negative inside.
using Shape = std::function<float(Vec2)>;

// Distance from p to the nearest point of the segment. t is p's projection along ab, clamped to
// the ends: with a (0,0), b (2,0) and p (3,1), t is 1.5, cut to 1, and the distance is about 1.41.
// The ends must differ, because the squared length is the divisor.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(Vec2::Dot(p - a, ab) / ab.SqrLength(), 0.0f, 1.0f);
    return (p - (a + ab * t)).Length();
}

// The size is the distance to the nearest edge and the sign comes from an even-odd test, so the
// corners may run in either direction. j trails i, starting at the last corner, which closes the
// outline without repeating the first one.
Shape Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, v[j], v[i]));
            // Each edge crossed by a ray going right from p flips the flag. Testing both ends with
            // the same strict comparison counts a shared corner once and skips level edges, so the
            // division never meets a zero height.
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Disc(Vec2 c, float r) {
    return [c, r](Vec2 p) { return (p - c).Length() - r; };
}

// The ends are round and reach halfWidth past a and b.
Shape Bar(Vec2 a, Vec2 b, float halfWidth) {
    return [a, b, halfWidth](Vec2 p) { return SegmentDistance(p, a, b) - halfWidth; };
}

Shape Box(Vec2 lo, Vec2 hi) {
    return Polygon({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}});
}

// Subtracting from the distance moves the zero line outwards by that amount and rounds the outer
// corners. The pictures use it for borders, which must come before the shape they surround in the
// layer list.
Shape Grow(Shape s, float by) {
    return [s = std::move(s), by](Vec2 p) { return s(p) - by; };
}

// The smallest distance wins. Outside the parts this is the exact distance, so Grow gives an even
// border around the whole group.
Shape Union(std::initializer_list<Shape> parts) {
    return [v = std::vector<Shape>(parts)](Vec2 p) {
        float d = 1e9f;
        for (const Shape& s : v)
            d = std::min(d, s(p));
        return d;
    };
}

// Ten corners, 36 degrees apart from the top, alternate between the outer and inner radius to give
// five points.
Shape Star(float outer, float inner, Vec2 c = {}) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float r = i % 2 ? inner : outer;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon(std::move(v));
}

// Layers painted in order, each anti-aliased over the ones below.
struct Layer {
    Shape shape;
    Rgb color;
};

// Blends the layers bottom to top into a transparent picture. The size must be positive;
// PaintCurrencyArt raises smaller values to 1.
std::vector<uint8_t> Paint(const std::vector<Layer>& layers, int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Maps the pixel's centre into the [-1, 1] square and turns y up. At size 64, pixel
            // (0, 0) becomes (-0.984, 0.984), so the first row is the top of the picture.
            const Vec2 p{(static_cast<float>(x) + 0.5f - half) / half,
                         (half - static_cast<float>(y) - 0.5f) / half};
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : layers) {
                // Multiplying by half turns the distance into pixels, so an edge fades over one
                // pixel at any size: 0.5 on the line itself, 1 from half a pixel inside and 0 from
                // half a pixel outside.
                const float cover = std::clamp(0.5f - layer.shape(p) * half, 0.0f, 1.0f);
                if (cover <= 0) continue;
                // The running colour is already multiplied by its alpha. A full red at cover 0.5
                // on an empty pixel gives r 0.5 and a 0.5, and the division by alpha below brings
                // red back to 1.
                r = layer.color.r * cover + r * (1 - cover);
                g = layer.color.g * cover + g * (1 - cover);
                b = layer.color.b * cover + b * (1 - cover);
                a = cover + a * (1 - cover);
            }
            uint8_t* px = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            // Colours are kept whole where coverage is partial: the edge fades by alpha only.
            const float un = a > 0 ? 1 / a : 0;
            px[0] = static_cast<uint8_t>(std::lround(std::clamp(r * un, 0.0f, 1.0f) * 255));
            px[1] = static_cast<uint8_t>(std::lround(std::clamp(g * un, 0.0f, 1.0f) * 255));
            px[2] = static_cast<uint8_t>(std::lround(std::clamp(b * un, 0.0f, 1.0f) * 255));
            px[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return pixels;
}

constexpr Rgb kOutline{0.16f, 0.12f, 0.1f};

std::vector<Layer> Coin() {
    return {{Disc({}, 0.92f), {0.55f, 0.33f, 0.05f}},
            {Disc({}, 0.8f), {0.98f, 0.76f, 0.18f}},
            {Disc({}, 0.56f), {0.88f, 0.6f, 0.1f}},
            {Disc({}, 0.46f), {1.0f, 0.85f, 0.32f}},
            {Bar({-0.12f, 0.3f}, {0.12f, 0.3f}, 0.05f), {1, 0.97f, 0.8f}}};
}

// The pale top facet reuses the outline's four upper corners, so a change to the outline must be
// made there too.
std::vector<Layer> Gem() {
    const std::vector<Vec2> outline = {
        {-0.85f, 0.3f}, {-0.48f, 0.75f}, {0.48f, 0.75f}, {0.85f, 0.3f}, {0, -0.9f}};
    return {{Grow(Polygon(outline), 0.06f), {0.05f, 0.25f, 0.45f}},
            {Polygon(outline), {0.2f, 0.75f, 0.95f}},
            {Polygon({{-0.85f, 0.3f}, {-0.48f, 0.75f}, {0.48f, 0.75f}, {0.85f, 0.3f}}), {0.6f, 0.92f, 1.0f}},
            {Polygon({{-0.3f, 0.3f}, {0.3f, 0.3f}, {0, -0.82f}}), {0.35f, 0.85f, 1.0f}}};
}

// The star sits 0.04 low because its top point reaches further from the centre than its lower
// ones. With the border, it spans from about 0.94 down to -0.84.
std::vector<Layer> StarArt() {
    return {{Grow(Star(0.92f, 0.4f, {0, -0.04f}), 0.06f), {0.6f, 0.32f, 0.02f}},
            {Star(0.92f, 0.4f, {0, -0.04f}), {1.0f, 0.8f, 0.15f}},
            {Star(0.5f, 0.22f, {0, 0.0f}), {1.0f, 0.93f, 0.5f}}};
}

// The border grows from head and body together. The head ends at y 0.06 and the body starts at
// 0.05, so the 0.07 border also fills the gap between them.
std::vector<Layer> Unit() {
    const Shape body = Polygon(
        {{-0.7f, -0.9f}, {0.7f, -0.9f}, {0.55f, -0.15f}, {0.25f, 0.05f}, {-0.25f, 0.05f}, {-0.55f, -0.15f}});
    return {{Grow(Union({Disc({0, 0.42f}, 0.36f), body}), 0.07f), kOutline},
            {body, {0.25f, 0.45f, 0.9f}},
            {Disc({0, 0.42f}, 0.36f), {0.98f, 0.8f, 0.62f}},
            {Polygon({{-0.4f, 0.48f}, {0.4f, 0.48f}, {0.32f, 0.78f}, {0, 0.86f}, {-0.32f, 0.78f}}),
             {0.55f, 0.58f, 0.66f}}};
}

// The shaft is painted first so that the round shield hides its middle.
std::vector<Layer> Hoplit() {
    return {{Bar({-0.75f, -0.8f}, {0.75f, 0.85f}, 0.07f), {0.45f, 0.3f, 0.15f}},
            {Polygon({{0.75f, 0.85f}, {0.5f, 0.82f}, {0.72f, 0.6f}}), {0.8f, 0.8f, 0.85f}},
            {Disc({-0.05f, -0.05f}, 0.72f), {0.5f, 0.22f, 0.08f}},
            {Disc({-0.05f, -0.05f}, 0.6f), {0.85f, 0.5f, 0.2f}},
            {Disc({-0.05f, -0.05f}, 0.2f), {0.98f, 0.8f, 0.4f}}};
}

std::vector<Layer> Barracks() {
    const Shape tent = Polygon({{-0.9f, -0.8f}, {0.9f, -0.8f}, {0, 0.8f}});
    return {{Grow(tent, 0.07f), kOutline},
            {tent, {0.8f, 0.3f, 0.25f}},
            {Polygon({{-0.25f, -0.8f}, {0.25f, -0.8f}, {0, -0.15f}}), {0.3f, 0.12f, 0.1f}},
            {Bar({0, 0.8f}, {0, 0.98f}, 0.04f), kOutline}};
}

// The darker half repeats the shield's right-hand corners along the centre line, and has to follow
// them if the shield changes.
std::vector<Layer> Defense() {
    const Shape shield = Polygon({{-0.72f, 0.75f},
                                  {0.72f, 0.75f},
                                  {0.68f, 0},
                                  {0.38f, -0.55f},
                                  {0, -0.9f},
                                  {-0.38f, -0.55f},
                                  {-0.68f, 0}});
    return {{Grow(shield, 0.07f), kOutline},
            {shield, {0.35f, 0.55f, 0.9f}},
            {Polygon({{0, 0.75f}, {0.72f, 0.75f}, {0.68f, 0}, {0.38f, -0.55f}, {0, -0.9f}}),
             {0.22f, 0.4f, 0.75f}},
            {Bar({0, 0.55f}, {0, -0.6f}, 0.07f), {0.9f, 0.92f, 0.95f}}};
}

std::vector<Layer> Townhall() {
    const Shape keep = Union({Box({-0.75f, -0.85f}, {0.75f, 0.35f}), Box({-0.75f, 0.35f}, {-0.45f, 0.6f}),
                              Box({-0.15f, 0.35f}, {0.15f, 0.6f}), Box({0.45f, 0.35f}, {0.75f, 0.6f})});
    return {{Grow(keep, 0.06f), kOutline},
            {keep, {0.72f, 0.7f, 0.66f}},
            {Union({Box({-0.22f, -0.85f}, {0.22f, -0.3f}), Disc({0, -0.3f}, 0.22f)}), {0.35f, 0.22f, 0.12f}},
            {Polygon({{0.02f, 0.6f}, {0.02f, 0.98f}, {0.45f, 0.86f}}), {0.9f, 0.25f, 0.2f}}};
}

// A mine: the currency it digs, set on a heap of earth.
std::vector<Layer> Mine(std::vector<Layer> (*currency)()) {
    // The heap's disc is centred below the picture, so only its cap, up to y -0.45, shows.
    std::vector<Layer> layers = {{Grow(Disc({0, -1.35f}, 0.9f), 0.06f), kOutline},
                                 {Disc({0, -1.35f}, 0.9f), {0.55f, 0.38f, 0.22f}},
                                 {Disc({-0.45f, -0.45f}, 0.09f), {0.4f, 0.27f, 0.15f}},
                                 {Disc({0.5f, -0.55f}, 0.07f), {0.4f, 0.27f, 0.15f}}};
    for (Layer& layer : currency())
        layers.push_back({[s = layer.shape](Vec2 p) {
                              // Shrinks the currency to 0.62 and raises it by 0.3. Scaling the
                              // result back keeps distances in picture units, so edges still fade
                              // over one pixel. The coin's 0.92 rim then runs from about y -0.27
                              // to 0.87. The shape is captured by copy because the list it comes
                              // from ends with the loop.
                              return s((p - Vec2{0, 0.3f}) / 0.62f) * 0.62f;
                          },
                          layer.color});
    return layers;
}
std::vector<Layer> CoinMine() {
    return Mine(&Coin);
}
std::vector<Layer> GemMine() {
    return Mine(&Gem);
}

// Holding a function rather than finished layers lets the table be constexpr and builds a
// picture's shapes only when it is painted.
struct Art {
    std::string_view name;
    std::vector<Layer> (*layers)();
};

// The count must match the rows: a larger one would leave an entry with an empty name and a null
// function.
constexpr std::array<Art, 10> kArt = {{{"coin", &Coin},
                                       {"gem", &Gem},
                                       {"star", &StarArt},
                                       {"unit", &Unit},
                                       {"hoplit", &Hoplit},
                                       {"barracks", &Barracks},
                                       {"defense", &Defense},
                                       {"townhall", &Townhall},
                                       {"coin-mine", &CoinMine},
                                       {"gem-mine", &GemMine}}};
// Taken from kArt at compile time, so the two lists cannot drift apart.
constexpr std::array<std::string_view, kArt.size()> kNames = [] {
    std::array<std::string_view, kArt.size()> names{};
    for (size_t i = 0; i < kArt.size(); ++i)
        names[i] = kArt[i].name;
    return names;
}();
// The currencies, whose pictures also fly and sit in text.
constexpr std::array<std::string_view, 5> kCurrencies = {"coin", "gem", "star", "unit", "hoplit"};

constexpr int kIconSize = 96;
constexpr int kDooberSize = 64;
constexpr int kInlineSize = 48;

} // namespace

std::span<const std::string_view> CurrencyArtNames() {
    return kNames;
}

// A size of zero or less paints a single pixel.
std::vector<uint8_t> PaintCurrencyArt(std::string_view name, int size) {
    for (const Art& art : kArt)
        if (art.name == name) return Paint(art.layers(), std::max(size, 1));
    return {};
}

// "Icons/gem" gives gem at 96, "Doobers/gem" gives it at 64 and plain "gem" at 48, while
// "Doobers/townhall" gives nothing because a building is not a currency. The returned name is a
// view into spriteName and lasts only as long as the caller's text.
std::optional<CurrencyArtSprite> CurrencyArtFor(std::string_view spriteName) {
    auto drawn = [](std::string_view name, auto& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    constexpr std::string_view kIcons = "Icons/", kDoobers = "Doobers/";
    if (spriteName.starts_with(kIcons) && drawn(spriteName.substr(kIcons.size()), kNames))
        return CurrencyArtSprite{spriteName.substr(kIcons.size()), kIconSize};
    if (spriteName.starts_with(kDoobers) && drawn(spriteName.substr(kDoobers.size()), kCurrencies))
        return CurrencyArtSprite{spriteName.substr(kDoobers.size()), kDooberSize};
    // "star" is the white default icon that images tint; the currency's own is drawn above.
    if (spriteName != "star" && drawn(spriteName, kCurrencies))
        return CurrencyArtSprite{spriteName, kInlineSize};
    return std::nullopt;
}

// Asks for twenty names: ten icons, then a flying and an inline one for each of the five
// currencies. Plain "star" is among them, though CurrencyArtFor declines it.
void AddCurrencyArt(platform::ui::SpriteAtlas& atlas) {
    std::vector<std::string> names;
    for (std::string_view name : kNames)
        names.push_back("Icons/" + std::string(name));
    for (std::string_view name : kCurrencies) {
        names.push_back("Doobers/" + std::string(name));
        names.emplace_back(name);
    }
    for (const std::string& name : names)
        atlas.IndexOf(name); // a missing one is drawn
}

// The painter returns false for names that are not its own, and also when the atlas answers Add
// with a negative index. The sprite is stored under the full name, prefix included.
void InstallCurrencyArt() {
    platform::ui::SpriteAtlas::SetMissingSpritePainter(
        "currency-art", [](platform::ui::SpriteAtlas& atlas, std::string_view name) {
            const std::optional<CurrencyArtSprite> art = CurrencyArtFor(name);
            if (!art) return false;
            return atlas.Add(name, art->size, art->size, PaintCurrencyArt(art->art, art->size)) >= 0;
        });
}

} // namespace Home
