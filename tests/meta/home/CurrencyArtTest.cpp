// The currencies' pictures: every sprite name the currency and building data give is drawn on
// first use, each currency in its own colours, and a picture already in the atlas is kept.
#include "meta/home/CurrencyArt.h"
#include "platform/ui/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

// Compares the painted currency pictures with what the game's JSON data asks for, and checks the
// raw RGBA pixels. Names are gathered from the source tree and looked up in a fresh atlas, which
// can only find them once InstallCurrencyArt has run. The pixel checks avoid exact images: they
// compare average colours and look at the alpha of a few chosen points, so the drawing may change
// in detail without breaking them.
std::filesystem::path Data() {
    return std::filesystem::path(ORDWYN_SOURCE_DIR) / "content" / "data";
}

// Every sprite name the files below `folder` give under these fields.
std::set<std::string> NamesIn(const std::filesystem::path& folder,
                              std::initializer_list<const char*> fields) {
    // A set counts a name once however many files give it, which matters for the minimum count
    // checked later.
    std::set<std::string> names;
    // The iterator throws if the folder does not exist, and parse throws on malformed JSON, so
    // either ends the test as a failure. Only fields at the top level of a file are read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::json data = nlohmann::json::parse(std::ifstream(entry.path()));
        for (const char* field : fields)
            if (data.contains(field) && data[field].is_string()) names.insert(data[field].get<std::string>());
    }
    return names;
}

// Mean channel values on the 0 to 255 scale.
struct Average {
    double r = 0, g = 0, b = 0;
};

// Weights each pixel by its alpha so that the clear background does not darken the result: one
// opaque pixel with red 200 beside one clear pixel averages 200, not 100. At least one pixel must
// have some alpha, since the sums are divided by the total weight.
Average AverageColour(const std::vector<uint8_t>& rgba) {
    Average sum;
    double weight = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const double a = rgba[i + 3] / 255.0;
        sum.r += rgba[i] * a;
        sum.g += rgba[i + 1] * a;
        sum.b += rgba[i + 2] * a;
        weight += a;
    }
    return {sum.r / weight, sum.g / weight, sum.b / weight};
}

TEST(CurrencyArtTest, EverySpriteTheDataNamesIsDrawnOnFirstUse) {
    Home::InstallCurrencyArt();
    platform::ui::SpriteAtlas atlas("ui");
    std::set<std::string> names = NamesIn(Data() / "Currencies", {"Icon", "DooberSprite", "FontSpriteName"});
    names.merge(NamesIn(Data() / "Castle" / "Buildings", {"Icon"}));
    // Without a minimum, an empty set would let the loop below pass having checked nothing.
    ASSERT_GE(names.size(), 15u) << "the currency and building data were not found";
    for (const std::string& name : names) {
        if (name == "star") continue; // the default icon that images tint
        EXPECT_GE(atlas.IndexOf(name), 0) << "no picture for " << name;
    }
    // Drawing on first use must not answer every name: an unknown one still has to miss.
    EXPECT_LT(atlas.IndexOf("Icons/none-such"), 0);
    EXPECT_LT(atlas.IndexOf("Doobers/townhall"), 0) << "buildings do not fly";
}

TEST(CurrencyArtTest, CurrenciesDifferInColourAndLeaveTheCornersClear) {
    constexpr int kSize = 48;
    const Average coin = AverageColour(Home::PaintCurrencyArt("coin", kSize));
    const Average gem = AverageColour(Home::PaintCurrencyArt("gem", kSize));
    const Average unit = AverageColour(Home::PaintCurrencyArt("unit", kSize));
    // The margin of 80 out of 255 demands a clear difference in hue; the soldier below need only
    // be bluer than green.
    EXPECT_GT(coin.r, coin.b + 80) << "coins are gold";
    EXPECT_GT(gem.b, gem.r + 80) << "gems are blue";
    EXPECT_GT(unit.b, unit.g) << "a soldier wears blue";
    for (std::string_view name : Home::CurrencyArtNames()) {
        SCOPED_TRACE(std::string(name));
        const std::vector<uint8_t> rgba = Home::PaintCurrencyArt(name, kSize);
        // The size is asserted first because the fixed offsets below would otherwise read outside
        // the buffer.
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kSize * kSize * 4));
        EXPECT_EQ(rgba[3], 0) << "top-left corner";
        EXPECT_EQ(rgba[rgba.size() - 1], 0) << "bottom-right corner";
        // Four bytes a pixel, row by row: for 48 the centre is (24 * 48 + 24) * 4 = 4704, and its
        // alpha is at 4707.
        const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        EXPECT_EQ(rgba[centre + 3], 255) << "the middle is drawn";
    }
    // An unknown name gives an empty buffer, not a blank picture, so callers can tell the two
    // apart.
    EXPECT_TRUE(Home::PaintCurrencyArt("none-such", kSize).empty());
}

TEST(CurrencyArtTest, APictureAlreadyInTheAtlasIsKept) {
    Home::InstallCurrencyArt();
    platform::ui::SpriteAtlas atlas("ui");
    // A 4 by 4 picture takes 64 bytes, and its unusual size makes it recognisable later.
    const std::vector<uint8_t> own(4 * 4 * 4, 255);
    const int index = atlas.Add("Icons/gem", 4, 4, own);
    ASSERT_GE(index, 0);
    Home::AddCurrencyArt(atlas);
    EXPECT_EQ(atlas.IndexOf("Icons/gem"), index);
    // The index alone could stay the same if the picture were replaced in place; the width of 4
    // shows that it was not.
    EXPECT_EQ(atlas.Find("Icons/gem")->size.x, 4);
    EXPECT_GE(atlas.IndexOf("Doobers/gem"), 0);
}

} // namespace
