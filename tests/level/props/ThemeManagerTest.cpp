/*
 * Checks how ThemeManager turns a level index into a theme and passes its colours and raid zones
 * on. SetTheme picks the theme type and the asset, writes the palette to the terrain materials and
 * raises OnThemeApplied, while a hook in LevelManager asks the manager for raid zone paths. The
 * choice depends on static fields, which the fixture therefore resets before the manager is
 * created and again after each test.
 */
#include "level/build/ThemeManager.h"
#include "level/build/LevelManager.h"
#include "level/props/LevelPropTypes.h"
#include "platform/render/Material.h"
#include "platform/resources/ComponentRegistry.h"
#include "shell/player/QvGameGlobals.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using platform::Color;
using platform::render::Material;

class ThemeManagerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetStatics();
        // Registered before the manager is created, so that the types are known by the time it
        // loads the content themes.
        RegisterLevelPropTypes(platform::resources::ComponentRegistry::Instance());
        manager = Engine().CreateObject("Themes")->AddComponent<ThemeManager>();
    }
    void TearDown() override {
        ResetStatics();
        HeadlessTest::TearDown();
    }
    static void ResetStatics() {
        ThemeManager::theme = ThemeType::Basic;
        ThemeManager::themeOverride.reset();
        ThemeManager::colorOverrides = {};
        ThemeManager::survivalThemeID = 0;
        // Ten levels per theme is the divisor behind the level numbers used in these tests.
        QvGameGlobals::themeLevels = 10;
    }
    // Five assets, each recognisable by its grass colour.
    void UseFiveThemes() {
        for (int i = 0; i < 5; ++i) {
            five[static_cast<size_t>(i)].name = "T" + std::to_string(i);
            five[static_cast<size_t>(i)].colors.grassTop = {0.1f * static_cast<float>(i), 0, 0, 1};
        }
        // The manager gets pointers to the array's elements, not the themes themselves, so the
        // array is a member that lasts as long as the test.
        manager->SetThemes({&five[0], &five[1], &five[2], &five[3], &five[4]});
    }

    ThemeManager* manager = nullptr;
    std::array<Theme, 5> five;
};

