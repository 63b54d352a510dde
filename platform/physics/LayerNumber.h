#pragma once
// The layer numbers game objects use. Layers go up to 31; Box2D's own category bits stop at 16,
// which is why the world filters contacts through its own 32 x 32 matrix.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::physics {

struct LayerNumber {
    static constexpr int Default = 0;
    static constexpr int Interactable = 9;
    static constexpr int Guy = 10;
    static constexpr int Map = 11;
    static constexpr int Grass = 12;
    static constexpr int Upgrades = 13;
    static constexpr int BadGuy = 14;
    static constexpr int Gem = 15;
    static constexpr int ObstacleFloor1 = 16;
    static constexpr int ObstacleFloor2 = 17;
    static constexpr int GuyFloor1 = 18;
    static constexpr int GuyFloor2 = 19;
    static constexpr int Hidden = 20;
};

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// The name of a numbered layer, or empty for the unnamed ones.
std::string_view LayerName(int layer);
// A layer by name ("Guy") or by its number written out ("10").
std::optional<int> LayerFromName(std::string_view name);

constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}
template <class... Layers> constexpr uint32_t LayerMask(Layers... layers) {
    return (LayerBit(layers) | ... | 0u);
}

} // namespace platform::physics
