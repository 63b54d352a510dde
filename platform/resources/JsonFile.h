#pragma once
// Reading a content file as JSON, with errors that say where the text goes wrong.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace platform::resources {

// A parsed content file and its name as messages show it.
struct ContentDocument {
    nlohmann::json json;
    std::string display;
};

// The parsed file, or nothing after a logged error naming `display`: a missing or unreadable
// file, or malformed JSON with its line and column.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& display);

} // namespace platform::resources