TEST_F(ThemeManagerTest, LoadsOneContentThemePerThemeType) {
    ASSERT_EQ(manager->Themes().size(), static_cast<size_t>(kThemeCount));
    for (int i = 0; i < kThemeCount; ++i)
        EXPECT_EQ(manager->Themes()[static_cast<size_t>(i)]->name, ToString(static_cast<ThemeType>(i)));
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(ThemeManagerTest, LevelIndexChoosesThemeEveryTenLevels) {
    struct Case {
        int level;
        ThemeType theme;
        int themeID;
    };
    // The ID is the level divided by 10, and the type is the ID wrapped on the number of types.
    // Level 75 gives ID 7, Golden; level 80 gives ID 8, which wraps to Basic while themeID stays
    // 8.
    for (Case c : {Case{0, ThemeType::Basic, 0}, Case{9, ThemeType::Basic, 0}, Case{10, ThemeType::Desert, 1},
                   Case{19, ThemeType::Desert, 1}, Case{75, ThemeType::Golden, 7},
                   Case{80, ThemeType::Basic, 8}, Case{89, ThemeType::Basic, 8}}) {
        SCOPED_TRACE(c.level);
        manager->SetTheme(c.level);
        EXPECT_EQ(ThemeManager::theme, c.theme);
        EXPECT_EQ(manager->themeID, c.themeID);
        ASSERT_NE(manager->themeData, nullptr);
        EXPECT_EQ(manager->themeData->name, ToString(c.theme));
    }
    EXPECT_TRUE(logs.Contains("---- Set Theme:Basic ----"));
}

TEST_F(ThemeManagerTest, FewerAssetsThanThemesWrapOnTheirOwnCount) {
    UseFiveThemes();
    manager->SetTheme(60);
    // Level 60 gives ID 6. The type follows the ID, but the asset wraps on the five available: 6 %
    // 5 = 1.
    EXPECT_EQ(ThemeManager::theme, ThemeType::Pointy);
    EXPECT_EQ(manager->themeData, &five[1]);
}

TEST_F(ThemeManagerTest, NoAssetsKeepTheLastColoursInsteadOfDividingByZero) {
    manager->SetThemes({});
    manager->SetTheme(30);
    EXPECT_EQ(ThemeManager::theme, ThemeType::Snowy);
    // The type is still set from the level, so code that reads themeData has to allow for null
    // after an empty list.
    EXPECT_EQ(manager->themeData, nullptr);
    EXPECT_TRUE(logs.Contains("no theme assets", platform::log::Level::Error));
}

TEST_F(ThemeManagerTest, OverrideWinsOutsideSurvivalOnly) {
    ThemeManager::themeOverride = 4;
    manager->SetTheme(0);
    EXPECT_EQ(ThemeManager::theme, ThemeType::Plastic);
    // The same override is still set here, yet survival does not look at it.
    manager->SetTheme(0, true);
    EXPECT_EQ(ThemeManager::theme, ThemeType::Basic) << "survival restarts at theme 0";
}

TEST_F(ThemeManagerTest, SurvivalRedrawsADifferentThemeEveryFifthLevel) {
    manager->SetTheme(0, true);
    int previous = manager->themeID;
    EXPECT_EQ(previous, 0);
    std::set<int> seen;
    for (int level = 1; level <= 200; ++level) {
        manager->SetTheme(level, true);
        // Survival draws at levels 5, 10, 15 and so on and keeps the ID in between. A draw may not
        // repeat the current theme, so the change is always visible.
        if (level % 5 == 0) {
            EXPECT_NE(manager->themeID, previous) << "level " << level;
            seen.insert(manager->themeID);
        } else {
            EXPECT_EQ(manager->themeID, previous) << "level " << level;
        }
        EXPECT_GE(manager->themeID, 0);
        EXPECT_LT(manager->themeID, kThemeCount);
        previous = manager->themeID;
    }
    // 200 levels make 40 draws, which have to cover all the types, including the starting one.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThemeCount)) << "every theme can be drawn";
    manager->SetTheme(0, true);
    EXPECT_EQ(manager->themeID, 0);
}

TEST_F(ThemeManagerTest, PaletteGoesToTheTerrainMaterialsWithOverrides) {
    Theme theme;
    theme.name = "Painted";
    // Six different colours in the order grass top, grass edge, bush, floor, background floor and
    // wall, so that a swapped pair shows up in the checks below.
    theme.colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1},
                    Color{1, 1, 0, 1}, Color{0, 1, 1, 1}, Color{1, 0, 1, 1}};
    manager->SetThemes({&theme});
    ThemeManager::colorOverrides.wall = Color{0.5f, 0.5f, 0.5f, 1};
    int raised = 0;
    ThemePalette heard;
    auto token = ThemeManager::OnThemeApplied().Add([&](const ThemePalette& p) {
        ++raised;
        heard = p;
    });
    manager->SetTheme(0);
    // The listener captures locals of this test by reference, so it must be removed from the
    // static event before they go out of scope.
    ThemeManager::OnThemeApplied().Remove(token);

    EXPECT_EQ(manager->GrassMaterial()->GetColor(Material::kColor), (Color{1, 0, 0, 1}));
    EXPECT_EQ(manager->GrassMaterial()->GetColor(Material::kEdgeColor), (Color{0, 1, 0, 1}));
    EXPECT_EQ(manager->BushMaterial()->GetColor(Material::kColor), (Color{0, 0, 1, 1}));
    EXPECT_EQ(manager->FloorMaterial()->GetColor(Material::kColor), (Color{1, 1, 0, 1}));
    EXPECT_EQ(manager->BackgroundFloorMaterial()->GetColor(Material::kColor), (Color{0, 1, 1, 1}));
    EXPECT_EQ(manager->WallMaterial()->GetColor(Material::kColor), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(raised, 1);
    // Listeners get the palette with the override already applied, the same grey that the wall
    // material has.
    EXPECT_EQ(heard.wall, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(ThemeManager::CurrentPalette().grassTop, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(logs.Contains("---- Set Theme:Painted ----"));
}

TEST_F(ThemeManagerTest, RaidZonesTakeTurnsByLevelAndFallBackWhenThemeHasNone) {
    auto& hook = LevelManager::Hooks().raidZonePath;
    ASSERT_TRUE(hook);
    manager->SetTheme(0);
    ASSERT_TRUE(hook(3).has_value()) << "the content themes list their raid zone";
    EXPECT_EQ(*hook(3), "Level/Sections/Zoning/" + std::string(ToString(ThemeManager::theme)) + "/RaidZone");

    Theme none;
    manager->SetThemes({&none});
    // Replacing the list is followed by SetTheme, which makes an entry of the new list the current
    // theme that the hook reads.
    manager->SetTheme(0);
    EXPECT_EQ(hook(3), std::nullopt);

    Theme raid;
    raid.raidZones = {"Raid/A", "Raid/B"};
    manager->SetThemes({&raid});
    manager->SetTheme(0);
    // The level picks from the list by remainder: 4 % 2 = 0 gives the first path and 7 % 2 = 1 the
    // second.
    EXPECT_EQ(hook(4), "Raid/A");
    EXPECT_EQ(hook(7), "Raid/B");

    Engine().Destroy(&manager->GetObject());
    Step();
    // The hook is static and served by the manager, so it has to be empty once the manager is
    // destroyed.
    EXPECT_FALSE(LevelManager::Hooks().raidZonePath);
}

} // namespace
