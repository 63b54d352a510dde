/*
 * Chooses a theme from the level, the override or the survival run, and spreads its look through
 * the shared materials. Awake adopts the renderer's named materials, loads the theme assets and
 * installs the raid zone hook. SetTheme then settles the ids, the theme data and the palette, and
 * passes the palette to Apply, which stores it, recolours and retextures the materials and raises
 * OnThemeApplied. The instance handle, the last palette and the event are shared by all managers,
 * while the theme list and materials belong to each one.
 */
#include "level/build/ThemeManager.h"

#include "level/build/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "shell/player/QvGameGlobals.h"

#include <string>

using platform::render::Material;

namespace {
platform::Handle<ThemeManager> g_Instance;
ThemePalette g_Palette;

// Maps any id into 0 to count - 1, also when it is negative: for -1 and 8, the first remainder is
// -1, adding 8 gives 7, and the last remainder keeps 7. The count must not be 0.
int Wrap(int id, int count) {
    return ((id % count) + count) % count;
}
platform::Color Pick(const std::optional<platform::Color>& override, platform::Color fallback) {
    return override ? *override : fallback;
}
} // namespace

ThemeManager* ThemeManager::Instance() {
    return g_Instance.Get();
}
const ThemePalette& ThemeManager::CurrentPalette() {
    return g_Palette;
}
Qor::Event<const ThemePalette&>& ThemeManager::OnThemeApplied() {
    static Qor::Event<const ThemePalette&> event;
    return event;
}

ThemeManager::ThemeManager()
    : _grass(std::make_shared<Material>("Grass")), _bush(std::make_shared<Material>("Bush")),
      _backgroundFloor(std::make_shared<Material>("BackgroundFloor")),
      _floor(std::make_shared<Material>("Floor")), _wall(std::make_shared<Material>("Wall")) {}
ThemeManager::~ThemeManager() = default;

void ThemeManager::Awake() {
    g_Instance = this;
    // Templates name the theme's materials ("material": "Level/Materials/Wall"): share ours with
    // them so walls, floors and props take the theme's colours.
    if (auto* renderer = GetEngine().FindService<platform::render::Renderer>()) {
        // These replace the constructor's own materials, which stay in use only when there is no
        // renderer. The adopted ones have not had this manager's palette yet, hence the Colour
        // call that follows.
        _grass = renderer->NamedMaterial(kGrassMaterial);
        _bush = renderer->NamedMaterial(kBushMaterial);
        _backgroundFloor = renderer->NamedMaterial(kBackgroundFloorMaterial);
        _floor = renderer->NamedMaterial(kFloorMaterial);
        _wall = renderer->NamedMaterial(kWallMaterial);
        Colour(_palette);
    }
    if (_themes.empty()) LoadThemes();
    // The hook captures no manager: RaidZoneFor looks up the current instance on each call and
    // returns none if there isn't one.
    LevelManager::Hooks().raidZonePath = [](int levelIndex) { return RaidZoneFor(levelIndex); };
}
void ThemeManager::OnDestroy() {
    // A manager that has been replaced as the instance must leave the handle and the hook alone,
    // since its successor now uses them.
    if (g_Instance.Get() != this) return;
    g_Instance.Reset();
    LevelManager::Hooks().raidZonePath = nullptr;
}

std::optional<std::string> ThemeManager::RaidZoneFor(int levelIndex) {
    ThemeManager* manager = Instance();
    const Theme* data = manager ? manager->themeData : nullptr;
    // No raid zones: the builder falls back to the theme's battle zone (no modulo by zero).
    if (!data || data->raidZones.empty()) return std::nullopt;
    // Takes the level index itself, not the theme id: with three raid zones, level 7 gives entry
    // 1.
    return data->raidZones[static_cast<size_t>(Wrap(levelIndex, static_cast<int>(data->raidZones.size())))];
}

void ThemeManager::LoadThemes() {
    // The theme assets are this component's own data: make sure their type is known even where
    // only the builder's types were registered.
    auto& registry = platform::resources::ComponentRegistry::Instance();
    if (!registry.FindAsset("Theme")) RegisterThemeAsset(registry);
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    for (int i = 0; i < kThemeCount; ++i) {
        const std::string path =
            std::string(Theme::kFolder) + "/" + std::string(ToString(static_cast<ThemeType>(i)));
        // Only assets that loaded are added, so the list gets no null entries from here.
        if (const Theme* loaded = resources.Load<Theme>(path))
            _themes.push_back(loaded);
        else
            platform::log::Errorf("ThemeManager on '{}': theme asset '{}' is missing", GetObject().Name(),
                                  path);
    }
}

