#pragma once
// Command line of the ordwyn executable.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace app {

struct WindowSize {
    int width = 540;
    int height = 960;
    bool operator==(const WindowSize&) const = default;
};

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<std::string> dataDir;
    // Local override of the remote configuration (see DebugRemoteConfigSettings).
    std::optional<std::string> configFile;
    std::optional<uint32_t> seed;
    WindowSize window;
    std::optional<std::string> screenshot;
    // With self-play, the screenshot waits this many game seconds after the final battle starts.
    double shotAfter = 0;
    bool uiDemo = false;
    bool shopTest = false;
    // Self-play; with `levels`, exit after that many level results.
    bool autoplay = false;
    std::optional<int> levels;
    // With `autoplay`: self-play enters survival from the menu and plays survival runs.
    bool survival = false;
    // The debug cheats in a release build too.
    bool developer = false;
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options; // empty: error, message says why
    std::string message;
};

ParseResult ParseOptions(std::span<const char* const> args);
std::string Usage();

} // namespace app
