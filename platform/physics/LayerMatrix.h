#pragma once
// Which layers collide with which: 32 symmetric rows of bits. The data asset lists the pairs
// that do not collide; every other pair does.
//
//   {"ignore": [["Guy", "Guy"], ["Hidden", "*"], [10, 14]]}
//
// A layer is written by name (LayerNumber.h), by number, or "*" for every layer.
#include "platform/physics/LayerNumber.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform::physics {

class LayerMatrix {
public:
    LayerMatrix() { m_Rows.fill(kAllLayers); }

    bool Collides(int a, int b) const { return (m_Rows[Index(a)] >> Index(b)) & 1u; }
    // The layers that `layer` collides with, as a mask.
    uint32_t Row(int layer) const { return m_Rows[Index(layer)]; }
    void Set(int a, int b, bool collide);
    bool operator==(const LayerMatrix&) const = default;

    // On any error the matrix is left as it was and the error, naming `source`, is logged.
    bool LoadFile(const std::filesystem::path& path);
    bool LoadJson(std::string_view text, std::string_view source);

private:
    static size_t Index(int layer) { return static_cast<size_t>(layer) & 31u; }
    std::array<uint32_t, kLayerCount> m_Rows{};
};

} // namespace platform::physics
