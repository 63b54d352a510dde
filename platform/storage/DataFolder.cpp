/*
 * Works out where the application's data lives, creates that folder when asked for it and checks
 * file names before joining them to it. SetPath stores an override, Path picks it or the
 * environment's default and makes the folder, and FilePath builds on Path after ProblemWithName
 * finds nothing wrong. The override and the memory of past successes and failures sit in one
 * shared State, which SetPath and Path use under its mutex.
 */
#include "platform/storage/DataFolder.h"

#include "platform/log/Log.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace platform::storage {
namespace {

constexpr std::string_view kAppFolder = "ordwyn";

struct State {
    std::mutex mutex;
    std::filesystem::path override; // empty: the default
    std::filesystem::path created;  // the last path known to exist as a folder
    std::filesystem::path reported; // the last path whose creation failure was logged
};

// A function-local static is built on first use, so this works even when called while other static
// objects are being initialised.
State& GetState() {
    static State state;
    return state;
}

// Unset, empty and relative values all come back as an empty path, so callers need a single test
// before trying the next source.
std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
    // The user database is asked when HOME gives no absolute path, as can happen for a process
    // started with a bare environment.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

} // namespace

std::filesystem::path DataFolder::DefaultPath() {
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppFolder;
    if (auto home = HomeFolder(); !home.empty()) return home / ".local" / "share" / kAppFolder;
    auto fallback = std::filesystem::temp_directory_path() / kAppFolder;
    log::Warningf("Neither XDG_DATA_HOME nor HOME gives a data folder; using '{}'", fallback.string());
    return fallback;
}

void DataFolder::SetPath(const std::filesystem::path& path) {
    std::error_code error;
    // An empty path must stay empty, since that is how Path recognises that the default applies.
    // If the current folder cannot be resolved, the path is kept as given.
    auto absolute = path.empty() ? path : std::filesystem::absolute(path, error);
    if (error) absolute = path;
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    state.override = absolute.lexically_normal();
}

std::filesystem::path DataFolder::Path() {
    auto& state = GetState();
    std::lock_guard lock(state.mutex);
    // The default is worked out at each call, so a change in the environment takes effect;
    // comparing with created avoids creating the same folder again.
    auto path = state.override.empty() ? DefaultPath() : state.override;
    if (path == state.created) return path;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // is_directory confirms the result. Success clears reported, so if this path fails again after
    // another was used, it is logged anew; a repeated failure of the same path stays quiet.
    if (!error && std::filesystem::is_directory(path, error)) {
        state.created = path;
        state.reported.clear();
    } else if (path != state.reported) {
        state.reported = path;
        log::Errorf("Cannot create the data folder '{}': {}", path.string(),
                    error ? error.message() : std::string("a file of that name is in the way"));
    }
    return path;
}

// The reasons are string literals, so the returned views stay valid. The dot names are refused
// only as whole names: "..a" passes, because without a separator it cannot leave the folder.
std::optional<std::string_view> DataFolder::ProblemWithName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..") return "the name is a folder reference";
    if (name.find('/') != std::string_view::npos) return "the name holds a '/'";
    if (name.find('\\') != std::string_view::npos) return "the name holds a '\\'";
    if (name.find('\0') != std::string_view::npos) return "the name holds a NUL";
    if (name.size() > NAME_MAX) return "the name is longer than a file name may be";
    return std::nullopt;
}

std::optional<std::filesystem::path> DataFolder::FilePath(std::string_view name) {
    if (auto problem = ProblemWithName(name)) {
        // The copy for the log shows a NUL as '?', so that it cannot cut the message short.
        std::string shown(name);
        for (char& c : shown)
            if (c == '\0') c = '?';
        log::Errorf("Refused the data file name '{}': {}", shown, *problem);
        return std::nullopt;
    }
    return Path() / name;
}

} // namespace platform::storage
