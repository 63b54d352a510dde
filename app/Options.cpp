#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {

template <class T> bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string Usage() {
    return "usage: ordwyn [options]\n"
           "  --headless        no window or audio device; virtual clock at 1/60 s a frame\n"
           "  --frames N        exit after N frames\n"
           "  --data-dir DIR    persistent data folder (default: $XDG_DATA_HOME/ordwyn)\n"
           "  --seed N          seed of the engine's random generator\n"
           "  --help            this text\n";
}

ParseResult ParseOptions(std::span<const char* const> args) {
    Options o;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string_view a = args[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return {{}, "--frames needs a whole number of frames >= 0"};
            o.frames = n;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return {{}, "--data-dir needs a folder"};
            o.dataDir = std::string(v);
        } else if (a == "--seed") {
            uint32_t n = 0;
            if (!value(v) || !ParseNumber(v, n))
                return {{}, "--seed needs a whole number from 0 to 4294967295"};
            o.seed = n;
        } else {
            return {{}, "unknown option: " + std::string(a)};
        }
    }
    return {o, {}};
}

} // namespace app
