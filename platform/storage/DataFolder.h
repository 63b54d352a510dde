#pragma once
// The application's persistent data folder: saves, slot files, recorders' output.
//
// By default $XDG_DATA_HOME/ordwyn when XDG_DATA_HOME is an absolute path (the XDG base
// directory rules ignore a relative one), else $HOME/.local/share/ordwyn. SetPath overrides it
// (the app's --data-dir; tests use a temp folder). The folder is created on first use.
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::storage {

class DataFolder {
public:
    DataFolder() = delete;

    // The default from the environment, as it is now. Nothing is created.
    static std::filesystem::path DefaultPath();
    // Uses `path` (made absolute) from now on; an empty path goes back to the default.
    static void SetPath(const std::filesystem::path& path);
    // The folder, created with its parents if needed; an error naming it is logged (once per
    // path) when it cannot be, and the path is returned all the same.
    static std::filesystem::path Path();
    // The file `name` in the folder. Since names may come from data (slot keys), a name that
    // could reach outside the folder is refused with a logged error: empty, ".", "..", with a
    // '/' or '\' or NUL, or longer than a file name may be.
    static std::optional<std::filesystem::path> FilePath(std::string_view name);
    // Why `name` is refused as a file name in the folder, or nothing when it is fine.
    static std::optional<std::string_view> ProblemWithName(std::string_view name);
};

} // namespace platform::storage
