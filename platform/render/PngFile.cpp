/*
 * Turns RGBA8 pixels into PNG bytes in memory, then optionally saves them. The whole image is
 * encoded before the disk is touched, so an encoding failure leaves any existing file alone.
 */
#include "platform/render/PngFile.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <stb/stb_image_write.h>

namespace platform::render {
namespace {
// The context is EncodePng's output string, passed through stb as an untyped pointer; appending
// keeps whatever was written before.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
} // namespace

std::optional<std::string> EncodePng(std::span<const uint8_t> rgba, int width, int height) {
    // The sign checks come first because a negative size cast to size_t would become huge.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return std::nullopt;
    std::string out;
    // The last argument is the row stride in bytes: rows are tightly packed, so 4 bytes for each
    // pixel across.
    if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4))
        return std::nullopt;
    return out;
}

bool WritePng(const std::filesystem::path& path, std::span<const uint8_t> rgba, int width, int height) {
    auto png = EncodePng(rgba, width, height);
    if (!png) {
        log::Errorf("PNG '{}': cannot encode {}x{} pixels from {} bytes", path.string(), width, height,
                    rgba.size());
        return false;
    }
    return storage::WriteFileAtomically(path, *png);
}

} // namespace platform::render
