// The shipped level sequence read as templates: every catalogue names only sections that exist,
// each start type builds the start its name promises, and survival grows harder from its first
// section to its fiftieth.
#include "app/GameTypes.h"
#include "crowd/zones/MidBattleZone.h"
#include "level/build/LevelDataSet.h"
#include "level/build/LevelTypes.h"
#include "level/build/Section.h"
#include "level/build/ThemeManager.h"
#include "level/course/BullScript.h"
#include "level/course/DeathZone.h"
#include "level/course/GrowthEffector.h"
#include "level/course/HoleScript.h"
#include "level/course/InteractableObstacle.h"
#include "level/course/Spawner.h"
#include "level/props/NumberedBlock.h"
#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Object;
using platform::resources::Resources;

// Reads shipped level content as data, without running a level. The fixture registers the game's
// component types and keeps a pointer to the engine's resource service, through which the tests
// load a data set or instantiate templates by path. Templates are judged by the components found
// under their root, then destroyed before the next one is made. Starts are compared with a table
// of exact counts, while survival sections first fill three number series that are compared as a
// whole after the loop.
class LevelSequenceContentTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Comes before any test instantiates a template, because the counts look for these
        // components by their type.
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        resources = &Engine().Service<Resources>();
    }

    // The returned pointers belong to the instance under root, so use them before that instance is
    // destroyed.
    template <class T> static std::vector<T*> All(Object& root) {
        std::vector<T*> found;
        root.GetComponentsInChildren<T>(found);
        return found;
    }

    Resources* resources = nullptr;
};

TEST_F(LevelSequenceContentTest, EveryCatalogueNamesOnlySectionsThatExist) {
    const LevelDataSet* dataSet = resources->Load<LevelDataSet>("Level/LevelDataSet");
    ASSERT_NE(dataSet, nullptr);
    const auto root = resources->ContentRootPath();
    using Name = LevelDataSet::DatabaseName;
    for (Name name : {Name::Default, Name::DefaultEasierOnboarding, Name::QorStandardLevels,
                      Name::QorRandomOnly, Name::FixedChurn}) {
        SCOPED_TRACE(std::string(LevelDatabaseSettings::Name(name)));
        // The data set reads its text through this callback, which resolves each path against the
        // content root.
        const LevelData data = dataSet->GetLevelData(
            name, [&root](std::string_view path) { return LevelDataSet::ReadTextAsset(root, path); });
        // With no random levels the last loop would pass without checking a single path, so an
        // empty list stops the test here.
        ASSERT_GT(data.RandomLevelCount(), 0) << "the generator's fifth rule needs a random level";
        for (int i = 0; i < data.StandardLevelCount(); ++i) {
            const std::string& path = data.GetResourcePathForLevel(i);
            // An empty path is accepted for a numbered level; only a path that is given has to
            // exist. The random levels below get no such exception.
            EXPECT_TRUE(path.empty() || resources->Exists(path)) << "level " << i << ": " << path;
        }
        for (const std::string& path : data.RandomLevels())
            EXPECT_TRUE(resources->Exists(path)) << path;
    }
}

