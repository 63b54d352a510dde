#pragma once
// One level theme's look: the six terrain colours, the three terrain textures (by name) and the
// newer meta's raid-zone templates. A data asset, one per ThemeType, at Level/Themes/<name>.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace platform::resources {
class ComponentRegistry;
}

// The colours a theme gives the terrain, after the creatives panel's overrides.
struct ThemePalette {
    platform::Color grassTop{0.85f, 0.72f, 0.45f, 1};
    platform::Color grassEdge{0.62f, 0.48f, 0.27f, 1};
    platform::Color bush{0.3f, 0.6f, 0.25f, 1};
    platform::Color floor{0.5f, 0.5f, 0.5f, 1};
    platform::Color floorBackground{0.4f, 0.4f, 0.4f, 1};
    platform::Color wall{0.6f, 0.6f, 0.6f, 1};
};

class Theme {
public:
    static constexpr const char* kFolder = "Level/Themes";

    std::string name;
    ThemePalette colors;
    std::string grassTexture;
    std::string bushTexture;
    std::string bgTexture;
    // Final-zone template paths of the newer meta.
    std::vector<std::string> raidZones;

    platform::Color GrassTop() const { return colors.grassTop; }
    platform::Color GrassEdge() const { return colors.grassEdge; }
    platform::Color Bush() const { return colors.bush; }
    platform::Color Floor() const { return colors.floor; }
    platform::Color FloorBackground() const { return colors.floorBackground; }
    platform::Color Wall() const { return colors.wall; }
    const std::string& GrassTexture() const { return grassTexture; }
    const std::string& BushTexture() const { return bushTexture; }
    const std::string& BGTexture() const { return bgTexture; }
    const std::vector<std::string>& RaidZones() const { return raidZones; }
};

void RegisterThemeAsset(platform::resources::ComponentRegistry& registry);