ThemeType ThemeManager::ThemeForLevel(int playerLevel) {
    // A themeLevels of 0 or less falls back to 10, which also keeps the division below from
    // dividing by zero. At 10, levels 20 to 29 all give theme number 2 before the wrap.
    const int levels = QvGameGlobals::themeLevels > 0 ? QvGameGlobals::themeLevels : 10;
    return static_cast<ThemeType>(Wrap(playerLevel / levels, kThemeCount));
}

void ThemeManager::SetTheme(int playerLevel, bool survival) {
    const int levels = QvGameGlobals::themeLevels > 0 ? QvGameGlobals::themeLevels : 10;
    int id = themeOverride ? *themeOverride : playerLevel / levels;
    if (survival) {
        // The run decides, not the level (nor the override).
        if (playerLevel == 0) {
            survivalThemeID = 0;
        } else if (playerLevel > 0 && playerLevel % 5 == 0) {
            // Uniform over the other themes: one draw instead of redrawing until it differs.
            int next = platform::Random::Range(0, kThemeCount - 1);
            // Steps over the current theme: if that is 3, a draw of 2 stays 2, while 3 becomes 4
            // and 4 becomes 5.
            if (next >= Wrap(survivalThemeID, kThemeCount)) ++next;
            survivalThemeID = next;
        }
        id = survivalThemeID;
    }
    themeID = id;
    theme = static_cast<ThemeType>(Wrap(id, kThemeCount));
    // Fewer assets than themes make the colours disagree with the template folder; an empty
    // list keeps the last colours instead of dividing by zero.
    themeData =
        _themes.empty() ? nullptr : _themes[static_cast<size_t>(Wrap(id, static_cast<int>(_themes.size())))];
    if (!themeData)
        platform::log::Errorf("ThemeManager on '{}': no theme assets, theme {} keeps the last colours",
                              GetObject().Name(), ToString(theme));

    // Without theme data the base is this manager's last palette, which already contains any
    // overrides applied with it.
    const ThemePalette base = themeData ? themeData->colors : _palette;
    ThemePalette palette;
    palette.grassTop = Pick(colorOverrides.grassTop, base.grassTop);
    palette.grassEdge = Pick(colorOverrides.grassEdge, base.grassEdge);
    palette.bush = Pick(colorOverrides.bush, base.bush);
    palette.floor = Pick(colorOverrides.floor, base.floor);
    palette.floorBackground = Pick(colorOverrides.floorBackground, base.floorBackground);
    palette.wall = Pick(colorOverrides.wall, base.wall);
    // Apply comes after theme and themeData are set, because Texture reads themeData and listeners
    // may read either.
    Apply(palette);
    platform::log::Infof("---- Set Theme:{} ----",
                         themeData ? themeData->name : std::string(ToString(theme)));
}

void ThemeManager::Apply(const ThemePalette& palette) {
    // Both copies are stored and the materials updated before the event is raised, so a listener
    // that asks for CurrentPalette gets the new colours.
    _palette = palette;
    g_Palette = palette;
    Colour(palette);
    Texture();
    OnThemeApplied().Raise(palette);
}

void ThemeManager::Texture() {
    auto* renderer = GetEngine().FindService<platform::render::Renderer>();
    if (!renderer) return;
    const auto folder = GetEngine().Service<platform::resources::Resources>().ContentRootPath() / "textures" /
                        "Level" / "Themes";
    // The theme's textures by name (content/textures/Level/Themes/<name>.png); a theme without
    // one leaves its material plain.
    auto load = [&](const std::string& name) {
        return name.empty() ? platform::render::TextureId{0}
                            : renderer->TiledTextureFromFile(folder / (name + ".png"));
    };
    // Without theme data these three materials get texture 0, so the colours that were kept show
    // without the previous theme's textures. The floor and wall materials get no texture here.
    _grass->SetTexture(Material::kMainTex, themeData ? load(themeData->grassTexture) : 0);
    _bush->SetTexture(Material::kMainTex, themeData ? load(themeData->bushTexture) : 0);
    _backgroundFloor->SetTexture(Material::kMainTex, themeData ? load(themeData->bgTexture) : 0);
}

// Touches only the materials and raises no event, so Awake can use it before any theme has been
// chosen.
void ThemeManager::Colour(const ThemePalette& palette) {
    _grass->SetColor(Material::kColor, palette.grassTop);
    _grass->SetColor(Material::kEdgeColor, palette.grassEdge);
    _bush->SetColor(Material::kColor, palette.bush);
    _floor->SetColor(Material::kColor, palette.floor);
    _wall->SetColor(Material::kColor, palette.wall);
    _backgroundFloor->SetColor(Material::kColor, palette.floorBackground);
}
