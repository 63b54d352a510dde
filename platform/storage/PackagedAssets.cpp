/*
 * Maps asset paths onto files under one root folder and reads them. ReadBytes and CopyTo go
 * through ReadText, and ReadText and Exists go through Resolve, so the check in ProblemWithPath
 * comes before every file access here. The root is looked up anew on each call, under a mutex, so
 * a SetRoot holds from the next lookup on.
 */
#include "platform/storage/PackagedAssets.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <cstdlib>
#include <mutex>

namespace platform::storage {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path override; // empty: the default
};

// Built on first use, which C++ makes thread-safe, so other static objects can ask for the root
// while they are being set up.
State& GetState() {
    static State state;
    return state;
}

// For log lines: a NUL would cut the line short.
std::string Shown(std::string_view path) {
    std::string shown(path);
    for (char& c : shown)
        if (c == '\0') c = '?';
    return shown;
}

} // namespace

std::filesystem::path PackagedAssets::DefaultRoot() {
    const char* env = std::getenv("ORDWYN_CONTENT_DIR");
    if (env != nullptr && *env != '\0') return std::filesystem::path(env);
    return std::filesystem::path(ORDWYN_SOURCE_DIR "/content");
}

void PackagedAssets::SetRoot(const std::filesystem::path& root) {
    std::error_code error;
    // An empty root stays empty, which Root takes to mean the default. Making the path absolute
    // now keeps the root in place if the working directory changes later.
    auto absolute = root.empty() ? root : std::filesystem::absolute(root, error);
    if (error) absolute = root;
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    state.override = absolute.lexically_normal();
}

std::filesystem::path PackagedAssets::Root() {
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.override.empty() ? DefaultRoot() : state.override;
}

std::optional<std::string_view> PackagedAssets::ProblemWithPath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path holds a NUL";
    if (path.find("://") != std::string_view::npos || path.starts_with("jar:"))
        return "URLs are not asset paths; give a path relative to the package root";
    if (path.front() == '/') return "the path is absolute";
    if (path.find('\\') != std::string_view::npos) return "the path holds a '\\' (use '/')";
    // Walks the components between slashes. Only a whole ".." is refused: "a/../b" stops at start
    // 2, while "a/..b" passes.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return "the path has a \"..\" component";
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> PackagedAssets::Resolve(std::string_view path) {
    if (auto problem = ProblemWithPath(path)) {
        log::Errorf("Refused the asset path '{}': {}", Shown(path), *problem);
        return std::nullopt;
    }
    // Joining would drop the root if the right side were absolute, so this depends on the
    // leading-slash check.
    return Root() / std::filesystem::path(path);
}

bool PackagedAssets::Exists(std::string_view path) {
    auto file = Resolve(path);
    std::error_code error;
    // The overload with an error code does not throw: a missing file is plain false, with no log
    // line.
    return file && std::filesystem::is_regular_file(*file, error);
}

std::optional<std::string> PackagedAssets::ReadText(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::error_code error;
    auto bytes = ReadFile(*file, error);
    if (!bytes) {
        // The path needs no Shown from here on, because Resolve has already refused a NUL.
        if (error == std::errc::no_such_file_or_directory)
            log::Errorf("The packaged asset '{}' is missing (looked for '{}')", path, file->string());
        else
            log::Errorf("Cannot read the packaged asset '{}' ('{}'): {}", path, file->string(),
                        error.message());
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> PackagedAssets::ReadBytes(std::string_view path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool PackagedAssets::CopyTo(std::string_view path, const std::filesystem::path& destination) {
    auto bytes = ReadText(path);
    // A failed read ends here, before the destination is touched.
    return bytes && WriteFileAtomically(destination, *bytes);
}

} // namespace platform::storage
