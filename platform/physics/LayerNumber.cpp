/*
 * Translates between layer numbers and names by scanning one small table in both directions.
 * Numbers without an entry have no name but can still be reached from text by writing out their
 * digits.
 */
#include "platform/physics/LayerNumber.h"

#include <array>
#include <charconv>
#include <utility>

namespace platform::physics {
namespace {
// Keep the size equal to the number of entries: a slot left unfilled would be layer 0 with an
// empty name, and an empty string would then resolve to it.
constexpr std::array<std::pair<int, std::string_view>, 13> kNames = {{
    {LayerNumber::Default, "Default"},
    {LayerNumber::Interactable, "Interactable"},
    {LayerNumber::Guy, "Guy"},
    {LayerNumber::Map, "Map"},
    {LayerNumber::Grass, "Grass"},
    {LayerNumber::Upgrades, "Upgrades"},
    {LayerNumber::BadGuy, "BadGuy"},
    {LayerNumber::Gem, "Gem"},
    {LayerNumber::ObstacleFloor1, "ObstacleFloor1"},
    {LayerNumber::ObstacleFloor2, "ObstacleFloor2"},
    {LayerNumber::GuyFloor1, "GuyFloor1"},
    {LayerNumber::GuyFloor2, "GuyFloor2"},
    {LayerNumber::Hidden, "Hidden"},
}};
} // namespace

std::string_view LayerName(int layer) {
    for (const auto& [number, name] : kNames)
        if (number == layer) return name;
    return {};
}

std::optional<int> LayerFromName(std::string_view name) {
    for (const auto& [number, known] : kNames)
        if (known == name) return number;
    int value = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole text must be consumed, so "10" gives 10 while "10a", "32", "-1" and an empty
    // string give nothing.
    if (ec == std::errc{} && end == name.data() + name.size() && value >= 0 && value < kLayerCount)
        return value;
    return std::nullopt;
}

} // namespace platform::physics
