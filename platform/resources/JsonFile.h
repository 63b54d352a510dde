#pragma once
// Reading a content file as JSON, with errors that say where the text goes wrong.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::resources {

// A parsed content file and its name as messages show it.
struct ContentDocument {
    nlohmann::json json;
    std::string display;
};

// The largest content file that is read.
inline constexpr std::size_t kContentReadLimit = std::size_t{32} << 20;

// The parsed file, or nothing after a logged error naming `display`: a missing or unreadable
// file (only a regular file of at most kContentReadLimit bytes is read), or malformed JSON with
// its line and column.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& display);

} // namespace platform::resources
