#pragma once
// The content folder and the mapping from resource paths to its files.
//
// A resource path is a relative, '/'-separated name without extension ("Level/Sections/ph3");
// it names <root>/<folder>/<path>.json, where folder is "templates" or "data". Paths that are
// empty, absolute, hold "..", "." or empty parts, a '\' or a NUL are refused: content never
// reaches outside its root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::resources {

class ContentRoot {
public:
    ContentRoot() : m_Path(DefaultPath()) {}

    // $ORDWYN_CONTENT_DIR when set and not empty, else ORDWYN_SOURCE_DIR "/content".
    static std::filesystem::path DefaultPath();
    // An empty path goes back to the default.
    void Set(const std::filesystem::path& root);
    const std::filesystem::path& Path() const { return m_Path; }

    // Why `path` is refused as a resource path, or nothing when it is fine.
    static std::optional<std::string> ProblemWith(std::string_view path);
    // The file a resource path names; no check of the path (see ProblemWith).
    std::filesystem::path FileFor(std::string_view folder, std::string_view path) const;
    // A file as messages show it: relative to the root's parent ("content/templates/UI/Shop.json").
    std::string Display(const std::filesystem::path& file) const;
    // The resource paths of every .json file under <folder>/<under>, sorted.
    std::vector<std::string> List(std::string_view folder, std::string_view under = {}) const;

private:
    std::filesystem::path m_Path;
};

} // namespace platform::resources
