// The 2D layer's batching into runs and vertices, and PNG files.
#include "platform/render/Batch2D.h"
#include "platform/render/PngFile.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

using namespace platform;
using namespace platform::render;

namespace {

// One input quad of a table row. Texture 0 stands for a solid colour, and clip -1 for no clip.
struct Item {
    TextureId texture;
    int clip;
};

// The parts of a Run2D that the table checks, copied out so that whole run lists compare with a
// single EXPECT_EQ.
struct RunShape {
    TextureId texture;
    int clip;
    // Both are in quads, not vertices: first 1 and count 2 cover the second and third quads.
    uint32_t first, count;
    bool operator==(const RunShape&) const = default;
};

// Lets a failed comparison print runs in readable form rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const RunShape& r) {
    return out << "{tex " << r.texture << " clip " << r.clip << " quads " << r.first << "+" << r.count << "}";
}

// A solid quad fits a run of whatever texture, and a run that began with solids takes the first
// real texture that follows. Textures 0, 7, 8 under one clip therefore give a run of texture 7
// from quad 0 with two quads, then one of texture 8 from quad 2. A change of clip splits even
// solids.
TEST(Batch2DTest, RunsBreakOnTextureOrClipButSolidQuadsJoinAny) {
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::vector<RunShape> runs;
    };
    const std::vector<Case> cases = {
        {"solids", {{0, -1}, {0, -1}, {0, -1}}, {{0, -1, 0, 3}}},
        {"solid then text then solid", {{0, -1}, {5, -1}, {0, -1}, {5, -1}}, {{5, -1, 0, 4}}},
        {"two textures", {{5, -1}, {6, -1}, {5, -1}}, {{5, -1, 0, 1}, {6, -1, 1, 1}, {5, -1, 2, 1}}},
        {"a clip starts a run",
         {{0, -1}, {0, 0}, {0, 0}, {0, -1}},
         {{0, -1, 0, 1}, {0, 0, 1, 2}, {0, -1, 3, 1}}},
        {"texture after solids", {{0, 0}, {7, 0}, {8, 0}}, {{7, 0, 0, 2}, {8, 0, 2, 1}}},
    };
    for (const Case& c : cases) {
        DrawList2D list;
        // Makes clip index 0 valid for the rows that use it; an unknown index would be logged and
        // drawn unclipped, which would change the expected runs.
        list.AddClip({0, 0, 10, 10});
        // The quads share one rectangle and an opaque colour, so texture and clip alone can split
        // runs and no quad is dropped as invisible.
        for (const Item& item : c.items)
            list.AddRect({0, 0, 4, 4}, {1, 1, 1, 1}, item.texture, 0, item.clip);
        Batch2D batch;
        batch.Append(list);
        std::vector<RunShape> got;
        for (const Run2D& r : batch.Runs())
            got.push_back({r.texture, r.clip, r.firstQuad, r.quadCount});
        EXPECT_EQ(got, c.runs) << c.name;
        EXPECT_EQ(batch.QuadCount(), c.items.size()) << c.name;
    }
}

// Clip indices are local to a list, so Append has to shift them: the clip that is 0 in b becomes 1
// in the batch, after the one from a.
TEST(Batch2DTest, ListsAppendWithTheirOwnClipsAndInvisibleQuadsAreDropped) {
    testing_support::LogCapture logs;
    DrawList2D a, b;
    a.AddRect({0, 0, 1, 1}, {1, 1, 1, 1}, 0, 0, a.AddClip({1, 2, 3, 4}));
    b.AddRect({0, 0, 1, 1}, {1, 1, 1, 0}); // fully transparent: nothing to draw
    b.AddRect({0, 0, 1, 1}, {1, 1, 1, 1}, 0, 0, b.AddClip({5, 6, 7, 8}));
    b.AddRect({0, 0, 1, 1}, {1, 1, 1, 1}, 0, 0, 4); // no such clip
    b.AddRect({0, 0, 1, 1}, {1, 1, 1, 1}, 0, 0, 4);
    Batch2D batch;
    batch.Append(a);
    batch.Append(b);
    ASSERT_EQ(batch.Clips().size(), 2u);
    EXPECT_EQ(batch.Clips()[1].x, 5);
    // The two quads with the bad index both fall back to -1 and so share the third run. Five quads
    // were added and the transparent one is gone, which leaves four.
    ASSERT_EQ(batch.Runs().size(), 3u);
    EXPECT_EQ(batch.Runs()[0].clip, 0);
    EXPECT_EQ(batch.Runs()[1].clip, 1);
    EXPECT_EQ(batch.Runs()[2].clip, -1);
    EXPECT_EQ(batch.QuadCount(), 4u);
    // Two quads name the missing clip, yet a single error is expected, so a broken list does not
    // flood the log.
    EXPECT_EQ(logs.Count(log::Level::Error), 1);
    EXPECT_TRUE(logs.Contains("quad names clip 4 of 1; drawn unclipped"));
    batch.Clear();
    EXPECT_EQ(batch.QuadCount(), 0u);
    EXPECT_TRUE(batch.Clips().empty());
}

