// Image files decoded for textures: a PNG comes back pixel for pixel, a missing or broken file
// says why, and the renderer loads each texture file once and names the file it could not read.
#include "platform/render/ImageFile.h"
#include "platform/render/NullBackend.h"
#include "platform/render/PngFile.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <fstream>
#include <string>
#include <vector>

using namespace render_test;

namespace {

class ImageFileTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Engine().AddService(std::make_unique<Renderer>(Engine(), std::make_unique<NullBackend>()));
    }
    std::filesystem::path File(const char* name) const { return dir.Path() / name; }

    // A 3 x 2 image whose pixels all differ, alpha included.
    const std::vector<uint8_t> pixels{255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                                      10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    testing_support::TempDir dir;
};

TEST_F(ImageFileTest, APngReadsBackPixelForPixelTopRowFirst) {
    ASSERT_TRUE(WritePng(File("a.png"), pixels, 3, 2));
    std::string error;
    const auto image = ReadImageFile(File("a.png"), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgba, pixels);
}

TEST_F(ImageFileTest, AMissingEmptyOrBrokenFileSaysWhy) {
    std::ofstream(File("empty.png"));
    std::ofstream(File("broken.png")) << "\x89PNG not really";
    for (const char* name : {"missing.png", "empty.png", "broken.png"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(ReadImageFile(File(name), error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ImageFileTest, TheRendererLoadsATextureFileOnceAndNamesOneItCannotRead) {
    ASSERT_TRUE(WritePng(File("a.png"), pixels, 3, 2));
    const TextureId first = GetRenderer().TiledTextureFromFile(File("a.png"));
    EXPECT_NE(first, 0u);
    EXPECT_EQ(GetRenderer().TiledTextureFromFile(File("a.png")), first);

    EXPECT_EQ(GetRenderer().TiledTextureFromFile(File("missing.png")), 0u);
    EXPECT_TRUE(logs.Contains("missing.png", platform::log::Level::Error));
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 1);
    // Asked again, the file is not read again nor reported twice.
    EXPECT_EQ(GetRenderer().TiledTextureFromFile(File("missing.png")), 0u);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 1);
    logs.Clear();
}

} // namespace
