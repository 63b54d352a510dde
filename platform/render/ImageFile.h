#pragma once
// Image files (PNG, and whatever else stb_image reads) decoded into RGBA8 pixels, top row first:
// the form ITextureFactory takes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The decoded image, or none with `error` saying why (a missing file, a broken image).
std::optional<Image> ReadImageFile(const std::filesystem::path& file, std::string& error);

} // namespace platform::render
