#pragma once
// The level's theme: its name is the folder of the theme's start sections, final zones and
// enemy templates, and its palette colours the shared terrain materials. The sand cells, walls
// and floors take their materials (or just the colours) from here; OnThemeApplied tells the
// ones already built.
#include "framework/util/Event.h"
#include "level/build/LevelTypes.h"
#include "level/props/Theme.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ThemeManager : public platform::Component {
public:
    static inline ThemeType theme = ThemeType::Basic;
    // The shared materials' names, as templates write them.
    static constexpr std::string_view kGrassMaterial = "Level/Materials/Grass";
    static constexpr std::string_view kBushMaterial = "Level/Materials/Bush";
    static constexpr std::string_view kBackgroundFloorMaterial = "Level/Materials/BackgroundFloor";
    static constexpr std::string_view kFloorMaterial = "Level/Materials/Floor";
    static constexpr std::string_view kWallMaterial = "Level/Materials/Wall";
    // The creatives panel's theme override, when it is set (ignored in survival).
    static inline std::optional<int> themeOverride;
    // Survival keeps its run's theme here: reset at level 0, redrawn every 5 levels.
    static inline int survivalThemeID = 0;
    // The creatives panel's colour overrides, each used when set.
    struct ColorOverrides {
        std::optional<platform::Color> grassTop, grassEdge, bush, floor, floorBackground, wall;
    };
    static inline ColorOverrides colorOverrides;

    static ThemeManager* Instance();
    // The palette last applied by any theme manager (the defaults before the first).
    static const ThemePalette& CurrentPalette();
    // Raised after every SetTheme with the palette applied.
    static Qor::Event<const ThemePalette&>& OnThemeApplied();

    ThemeManager();
    ~ThemeManager() override;

    // The theme number before the wrap (a level index of 80 gives 8).
    int themeID = 0;
    // The theme in use, or none when no theme asset is loaded.
    const Theme* themeData = nullptr;

    // id = the override, else L / themeLevels (survival: kept, redrawn different every 5
    // levels); theme = id mod 8; themeData = the themes[id mod their count].
    void SetTheme(int playerLevel, bool survival = false);
    // The theme a level index gets outside survival with no override.
    static ThemeType ThemeForLevel(int playerLevel);
    // The theme in use's raid zone for a level index (its raid zones in turn), or none.
    static std::optional<std::string> RaidZoneFor(int levelIndex);

    // The theme assets, indexed by theme number. Awake loads Level/Themes/<ThemeType name> for
    // each ThemeType unless some were set before.
    void SetThemes(std::vector<const Theme*> themes) { _themes = std::move(themes); }
    std::span<const Theme* const> Themes() const { return _themes; }

    // The shared terrain materials the palette is applied to.
    const std::shared_ptr<platform::render::Material>& GrassMaterial() const { return _grass; }
    const std::shared_ptr<platform::render::Material>& BushMaterial() const { return _bush; }
    const std::shared_ptr<platform::render::Material>& BackgroundFloorMaterial() const {
        return _backgroundFloor;
    }
    const std::shared_ptr<platform::render::Material>& FloorMaterial() const { return _floor; }
    const std::shared_ptr<platform::render::Material>& WallMaterial() const { return _wall; }
    const ThemePalette& Palette() const { return _palette; }

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadThemes();
    void Apply(const ThemePalette& palette);
    void Colour(const ThemePalette& palette);
    void Texture();

    std::vector<const Theme*> _themes;
    ThemePalette _palette;
    std::shared_ptr<platform::render::Material> _grass;
    std::shared_ptr<platform::render::Material> _bush;
    std::shared_ptr<platform::render::Material> _backgroundFloor;
    std::shared_ptr<platform::render::Material> _floor;
    std::shared_ptr<platform::render::Material> _wall;
};
