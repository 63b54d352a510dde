/*
 * Caches glyphs by code point and weight, and draws each into an atlas page only when its image is
 * first asked for. Glyph returns an index that Advance, Kerning and Raster take; it stays valid
 * until the next Open, which empties the tables. SDL_ttf is shared by all fonts through a use
 * count. Without a face the same calls still work, on estimated metrics and with empty bitmaps.
 */
#include "platform/ui/Font.h"

#include "platform/log/Log.h"
#include "platform/ui/Utf8.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <filesystem>

namespace platform::ui {
namespace {

// Side of an atlas page in pixels, and the divisor that turns pixel places into uvs.
constexpr int kPageSize = 1024;

// SDL_ttf is initialised once for every font alive.
int g_LibraryUsers = 0;

// Counts a user only on success, so each true result needs exactly one ReleaseLibrary.
bool AcquireLibrary() {
    if (g_LibraryUsers == 0 && TTF_Init() != 0) {
        log::Errorf("UI fonts: SDL_ttf failed to start: {}", TTF_GetError());
        return false;
    }
    ++g_LibraryUsers;
    return true;
}

void ReleaseLibrary() {
    if (--g_LibraryUsers == 0) TTF_Quit();
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Estimates used without a face: DejaVu Sans's proportions.
constexpr float kFallbackAdvance = 0.6f, kFallbackAscent = 0.76f, kFallbackDescent = -0.24f,
                kFallbackLine = 1.17f;

} // namespace

void Font::FaceCloser::operator()(_TTF_Font* f) const {
    TTF_CloseFont(f);
}

Font::Font() = default;

Font::~Font() {
    // Faces must be closed before the library, because the last release shuts SDL_ttf down.
    m_Bold.reset();
    m_Regular.reset();
    if (m_LibraryOpen) ReleaseLibrary();
}

bool Font::Open(const std::string& path, int rasterSize, const std::string& boldPath) {
    // Indices and bitmaps belong to the old faces and size, so they are dropped before anything
    // can fail.
    m_Glyphs.clear();
    m_Index.clear();
    m_Pages.Clear();
    m_Bold.reset();
    m_Regular.reset();
    m_Path = path;
    m_RasterSize = static_cast<float>(std::max(rasterSize, 4));
    // Set first so that the early returns below leave usable metrics: raster size 48 gives ascent
    // 36.48, descent -11.52 and line height 56.16.
    m_Ascent = kFallbackAscent * m_RasterSize;
    m_Descent = kFallbackDescent * m_RasterSize;
    m_LineHeight = kFallbackLine * m_RasterSize;

    // Kept across repeated calls, so a font holds at most one library use.
    if (!m_LibraryOpen) m_LibraryOpen = AcquireLibrary();
    if (!m_LibraryOpen) return false;
    if (!std::filesystem::exists(path)) {
        log::Warningf("UI font '{}' not found: text is measured with a fixed advance and not drawn", path);
        return false;
    }
    m_Regular.reset(TTF_OpenFont(path.c_str(), static_cast<int>(m_RasterSize)));
    if (!m_Regular) {
        log::Warningf(
            "UI font '{}' could not be opened ({}): text is measured with a fixed advance and not drawn",
            path, TTF_GetError());
        return false;
    }
    if (!boldPath.empty() && std::filesystem::exists(boldPath))
        m_Bold.reset(TTF_OpenFont(boldPath.c_str(), static_cast<int>(m_RasterSize)));
    if (!m_Bold) {
        // A second face is opened on the regular file because the style applies to the whole face;
        // setting it on m_Regular would embolden normal text. If this fails too, FaceFor falls
        // back to the regular face.
        m_Bold.reset(TTF_OpenFont(path.c_str(), static_cast<int>(m_RasterSize)));
        if (m_Bold) TTF_SetFontStyle(m_Bold.get(), TTF_STYLE_BOLD);
    }
    for (_TTF_Font* face : {m_Regular.get(), m_Bold.get()})
        if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    m_Ascent = static_cast<float>(TTF_FontAscent(m_Regular.get()));
    m_Descent = static_cast<float>(TTF_FontDescent(m_Regular.get()));
    m_LineHeight = static_cast<float>(TTF_FontLineSkip(m_Regular.get()));
    return true;
}

int Font::Glyph(char32_t cp, bool bold) {
    // The code point fills the low 32 bits and bold sets bit 32: a bold 'A' (0x41) has key
    // 0x100000041.
    uint64_t key = static_cast<uint64_t>(cp) | (bold ? (uint64_t{1} << 32) : 0);
    if (auto it = m_Index.find(key); it != m_Index.end()) return it->second;

    Entry entry;
    entry.cp = cp;
    entry.bold = bold;
    if (_TTF_Font* face = FaceFor(bold)) {
        if (!TTF_GlyphIsProvided32(face, cp)) {
            char32_t substitute = TTF_GlyphIsProvided32(face, kReplacementChar) ? kReplacementChar : U'?';
            // The recursion ends because a missing substitute meets itself and gets -1, then falls
            // through to an entry of its own.
            int index = cp == substitute ? -1 : Glyph(substitute, bold);
            if (index >= 0) {
                // The missing character shares the substitute's index, so its next lookup is
                // direct.
                m_Index.emplace(key, index);
                return index;
            }
        }
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(face, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
            entry.advance = static_cast<float>(advance);
    } else {
        entry.advance = kFallbackAdvance * m_RasterSize;
        entry.rasterised = true; // nothing to draw
    }
    // Marked as done so Raster skips them; their page stays -1.
    if (cp == U' ' || cp == U'\t' || cp == U'\n') entry.rasterised = true;
    int index = static_cast<int>(m_Glyphs.size());
    m_Glyphs.push_back(entry);
    m_Index.emplace(key, index);
    return index;
}

float Font::Kerning(int left, int right) const {
    if (left < 0 || right < 0) return 0;
    const Entry& a = m_Glyphs[static_cast<size_t>(left)];
    const Entry& b = m_Glyphs[static_cast<size_t>(right)];
    _TTF_Font* face = FaceFor(a.bold);
    // Kerning pairs belong to one face, so regular next to bold gets none.
    if (!face || a.bold != b.bold) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, a.cp, b.cp));
}

// The reference points into m_Glyphs, so a later Glyph call that adds an entry can invalidate it.
const Font::Bitmap& Font::Raster(int glyph) {
    Entry& entry = m_Glyphs[static_cast<size_t>(glyph)];
    if (!entry.rasterised) {
        // Set before the attempt, so a glyph that fails is not retried and does not warn on each
        // use.
        entry.rasterised = true;
        Rasterise(entry);
    }
    return entry.bitmap;
}

bool Font::Rasterise(Entry& entry) {
    _TTF_Font* face = FaceFor(entry.bold);
    if (!face) return false;
    Surface rendered(TTF_RenderGlyph32_Blended(face, entry.cp, SDL_Color{255, 255, 255, 255}));
    if (!rendered) {
        log::Warningf("UI font '{}': glyph U+{} did not render: {}", m_Path, static_cast<uint32_t>(entry.cp),
                      TTF_GetError());
        return false;
    }
    Surface rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are stepped by pitch, which may be larger than width times 4.
    auto alphaAt = [&](int x, int y) { return pixels[static_cast<size_t>(y) * rgba->pitch + x * 4 + 3]; };

    // Crop to the inked pixels; SDL_ttf puts the surface's top at the ascent line and its left
    // at the pen, or at the glyph's left edge when that reaches behind the pen.
    int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return false; // blank glyph
    int minx = 0;
    int dummy = 0;
    TTF_GlyphMetrics32(face, entry.cp, &minx, &dummy, &dummy, &dummy, &dummy);
    // A glyph with minx -2 has its surface start 2 pixels behind the pen; with a positive minx it
    // starts at the pen.
    int originX = std::min(0, minx);

    // One transparent pixel of margin keeps filtered edges soft.
    int w = x1 - x0 + 3, h = y1 - y0 + 3;
    // The 3 is one for the inclusive range and two for the margins: ink from column 3 to 12 is 10
    // wide and gives an image of 12.
    m_Scratch.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            uint8_t* p = &m_Scratch[(static_cast<size_t>(y - y0 + 1) * w + (x - x0 + 1)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alphaAt(x, y);
        }
    int page = 0, px = 0, py = 0;
    // On failure the bitmap keeps page -1, so the glyph has its advance but no image.
    if (!Place(w, h, page, px, py)) return false;
    m_Pages[static_cast<size_t>(page)].Blit(px, py, w, h, m_Scratch);

    Bitmap& b = entry.bitmap;
    b.page = page;
    float size = kPageSize;
    b.uv = {static_cast<float>(px) / size, static_cast<float>(py) / size, static_cast<float>(w) / size,
            static_cast<float>(h) / size};
    // The 1 taken off here and below is the margin. With ascent 36 and ink starting at row 8, top
    // is 7 - 36 = -29, above the baseline.
    b.left = static_cast<float>(originX + x0 - 1);
    b.top = static_cast<float>(y0 - 1) - m_Ascent;
    b.width = static_cast<float>(w);
    b.height = static_cast<float>(h);
    return true;
}

bool Font::Place(int w, int h, int& page, int& x, int& y) {
    // Only the newest page is tried; space left in older ones is not used again.
    if (m_Pages.Last() && m_Pages.Last()->Allocate(w, h, x, y)) {
        page = static_cast<int>(m_Pages.Size()) - 1;
        return true;
    }
    auto fresh = std::make_unique<AtlasPage>(kPageSize);
    // Tested before the page is added, so a glyph too large for an empty page leaves no useless
    // page behind.
    if (!fresh->Allocate(w, h, x, y)) return false;
    m_Pages.Add(std::move(fresh));
    page = static_cast<int>(m_Pages.Size()) - 1;
    return true;
}

render::TextureId Font::PageTexture(int page) const {
    return m_Pages.Texture(page);
}

void Font::SetTextureFactory(render::ITextureFactory* factory) {
    m_Pages.SetTextureFactory(factory);
}

void Font::FlushTextures() {
    m_Pages.Flush();
}

} // namespace platform::ui
