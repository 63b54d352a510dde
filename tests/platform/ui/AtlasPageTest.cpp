// Atlas pages: what goes up to the texture factory, and where the page's pixels live.
#include "platform/ui/AtlasPage.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using platform::ui::AtlasPage;
using platform::ui::AtlasPageSet;
using testing_support::LogCapture;
using ui_test::FakeTextureFactory;

namespace {

// Checks where an atlas page's pixels live as it is blitted, flushed and moved between fake
// texture factories. AddPage blits a block before the set takes the page, so the first texture
// already holds it; later blits wait for Flush or a change of factory. The tests then read the
// fake's stored bytes through At and compare its update and read counters.
constexpr int kSize = 16;

std::vector<uint8_t> Block(int w, int h, uint8_t value) {
    return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, value);
}

// Reads the first of a pixel's four bytes, which is enough because Block fills all four alike. On
// a 16-wide page, (1, 1) is byte (16 + 1) * 4 = 68.
uint8_t At(const FakeTextureFactory::Texture& t, int x, int y) {
    return t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
}

// A page with a 2 x 2 block of 7 at (1, 1), added to `set` once the factory is in place.
AtlasPage& AddPage(AtlasPageSet& set) {
    auto page = std::make_unique<AtlasPage>(kSize);
    int x = 0, y = 0;
    EXPECT_TRUE(page->Allocate(2, 2, x, y));
    page->Blit(x, y, 2, 2, Block(2, 2, 7));
    set.Add(std::move(page));
    // The move left `page` null, so the reference has to come from the set, which now owns the
    // page.
    return set[set.Size() - 1];
}

TEST(AtlasPageTest, AReadableFactoryKeepsTheOnlyCopyAndLaterBlitsGoUpAsBlocks) {
    FakeTextureFactory first, second;
    AtlasPageSet set;
    set.SetTextureFactory(&first);
    AtlasPage& page = AddPage(set);
    EXPECT_FALSE(page.HoldsPixels()) << "the texture holds the page";
    const auto& made = first.textures.at(page.Texture());
    EXPECT_EQ(At(made, 1, 1), 7);

    int x = 0, y = 0;
    ASSERT_TRUE(page.Allocate(3, 1, x, y));
    page.Blit(x, y, 3, 1, Block(3, 1, 9));
    set.Flush();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(At(first.textures.at(page.Texture()), x + 2, y), 9);

    // Moving to another factory reads the page back, with a blit not yet uploaded.
    page.Blit(5, 5, 1, 1, Block(1, 1, 4));
    set.SetTextureFactory(&second);
    EXPECT_EQ(first.reads, 1);
    EXPECT_TRUE(first.textures.empty());
    const auto& moved = second.textures.at(page.Texture());
    EXPECT_EQ(At(moved, 1, 1), 7);
    EXPECT_EQ(At(moved, x, y), 9);
    EXPECT_EQ(At(moved, 5, 5), 4);
    // Never blitted, so it shows that untouched pixels arrive as zero.
    EXPECT_EQ(At(moved, 0, 0), 0);

    // Dropping the pages needs no copy.
    set.Clear();
    EXPECT_EQ(second.reads, 0);
    EXPECT_TRUE(second.textures.empty());
}

// A page on a factory that cannot read its textures back.
class UnreadableAtlasPageTest : public testing::Test {
protected:
    UnreadableAtlasPageTest() {
        // Must come before AddPage, so the page meets a factory that is already unreadable.
        factory.readable = false;
        set.SetTextureFactory(&factory);
        added = &AddPage(set);
    }
    // Declared before `set`, so the set is destroyed first, while the factory it points to still
    // exists.
    FakeTextureFactory factory;
    AtlasPageSet set;
    AtlasPage* added = nullptr;
};

TEST_F(UnreadableAtlasPageTest, ThePageKeepsItsPixelsAndUploadsOnlyTheChangedBlock) {
    AtlasPage& page = *added;
    EXPECT_TRUE(page.HoldsPixels());
    page.Blit(10, 2, 2, 1, Block(2, 1, 3));
    page.Blit(4, 12, 1, 2, Block(1, 2, 5));
    set.Flush();
    // The blits cover x 10..11, y 2 and x 4, y 12..13, so the joint block is x 4..11, y 2..13.
    EXPECT_EQ(factory.updates, 1) << "one block around both blits";
    const auto& t = factory.textures.at(page.Texture());
    EXPECT_EQ(At(t, 11, 2), 3);
    EXPECT_EQ(At(t, 4, 13), 5);
    EXPECT_EQ(At(t, 1, 1), 7);
    set.Flush();
    EXPECT_EQ(factory.updates, 1) << "nothing changed, nothing uploaded";

    // The page's own pixels are enough to build a new texture after a detach, hence no reads.
    set.SetTextureFactory(nullptr);
    EXPECT_EQ(factory.reads, 0);
    set.SetTextureFactory(&factory);
    EXPECT_EQ(At(factory.textures.at(page.Texture()), 11, 2), 3);
}

TEST(AtlasPageTest, APageThatCannotBeReadBackSaysSoAndStartsBlank) {
    class Forgetful final : public FakeTextureFactory {
    public:
        std::vector<uint8_t> ReadTexture(platform::render::TextureId) override { return {}; }
    };
    LogCapture logs;
    Forgetful lossy;
    FakeTextureFactory next;
    AtlasPageSet set;
    set.SetTextureFactory(&lossy);
    AtlasPage& page = AddPage(set);
    set.SetTextureFactory(&next);
    EXPECT_TRUE(logs.Contains("could not be read back", platform::log::Level::Error));
    const auto& t = next.textures.at(page.Texture());
    EXPECT_EQ(t.pixels.size(), static_cast<size_t>(kSize) * kSize * 4);
    EXPECT_EQ(At(t, 1, 1), 0);
}

TEST_F(UnreadableAtlasPageTest, BlitsOutsideThePageAreRefused) {
    AtlasPage& page = *added;
    // Columns 15 and 16 are asked for, but the last one is 15. A refused blit must also leave
    // nothing for Flush to upload.
    page.Blit(kSize - 1, 0, 2, 1, Block(2, 1, 1));
    page.Blit(-1, 0, 1, 1, Block(1, 1, 1));
    page.Blit(0, 0, 2, 2, Block(1, 1, 1)); // too few bytes
    set.Flush();
    EXPECT_EQ(factory.updates, 0);
}

} // namespace