TEST(Batch2DTest, VerticesCarryTheQuadsOwnFrameForRoundedCorners) {
    DrawList2D list;
    list.AddRect({10, 20, 100, 40}, {1, 0, 0, 1}, 0, 50); // radius clamps to half the height
    list.AddRect({0, 0, 10, 10}, {1, 1, 1, 1}, 3, 4);     // textured: never rounded
    Quad2D glyph;
    glyph.corners[1] = {8, 0};
    glyph.corners[2] = {8, 8};
    glyph.corners[3] = {0, 8};
    glyph.texture = 3;
    glyph.alphaTexture = true;
    list.Add(glyph);
    Batch2D batch;
    batch.Append(list);
    // Four vertices per quad, in the order added: the quads start at v[0], v[4] and v[8].
    auto v = batch.Vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].position, (Vec2{10, 20}));
    EXPECT_EQ(v[2].position, (Vec2{110, 60}));
    // Local positions are measured from the quad's centre, here (60, 40), so corner (10, 20)
    // becomes (-50, -20).
    EXPECT_EQ(v[0].local, (Vec2{-50, -20}));
    EXPECT_EQ(v[2].local, (Vec2{50, 20}));
    EXPECT_EQ(v[0].halfSize, (Vec2{50, 20}));
    EXPECT_FLOAT_EQ(v[0].radius, 20);
    // Mode tells the three kinds of quad apart: 0 solid, 1 textured, 2 texture used as alpha.
    EXPECT_FLOAT_EQ(v[0].mode, 0);
    EXPECT_FLOAT_EQ(v[4].radius, 0);
    EXPECT_FLOAT_EQ(v[4].mode, 1);
    EXPECT_FLOAT_EQ(v[8].mode, 2);
    EXPECT_EQ(v[6].uv, (Vec2{1, 1}));
}

TEST(PngFileTest, EncodesPixelsTopRowFirstAndRefusesWrongSizes) {
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                         9,   9, 9, 255, 1, 2,   3, 255, 4, 5, 6,   255};
    auto png = EncodePng(pixels, 3, 2);
    ASSERT_TRUE(png);
    int w = 0, h = 0, n = 0;
    stbi_uc* back = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png->data()),
                                          static_cast<int>(png->size()), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Comparing the bytes in order also proves the row order, since the two rows hold different
    // pixels.
    EXPECT_EQ(std::vector<uint8_t>(back, back + pixels.size()), pixels);
    stbi_image_free(back);
    // The 24 bytes hold six RGBA pixels; 2 x 2 needs 16 bytes, and a zero width is refused too.
    EXPECT_FALSE(EncodePng(pixels, 2, 2));
    EXPECT_FALSE(EncodePng(pixels, 0, 6));
}

TEST(PngFileTest, WritesAtomicallyAndNamesThePathOnFailure) {
    testing_support::TempDir dir;
    testing_support::LogCapture logs;
    const std::vector<uint8_t> pixel = {1, 2, 3, 255};
    auto path = dir.Path() / "one.png";
    ASSERT_TRUE(WritePng(path, pixel, 1, 1));
    auto bytes = storage::ReadFile(path);
    ASSERT_TRUE(bytes);
    // A PNG signature has its three letters after one leading byte, hence the offset of 1.
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    // The parent directory does not exist and is not created, so the write itself fails; the 2 x 1
    // call below fails earlier, at encoding, for want of 8 bytes.
    EXPECT_FALSE(WritePng(dir.Path() / "missing" / "two.png", pixel, 1, 1));
    EXPECT_TRUE(logs.Contains("missing/two.png", log::Level::Error));
    EXPECT_FALSE(WritePng(dir.Path() / "three.png", pixel, 2, 1));
    EXPECT_TRUE(logs.Contains("PNG '" + (dir.Path() / "three.png").string() +
                              "': cannot encode 2x1 pixels from 4 bytes"));
}

} // namespace
