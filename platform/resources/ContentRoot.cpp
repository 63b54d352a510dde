/*
 * Maps resource paths to .json files below one root folder, and back again when listing.
 * ProblemWith is the gate for paths that come from content: FileFor and List join whatever they
 * are given, so callers run the check first.
 */
#include "platform/resources/ContentRoot.h"

#include <algorithm>
#include <cstdlib>

namespace platform::resources {

std::filesystem::path ContentRoot::DefaultPath() {
    const char* env = std::getenv("ORDWYN_CONTENT_DIR");
    if (env && *env) return std::filesystem::absolute(env).lexically_normal();
    return std::filesystem::path(ORDWYN_SOURCE_DIR) / "content";
}

void ContentRoot::Set(const std::filesystem::path& root) {
    m_Path = root.empty() ? DefaultPath() : std::filesystem::absolute(root).lexically_normal();
    // "a/b/" would show as "b/" less its name; keep no trailing separator.
    if (!m_Path.has_filename() && m_Path.has_parent_path() && m_Path != m_Path.root_path())
        m_Path = m_Path.parent_path();
}

std::optional<std::string> ContentRoot::ProblemWith(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.front() == '/') return "absolute paths are not allowed";
    if (path.find('\\') != std::string_view::npos) return "'\\' is not a path separator here; use '/'";
    if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // equal to the size, and finds an empty part.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == "..") return "'..' would leave the content folder";
        if (part.empty() || part == ".") return "the path has an empty or '.' part";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::nullopt;
}

std::filesystem::path ContentRoot::FileFor(std::string_view folder, std::string_view path) const {
    std::filesystem::path file = m_Path / folder / path;
    // Appended, not set with replace_extension, which would turn "v1.2" into "v1.json" instead of
    // "v1.2.json".
    file += ".json";
    return file;
}

std::string ContentRoot::Display(const std::filesystem::path& file) const {
    std::filesystem::path base = m_Path.has_parent_path() ? m_Path.parent_path() : m_Path;
    // With the root /game/content, the file /game/content/data/A.json shows as
    // content/data/A.json. When no relative form exists the result is empty and the full path is
    // shown.
    std::filesystem::path relative = file.lexically_relative(base);
    return (relative.empty() ? file : relative).generic_string();
}

std::vector<std::string> ContentRoot::List(std::string_view folder, std::string_view under) const {
    std::vector<std::string> out;
    std::filesystem::path base = m_Path / folder;
    std::filesystem::path start = under.empty() ? base : base / under;
    std::error_code ec;
    // A missing folder gives an empty list, not an error. An error during the walk ends it and
    // keeps what was found so far.
    if (!std::filesystem::is_directory(start, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(start, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Taken relative to base, not start, so a result keeps the `under` part and can be passed
        // straight to FileFor.
        std::filesystem::path relative = it->path().lexically_relative(base);
        relative.replace_extension();
        out.push_back(relative.generic_string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::ranges::sort(out);
    return out;
}

} // namespace platform::resources
