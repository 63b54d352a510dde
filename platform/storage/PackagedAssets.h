#pragma once
// Assets packaged with the app, read by a path relative to the package root.
//
// The root is, in order: the folder given to SetRoot; $ORDWYN_CONTENT_DIR when set; the repo's
// content/ folder (ORDWYN_SOURCE_DIR "/content"). Paths are plain relative paths with '/'
// separators ("data/units.json"); absolute paths, ".." components, '\', NUL and URLs ("jar:",
// "file://") are refused with a logged error. Symbolic links inside the root are followed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {

class PackagedAssets {
public:
    PackagedAssets() = delete;

    // $ORDWYN_CONTENT_DIR when set and not empty, else ORDWYN_SOURCE_DIR "/content".
    static std::filesystem::path DefaultRoot();
    // Uses `root` (made absolute) from now on; an empty path goes back to the default.
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();

    // Why `path` is refused, or nothing when it is a fine relative path.
    static std::optional<std::string_view> ProblemWithPath(std::string_view path);
    // The file the asset path names under the root, or nothing (logged) when it is refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);

    // True when the asset is a file (a refused path logs an error and is false).
    static bool Exists(std::string_view path);
    // The asset's contents; a missing or unreadable asset logs an error naming it.
    static std::optional<std::string> ReadText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
    // Copies the asset to `destination` atomically (a working copy in the data folder).
    static bool CopyTo(std::string_view path, const std::filesystem::path& destination);
};

} // namespace platform::storage
