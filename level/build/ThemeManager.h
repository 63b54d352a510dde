#pragma once
// The level's theme: its name is the folder of the theme's start sections, final zones and
// enemy templates. Palettes and materials are applied elsewhere.
#include "level/build/LevelTypes.h"
#include "platform/core/Component.h"

#include <optional>

class ThemeManager : public platform::Component {
public:
    static inline ThemeType theme = ThemeType::Basic;
    // The creatives panel's theme override, when it is set.
    static inline std::optional<int> themeOverride;
    // Survival keeps its run's theme here: reset at level 0, redrawn every 5 levels.
    static inline int survivalThemeID = 0;

    static ThemeManager* Instance();

    int themeID = 0;

    // id = the override, else L / 10 (survival: kept, redrawn different every 5 levels);
    // theme = id mod 8.
    void SetTheme(int playerLevel, bool survival = false);
    // The theme a level index gets outside survival with no override.
    static ThemeType ThemeForLevel(int playerLevel);

    void Awake() override;
    void OnDestroy() override;
};
