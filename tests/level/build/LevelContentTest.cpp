// The shipped level content: every catalogue parses and names existing sections, and every path
// the builder can produce for level indices 0 to 200 (and for survival) resolves to a template;
// the templates are built, with every type known, by the whole-content check and the level
// content test.
#include "framework/util/QvRandom.h"
#include "level/build/AreaSpawner.h"
#include "level/build/LevelBuildTypes.h"
#include "level/build/LevelDataSet.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/props/LevelPropTypes.h"
#include "level/run/QvGameManager.h"
#include "level/terrain/ClippableTerrain.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using platform::log::Level;
using platform::resources::Resources;

class LevelContentTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::physics::RegisterPhysicsTypes(registry);
        platform::render::RegisterRenderTypes(registry);
        RegisterLevelBuildTypes(registry);
        RegisterLevelPropTypes(registry);
        resources = &Engine().Service<Resources>();
        QvGameManager::isSurvival = false;
    }
    void TearDown() override {
        ThemeManager::theme = ThemeType::Basic;
        QvGameManager::isSurvival = false;
        HeadlessTest::TearDown();
    }

    bool LoggedError() const {
        for (const auto& line : logs.Lines())
            if (line.level >= Level::Error) return true;
        return false;
    }

    Resources* resources = nullptr;
};

TEST_F(LevelContentTest, EveryCatalogueParsesAndNamesExistingSections) {
    const LevelDataSet* set = resources->Load<LevelDataSet>(LevelManager::kDataSetPath);
    ASSERT_NE(set, nullptr);
    const auto root = resources->ContentRootPath();
    for (int n = 0; n <= 4; ++n) {
        const auto name = static_cast<LevelDatabaseSettings::LevelDatabaseName>(n);
        SCOPED_TRACE(LevelDatabaseSettings::Name(name));
        logs.Clear();
        LevelData data = set->GetLevelData(
            name, [&root](std::string_view path) { return LevelDataSet::ReadTextAsset(root, path); });
        EXPECT_FALSE(LoggedError());
        EXPECT_GT(data.RandomLevelCount(), 0);
        for (const LevelResourceInfo& info : data.levels) {
            if (!info.resourcePath.empty()) {
                EXPECT_TRUE(resources->Exists(info.resourcePath)) << info.resourcePath;
            }
        }
        for (const std::string& path : data.randomLevels)
            EXPECT_TRUE(resources->Exists(path)) << path;
    }
    // The default sequence opens with an authored run.
    LevelData fallback =
        set->GetLevelData(LevelDatabaseSettings::LevelDatabaseName::Default,
                          [&root](std::string_view path) { return LevelDataSet::ReadTextAsset(root, path); });
    EXPECT_GE(fallback.StandardLevelCount(), 15);
}

TEST_F(LevelContentTest, EveryPathTheBuilderProducesResolves) {
    LevelManager* manager = Create("LevelManager")->AddComponent<LevelManager>();
    std::set<std::string> templates; // ours: instantiated
    std::set<std::string> zones;     // carry the crowd's BattleZone: must exist (tests/content builds them)
    std::set<std::string> units;     // the crowd's: must exist
    for (int L = 0; L <= 200; ++L) {
        ThemeManager::theme = ThemeManager::ThemeForLevel(L);
        QvRandom::SetSeed(L);
        manager->ChooseLevel(L);
        templates.insert(manager->sectionNames.begin(), manager->sectionNames.end());
        for (EndtType end : {EndtType::FinalBattleZoneClimbStairs, EndtType::FinalBattleZoneNoMulti})
            zones.insert(SectionResourcePath::Final(ThemeManager::theme, end));
        units.insert(SectionResourcePath::BadGuy(ThemeManager::theme));
        units.insert(SectionResourcePath::BadArcherGuy(ThemeManager::theme));
    }
    for (int n = 1; n <= LevelManager::kSurvivalSectionCount; ++n)
        templates.insert(SectionResourcePath::Survival(n));
    for (int t = 0; t < kThemeCount; ++t)
        for (StartType start : kAllStartTypes)
            templates.insert(SectionResourcePath::Start(static_cast<ThemeType>(t), start));

    EXPECT_GE(templates.size(), 41u + 50u + 8u);
    EXPECT_EQ(zones.size(), 2u * kThemeCount);
    // Sections hold the crowd's mid-track zones too: they are built, with every type known, by the
    // whole-content check and the level content test; here each path must resolve.
    for (const auto* paths : {&templates, &zones, &units})
        for (const std::string& path : *paths)
            EXPECT_TRUE(resources->Exists(path)) << path;
    EXPECT_FALSE(LoggedError());
}

TEST_F(LevelContentTest, TheGameWorldWiresTheBuilderToItsNodesAndCatalogue) {
    platform::Object* root = resources->Instantiate("Level/GameWorld");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(LoggedError());
    ASSERT_NE(LevelManager::instance, nullptr);
    EXPECT_GE(LevelManager::instance->CurrentLevelData().StandardLevelCount(), 15);
    ASSERT_NE(WorldObject::Instance(), nullptr);
    EXPECT_EQ(WorldObject::Instance()->sectionParentNode.Get(), root->Find("Sections"));
    ASSERT_NE(ClippableTerrain::Instance(), nullptr);
    EXPECT_EQ(ClippableTerrain::Instance()->GetPosition(), (platform::Vec2{-3, -2}));
    ASSERT_NE(AreaSpawner::Instance(), nullptr);
    EXPECT_EQ(AreaSpawner::Instance()->Count(), 20);
    // The background the newer meta moves up to the final zone.
    ASSERT_NE(LevelManager::instance->levelBackground.Get(), nullptr);
    EXPECT_EQ(LevelManager::instance->levelBackground->Name(), "LevelBackground");
}

} // namespace
