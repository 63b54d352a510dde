/*
 * Reads a whole file into memory, has stb_image decode it and copies the pixels into an Image.
 * Each failure fills `error` and returns no image; on success `error` is left as it was.
 */
#include "platform/render/ImageFile.h"

#include <stb/stb_image.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace platform::render {

std::optional<Image> ReadImageFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        error = "is empty";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file stores, so `channels` is not needed
    // afterwards. The deleter frees the pixels on every way out.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "is no image";
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    // Widened before multiplying, so the byte count is not computed in int.
    image.rgba.assign(pixels.get(),
                      pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return image;
}

} // namespace platform::render