// Each start type of every theme: the recruits, doubling gates and wall pieces it holds. The
// walls wear the theme's shared wall material, so the theme colours them.
TEST_F(LevelSequenceContentTest, EachStartTypeBuildsTheStartItsNameSays) {
    // One row is the last part of a template path with the exact counts expected in it. For
    // example, "i2x2" must hold no recruits, two doubling gates and two wall pieces in each theme.
    struct Case {
        const char* type;
        size_t recruits, doublingGates, wallPieces;
    };
    const Case cases[] = {
        {"InitialSection20", 0, 0, 2}, // the open start
        {"InitialSection5", 5, 0, 2},  // five recruits at the foot of the sand
        {"i2x2", 0, 2, 2},             // two x2 gates across the start
        {"InitialSection1", 0, 0, 4},  // a wall across with one gap
    };
    // Eight themes times four start types make 32 templates. The cast relies on the themes being
    // numbered 0 to 7, and the theme's name is the folder in the path.
    for (int theme = 0; theme < 8; ++theme)
        for (const Case& c : cases) {
            const std::string path = platform::Format("Level/Sections/Zoning/{}/{}",
                                                      ToString(static_cast<ThemeType>(theme)), c.type);
            SCOPED_TRACE(path);
            Object* start = resources->Instantiate(path);
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(All<Spawner>(*start).size(), c.recruits);
            const auto gates = All<GrowthEffector>(*start);
            // Only a multiplication by exactly 2 is counted; a gate with another operation or
            // value neither helps nor fails the case. The expected count is cast because count_if
            // returns a signed number.
            EXPECT_EQ(std::ranges::count_if(gates,
                                            [](auto* g) {
                                                return g->Operation() == GrowthOperation::Multiply &&
                                                       g->Value() == 2;
                                            }),
                      static_cast<long>(c.doublingGates));
            const auto renderers = All<platform::render::MeshRenderer>(*start);
            // Wall pieces are recognised by the name of their shared material. The null check
            // comes first so that a renderer without a material is passed over.
            EXPECT_EQ(std::ranges::count_if(renderers,
                                            [](auto* r) {
                                                return r->SharedMaterial() && r->SharedMaterial()->Name() ==
                                                                                  ThemeManager::kWallMaterial;
                                            }),
                      static_cast<long>(c.wallPieces));
            Engine().Destroy(start);
            // A frame runs after Destroy so that old starts do not pile up over the rounds.
            Step();
        }
}

TEST_F(LevelSequenceContentTest, SurvivalGrowsHarderFromItsFirstSectionToItsLast) {
    // The three series run in parallel: section SU1 is at index 0 and SU50 at index 49.
    std::vector<int> enemies, hazards, costs;
    for (int n = 1; n <= 50; ++n) {
        const std::string path = platform::Format("Level/Sections/Survival/SU{}", n);
        SCOPED_TRACE(path);
        Object* section = resources->Instantiate(path);
        ASSERT_NE(section, nullptr);
        const auto* root = section->GetComponent<Section>();
        ASSERT_NE(root, nullptr);
        enemies.push_back(root->finalBZEnemies);
        // Six kinds of component are added up with equal weight, so two holes and one bull make 3.
        hazards.push_back(static_cast<int>(
            All<InteractableObstacle>(*section).size() + All<HoleScript>(*section).size() +
            All<DeathZone>(*section).size() + All<BullScript>(*section).size() +
            All<NumberedBlock>(*section).size() + All<Crowd::MidBattleZone>(*section).size()));
        // The cost is the largest subtraction in the section, not the sum: gates of 5 and 20 give
        // 20. A section without such a gate counts as 0.
        int cost = 0;
        for (const GrowthEffector* gate : All<GrowthEffector>(*section))
            if (gate->Operation() == GrowthOperation::Subtract) cost = std::max(cost, gate->Value());
        costs.push_back(cost);
        Engine().Destroy(section);
        Step();
    }
    // Equal neighbours pass, so 5, 5, 8 is sorted while 8, 5 is not.
    EXPECT_TRUE(std::ranges::is_sorted(enemies)) << "an army shrinks on the way up";
    EXPECT_TRUE(std::ranges::is_sorted(costs)) << "a bad gate gets cheaper on the way up";
    // Sorting alone would accept a flat series, so the last army must also be at least four times
    // the first: 10 at the start asks for 40 at the end.
    EXPECT_GE(enemies.back(), 4 * enemies.front());
    // Sums the ten entries beginning at from. The largest start used is 40, which ends at index
    // 49, the last one filled.
    auto tenSum = [&](size_t from) {
        int sum = 0;
        for (size_t i = from; i < from + 10; ++i)
            sum += hazards[i];
        return sum;
    };
    // Hazards are compared by tens, so a single section may have fewer than the one before it. The
    // first round sets SU11 to SU20 against SU1 to SU10, and a tie fails.
    for (size_t decade = 10; decade < 50; decade += 10)
        EXPECT_GT(tenSum(decade), tenSum(decade - 10)) << "sections " << decade + 1 << " to " << decade + 10;
}

} // namespace
