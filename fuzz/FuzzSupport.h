#pragma once
// Shared by the fuzz targets: quiet logs, a scratch folder of the process's own, and the check
// that stops a run on a broken property (libFuzzer keeps the input that did it).
#include "platform/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// Log lines are the loaders' normal answer to bad input: not shown, not a finding.
inline void Quiet() {
    static const bool done = [] {
        platform::log::SetConsoleEnabled(false);
        return true;
    }();
    static_cast<void>(done);
}

// A folder for this process, made once and removed at exit: in memory (/dev/shm) when there is
// one, where the loaders' fsyncs cost nothing, else under the temp folder.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path path = [] {
        std::error_code ignored;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ordwyn-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return path;
}

// Empties a folder (what the last input left).
inline void Clear(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

[[noreturn]] inline void Broken(std::string_view what) {
    std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds) Broken(what);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
