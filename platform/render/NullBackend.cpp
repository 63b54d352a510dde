/*
 * Stands in for a GPU by checking texture requests as strictly as pixel data needs, remembering
 * only each texture's width and height, and counting draws. Textures and render targets share one
 * map and one id sequence, so either kind can be updated or destroyed by id. Bad requests are
 * logged and leave the map as it was.
 */
#include "platform/render/NullBackend.h"

#include "platform/log/Log.h"

namespace platform::render {

bool CheckTexturePixels(std::string_view what, int width, int height, size_t bytes) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log::Errorf("{}: texture size {}x{} is not between 1 and 16384", what, width, height);
        return false;
    }
    // Four bytes per pixel: 2x3 needs 24. The limit above keeps the largest product at 2^30 bytes.
    size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (bytes != expected) {
        log::Errorf("{}: {}x{} RGBA needs {} bytes, got {}", what, width, height, expected, bytes);
        return false;
    }
    return true;
}

void NullBackend::BeginFrame(int, int) {
    // The frame total must survive the reset; the other counts start again from zero, so they
    // cover one frame.
    int frames = m_Counts.frames + 1;
    m_Counts = {};
    m_Counts.frames = frames;
}

void NullBackend::DrawMesh(const std::shared_ptr<Mesh>&, const Material&, uint32_t, uint32_t count) {
    ++m_Counts.meshDraws;
    m_Counts.instances += static_cast<int>(count);
}

void NullBackend::Draw2D(std::span<const Vertex2D>, std::span<const Run2D> runs, std::span<const Rect>) {
    // Counts runs rather than quads, since each run stands for one draw with its own texture and
    // clip.
    m_Counts.draws2D += static_cast<int>(runs.size());
}

TextureId NullBackend::CreateTexture(int width, int height, std::span<const uint8_t> rgba) {
    // 0 means failure and is never handed out: ids start at 1 and only go up, so a destroyed id is
    // not reused.
    if (!CheckTexturePixels("CreateTexture", width, height, rgba.size())) return 0;
    TextureId id = m_Next++;
    m_Textures[id] = {width, height};
    return id;
}

void NullBackend::UpdateTexture(TextureId id, int width, int height, std::span<const uint8_t> rgba) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end()) {
        log::Errorf("UpdateTexture: no texture {}", id);
        return;
    }
    // An update may change the size; one that fails the check keeps the old size.
    if (CheckTexturePixels("UpdateTexture", width, height, rgba.size())) it->second = {width, height};
}

void NullBackend::UpdateTextureRegion(TextureId id, int x, int y, int width, int height,
                                      std::span<const uint8_t> rgba) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end()) {
        log::Errorf("UpdateTextureRegion: no texture {}", id);
        return;
    }
    if (!CheckTexturePixels("UpdateTextureRegion", width, height, rgba.size())) return;
    if (x < 0 || y < 0 || x + width > it->second.first || y + height > it->second.second)
        log::Errorf("UpdateTextureRegion: {}x{} at ({}, {}) is outside texture {}", width, height, x, y, id);
}

void NullBackend::DestroyTexture(TextureId id) {
    // Destroying id 0 is a silent no-op, so the result of a failed create can be passed here.
    if (m_Textures.erase(id) == 0 && id != 0) log::Errorf("DestroyTexture: no texture {}", id);
}

TextureId NullBackend::CreateRenderTarget(int width, int height) {
    // The byte count is derived from the size itself, so only the range check can fail. Clamping
    // at 0 stops a negative size from turning into a huge size_t.
    if (!CheckTexturePixels("CreateRenderTarget", width, height,
                            static_cast<size_t>(std::max(width, 0)) *
                                static_cast<size_t>(std::max(height, 0)) * 4))
        return 0;
    TextureId id = m_Next++;
    m_Textures[id] = {width, height};
    return id;
}

} // namespace platform::render
