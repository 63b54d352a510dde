/*
 * Fills numbered places in labels and prepares the numbers and capitals that go into them.
 */
#include "meta/raid/RaidText.h"

#include <cstdio>

namespace Raid {

std::string FillFormat(std::string_view format, std::initializer_list<std::string> values) {
    std::string out(format);
    size_t index = 0;
    for (const std::string& value : values) {
        const std::string place = "{" + std::to_string(index++) + "}";
        // The search goes on behind the inserted value, so a value holding its own place isn't
        // filled forever.
        for (size_t at = out.find(place); at != std::string::npos; at = out.find(place, at + value.size()))
            out.replace(at, place.size(), value);
    }
    return out;
}

std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

std::string UpperInvariant(std::string text) {
    // Changes only a to z; other bytes, such as accented letters in UTF-8, pass as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace Raid
