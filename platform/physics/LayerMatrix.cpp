/*
 * Keeps the symmetric layer collision table and fills it from JSON. LoadFile reads the whole file
 * and hands the text to LoadJson, which checks the structure, turns both sides of each ignored
 * pair into layer masks and clears every combination of the two through Set. The result is built
 * in a separate matrix and copied over this one only once every entry has passed.
 */
#include "platform/physics/LayerMatrix.h"

#include "platform/log/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace platform::physics {
namespace {

// A layer entry as a mask: one bit, or all of them for "*".
std::optional<uint32_t> ParseLayer(const nlohmann::json& value) {
    // The number 10 becomes the mask 1 << 10, or 1024; -1 and 32 are out of range and give no
    // mask.
    if (value.is_number_integer()) {
        int n = value.get<int>();
        if (n >= 0 && n < kLayerCount) return LayerBit(n);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text == "*") return kAllLayers;
    // LayerFromName also reads digits, so the string "10" means the same as the number 10.
    if (auto layer = LayerFromName(text)) return LayerBit(*layer);
    return std::nullopt;
}

} // namespace

// Writes the bit in both rows so that Collides(a, b) and Collides(b, a) agree; with a equal to b
// both writes hit the same bit. Index keeps only the low five bits, which holds the shifts within
// 0 to 31.
void LayerMatrix::Set(int a, int b, bool collide) {
    size_t i = Index(a), j = Index(b);
    if (collide) {
        m_Rows[i] |= 1u << j;
        m_Rows[j] |= 1u << i;
    } else {
        m_Rows[i] &= ~(1u << j);
        m_Rows[j] &= ~(1u << i);
    }
}

bool LayerMatrix::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::Errorf("Layer collision matrix '{}': cannot open the file", path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadJson(text.str(), path.string());
}

bool LayerMatrix::LoadJson(std::string_view text, std::string_view source) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value to test
    // for.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        log::Errorf("Layer collision matrix '{}': not valid JSON", source);
        return false;
    }
    if (!doc.is_object()) {
        log::Errorf("Layer collision matrix '{}': the top level must be an object", source);
        return false;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "ignore") {
            log::Errorf("Layer collision matrix '{}': unknown field '{}'", source, key);
            return false;
        }
    // Starts with every pair colliding, so a load replaces earlier Set calls instead of adding to
    // them, and a document without "ignore" lets everything collide.
    LayerMatrix result;
    auto ignore = doc.find("ignore");
    if (ignore != doc.end()) {
        if (!ignore->is_array()) {
            log::Errorf("Layer collision matrix '{}': 'ignore' must be a list of layer pairs", source);
            return false;
        }
        for (size_t i = 0; i < ignore->size(); ++i) {
            const auto& pair = (*ignore)[i];
            // Both stay empty when the entry is not a two-element array, so one test below covers
            // a wrong shape and an unknown layer alike.
            std::optional<uint32_t> a, b;
            if (pair.is_array() && pair.size() == 2) {
                a = ParseLayer(pair[0]);
                b = ParseLayer(pair[1]);
            }
            if (!a || !b) {
                log::Errorf("Layer collision matrix '{}': ignore entry {} ({}) is not a pair of known layers",
                            source, i, pair.dump());
                return false;
            }
            // For ["Hidden", "*"] the first mask holds only bit 20 and the second all 32, so row
            // 20 is emptied and bit 20 is cleared in every other row.
            for (int x = 0; x < kLayerCount; ++x)
                for (int y = 0; y < kLayerCount; ++y)
                    if ((*a & LayerBit(x)) && (*b & LayerBit(y))) result.Set(x, y, false);
        }
    }
    *this = result;
    return true;
}

} // namespace platform::physics
