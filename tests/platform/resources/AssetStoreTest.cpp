// Data assets: loaded once per path, references between them, folder listings, and errors.
#include "platform/resources/AssetStore.h"
#include "platform/resources/Resources.h"
#include "tests/platform/resources/TestTypes.h"

using resources_test::CurrencyData;
using resources_test::PowerData;

namespace {
// Loads data assets from fixture JSON through Res() and judges each load by the pointer it returns
// and the lines it logs. Pointer equality is the main tool: two loads that give the same address
// prove that one cached object is shared. The error table goes the other way and wants null plus a
// message that ends with the place of the fault. Cases that delete files work on a copy in a
// temporary folder, so the fixtures stay intact.
class AssetStoreTest : public resources_test::ResourcesTest {};
} // namespace

TEST_F(AssetStoreTest, LoadsOncePerPath) {
    CurrencyData* gold = Res().Load<CurrencyData>("Currencies/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->id, "gold");
    EXPECT_EQ(gold->start, 100);
    EXPECT_EQ(gold->color, (platform::Color{1, 215 / 255.0f, 0, 1}));
    // Compares addresses, not contents: a second parse would give an equal but separate object.
    EXPECT_EQ(Res().Load<CurrencyData>("Currencies/Gold"), gold);
    EXPECT_TRUE(Res().Assets().Exists("Currencies/Gold"));
    EXPECT_FALSE(Res().Assets().Exists("Currencies/Silver"));
}

TEST_F(AssetStoreTest, TheCacheOutlivesTheFile) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data/Currencies");
    std::filesystem::copy_file(resources_test::FixtureRoot() / "data/Currencies/Gems.json",
                               dir.Path() / "data/Currencies/Gems.json");
    // The root has to point at the copy before the first load, because the asset path is resolved
    // as root, then data/, then path plus .json.
    Res().SetContentRoot(dir.Path());
    CurrencyData* gems = Res().Load<CurrencyData>("Currencies/Gems");
    ASSERT_NE(gems, nullptr);
    std::filesystem::remove(dir.Path() / "data/Currencies/Gems.json");
    // The file is gone by now, so only the cache can answer, and it must answer with the same
    // object.
    EXPECT_EQ(Res().Load<CurrencyData>("Currencies/Gems"), gems);
}

TEST_F(AssetStoreTest, AssetsReferenceOtherAssetsByPath) {
    PowerData* boost = Res().Load<PowerData>("Powers/Boost");
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->title, "Boost");
    // The reference must lead to the very object a direct load returns, not to a private copy held
    // by the PowerData.
    EXPECT_EQ(boost->cost, Res().Load<CurrencyData>("Currencies/Gems"));
    ASSERT_EQ(boost->rewards.size(), 2u);
    EXPECT_EQ(boost->rewards[0], Res().Load<CurrencyData>("Currencies/Gold"));
    EXPECT_EQ(boost->rewards[1]->id, "tokens");
    ASSERT_NE(boost->next, nullptr);
    EXPECT_EQ(boost->next, Res().Load<PowerData>("Powers/Mega"));
    EXPECT_EQ(boost->next->cost, nullptr); // an explicit null
}

TEST_F(AssetStoreTest, LoadAllListsAFoldersAssetsOfOneTypeSortedByPath) {
    std::vector<CurrencyData*> all = Res().LoadAll<CurrencyData>("Currencies");
    ASSERT_EQ(all.size(), 3u);       // Currencies/Exchange is a PowerData: passed over, not an error
    // Subfolders are searched too. The order follows the whole path, not the id: Event sorts
    // before Gems, and Gems before Gold, so "tokens" comes first.
    EXPECT_EQ(all[0]->id, "tokens"); // Currencies/Event/Tokens
    EXPECT_EQ(all[1]->id, "gems");
    EXPECT_EQ(all[2]->id, "gold");
    EXPECT_EQ(all[2], Res().Load<CurrencyData>("Currencies/Gold"));
    EXPECT_EQ(Res().LoadAll<PowerData>("Currencies").size(), 1u);
    // A folder that does not exist gives an empty list, and the count below shows that it is not
    // logged as an error either.
    EXPECT_TRUE(Res().LoadAll<CurrencyData>("Nowhere").empty());
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(AssetStoreTest, EachErrorNamesFileAndPlaceAndGivesNull) {
    struct Case {
        const char* path;
        bool power; // asked for as a PowerData, else as a CurrencyData
        const char* message;
        std::string where;
    };
    const std::string dir = " at fixtures/data/Bad/";
    // An empty third text means the message already holds the place, or goes on with text the row
    // does not pin down, such as the parser's own words after "column 6: ".
    const Case cases[] = {
        {"Bad/WrongType", false, "data asset 'Bad/WrongType' is a PowerData, not a CurrencyData",
         dir + "WrongType.json: /type"},
        {"Bad/UnknownType", false, "unknown data asset type 'Nope'", dir + "UnknownType.json: /type"},
        {"Bad/NoType", false, "a data asset needs \"type\"", dir + "NoType.json: /type"},
        {"Bad/BadField", false, "wrong type for 'start' in CurrencyData: expected a whole number",
         dir + "BadField.json: /start"},
        {"Bad/UnknownField", false, "unknown field 'colour' in CurrencyData",
         dir + "UnknownField.json: /colour"},
        {"Bad/Malformed", false,
         "malformed JSON at fixtures/data/Bad/Malformed.json: line 3, column 6: ", ""},
        {"Bad/Nothing", false, "missing file fixtures/data/Bad/Nothing.json", ""},
        {"Bad/CycleA", true, "data asset cycle: Bad/CycleA -> Bad/CycleB -> Bad/CycleA",
         " at fixtures/data/Bad/CycleA.json"},
        {"Bad/BrokenRef", true, "asset 'Bad/Nothing' for 'cost' in PowerData could not be loaded",
         dir + "BrokenRef.json: /cost"},
        {"../Bad/Gold", false,
         "data asset path '../Bad/Gold' is refused: '..' would leave the content folder", ""},
        {"Currencies/Gold", true, "data asset 'Currencies/Gold' is a CurrencyData, not a PowerData",
         " at fixtures/data/Currencies/Gold.json: /type"},
    };
    for (const Case& c : cases) {
        // Each row must find its own error, not one left over from the row before.
        logs.Clear();
        // The two loads return unrelated pointer types, so both are cast to void* to give the
        // conditional one common type.
        void* loaded = c.power ? static_cast<void*>(Res().Load<PowerData>(c.path))
                               : static_cast<void*>(Res().Load<CurrencyData>(c.path));
        EXPECT_EQ(loaded, nullptr) << c.path;
        EXPECT_TRUE(resources_test::HasError(logs, c.message, c.where))
            << c.path << ": wanted '" << c.message << "' ending '" << c.where << "'";
    }
    // A failed load is not cached as a success; a cached asset still checks the type asked for.
    EXPECT_EQ(Res().Load<CurrencyData>("Bad/BadField"), nullptr);
    // Puts the asset in the cache under its right type first, so the refusal below comes from a
    // cached object and not from a fresh parse.
    ASSERT_NE(Res().Load<CurrencyData>("Currencies/Gold"), nullptr);
    logs.Clear();
    EXPECT_EQ(Res().Load<PowerData>("Currencies/Gold"), nullptr);
    EXPECT_TRUE(logs.Contains("data asset 'Currencies/Gold' is a CurrencyData, not a PowerData"));
}
