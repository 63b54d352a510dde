#pragma once
// PNG encoding of RGBA8 images (stb), and saving them atomically.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform::render {

// The PNG bytes of width x height RGBA8 pixels, top row first; nothing when the sizes are wrong.
std::optional<std::string> EncodePng(std::span<const uint8_t> rgba, int width, int height);
// Encodes and writes atomically; false with a logged error naming the path on failure.
bool WritePng(const std::filesystem::path& path, std::span<const uint8_t> rgba, int width, int height);

} // namespace platform::render
