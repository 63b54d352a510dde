/*
 * Turns the argument list into an Options value or a one-line error, and holds the help text.
 * ParseOptions walks the words once from left to right, letting an option that takes a value
 * consume the next word, and stops at the first mistake. The number and size helpers refuse text
 * they cannot read to its end, so a typing slip becomes an error rather than a half-read value.
 * Rules that tie two options together are tested after the walk, which lets the two come in either
 * order.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace app {
namespace {

// Succeeds only when the whole text is one number that fits T. from_chars stops at the first
// character it cannot use, so "12a" converts to 12 but leaves end short of the text and is
// refused. It takes no leading space or plus sign, ignores the locale and reports overflow through
// ec.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(std::string_view text, WindowSize& out) {
    // "540x960" splits at index 3 into "540" and "960". A side left out, as in "540x", gives an
    // empty piece that ParseNumber refuses, and "1x2x3" fails because its second piece is "2x3".
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's value as it
    // was.
    out = {w, h};
    return true;
}

} // namespace

std::string Usage() {
    return "usage: ordwyn [options]\n"
           "  --headless        no window or audio device; virtual clock at 1/60 s a frame\n"
           "  --frames N        exit after N frames\n"
           "  --window WxH      window size (default 540x960)\n"
           "  --screenshot FILE write a PNG of the last frame before exiting (not with --headless)\n"
           "  --shot-after S    with --autoplay: take the screenshot S game seconds after the last\n"
           "                    level's final battle starts (default 0)\n"
           "  --ui-demo         show the UI frame demo (two panels and a popup) over the game\n"
           "  --shop-test       the currency HUD and shop cells buying through the local store,\n"
           "                    over the game\n"
           "  --autoplay        the game plays itself; one line per finished level\n"
           "  --levels N        exit after N finished levels (with --autoplay)\n"
           "  --survival        with --autoplay: play survival runs (the level printed is the\n"
           "                    survival level; a line follows each run's end)\n"
           "  --data-dir DIR    persistent data folder (default: $XDG_DATA_HOME/ordwyn)\n"
           "  --seed N          seed of the engine's random generator\n"
           "  --config FILE     local override of the remote configuration (JSON; default:\n"
           "                    remote_config_override.json in the data folder, when present)\n"
           "  --developer       offer the debug cheats (level jumps, currency grants) in a release\n"
           "                    build too; a debug build always does\n"
           "  --help            this text\n"
           "environment:\n"
           "  ORDWYN_CONTENT_DIR  the content folder to play (default: the build's own content/)\n";
}

ParseResult ParseOptions(std::span<const char* const> args) {
    Options o;
    // Word 0 is the program's name; with nothing after it the defaults are returned.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string_view a = args[i];
        // Moves i on to the option's value, and the loop's own ++i then steps past it. The word is
        // taken whatever it looks like, even with leading dashes; false means the command line has
        // ended. It must run before the value is parsed, hence its place at the front of the
        // conditions below.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--ui-demo") {
            o.uiDemo = true;
        } else if (a == "--shop-test") {
            o.shopTest = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--survival") {
            o.survival = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--levels") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return {{}, "--levels needs a whole number of levels >= 1"};
            o.levels = n;
        } else if (a == "--help" || a == "-h") {
            // The walk goes on after this, so a mistake later in the line still returns an error
            // instead of the help flag.
            o.help = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return {{}, "--frames needs a whole number of frames >= 0"};
            o.frames = n;
        } else if (a == "--window") {
            if (!value(v) || !ParseSize(v, o.window))
                return {{},
                        "--window needs a size WIDTHxHEIGHT in pixels, each from 1 to 16384 (e.g. 540x960)"};
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return {{}, "--screenshot needs a file name"};
            o.screenshot = std::string(v);
        } else if (a == "--shot-after") {
            double seconds = 0;
            // The negated test is there for "nan", which from_chars accepts: its comparisons are
            // false, so a plain seconds < 0 would let it through. Infinity is caught by the upper
            // limit.
            if (!value(v) || !ParseNumber(v, seconds) || !(seconds >= 0) || seconds > 600)
                return {{}, "--shot-after needs a number of seconds from 0 to 600"};
            o.shotAfter = seconds;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return {{}, "--data-dir needs a folder"};
            o.dataDir = std::string(v);
        } else if (a == "--config") {
            if (!value(v) || v.empty()) return {{}, "--config needs a file name"};
            o.configFile = std::string(v);
        } else if (a == "--seed") {
            uint32_t n = 0;
            // The type enforces the range: n is unsigned and 32 bits wide, so ParseNumber refuses
            // both "-1" and "4294967296".
            if (!value(v) || !ParseNumber(v, n))
                return {{}, "--seed needs a whole number from 0 to 4294967295"};
            o.seed = n;
        } else {
            return {{}, "unknown option: " + std::string(a)};
        }
    }
    if (o.headless && o.screenshot)
        return {
            {},
            "--screenshot needs a GL context: drop --headless (with no display the game draws offscreen)"};
    if (o.levels && !o.autoplay) return {{}, "--levels counts the levels self-play finishes: add --autoplay"};
    if (o.survival && !o.autoplay) return {{}, "--survival picks the mode self-play plays: add --autoplay"};
    return {o, {}};
}

} // namespace app
