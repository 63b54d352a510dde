// How the governor picks and moves the quality: the stored level, the low-end pin, the
// creatives panel, the frame-rate average and the thresholds.
#include "platform/render/NullBackend.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/shell/quality/QualityFixture.h"

#include <memory>
#include <string>

using platform::storage::PlayerPrefs;
using Quality = OptimizeFPS::Quality;

namespace quality_test {
namespace {

// Runs the governor at fixed frame rates and checks the level it holds, stores and logs. Frames
// with game time running feed the counter and the fps average; StartLevel judges them once 300 are
// counted, moves at most one level and writes the result to the "quality" preference as 0 for
// High, 1 for Medium or 2 for Low. The stored level, the creatives flag and the device check
// decide the starting level, so they are set before the governor's first frame. The parameterized
// suite at the end removes the injected device check so that the renderer decides.
TEST_F(QualityTest, NewPlayerAtASteady50FpsMovesToLowAfter300FramesAndKeepsItNextRun) {
    OptimizeFPS* governor = MakeGovernor();
    StepAt(50, 1);
    EXPECT_EQ(governor->quality, Quality::Medium);
    EXPECT_EQ(QualityInForce::level, Quality::Medium);

    StepAt(50, 298); // 299 counted frames: too early to judge
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::Medium);
    // A set-up that comes too early to judge must not store anything either.
    EXPECT_FALSE(PlayerPrefs::HasKey("quality"));
    EXPECT_TRUE(logs.Contains("OptimizeFPS.StartLevel()"));

    // The 300th counted frame: 1 + 298 + 1. The same StartLevel call that did nothing a frame
    // earlier now lowers the level.
    StepAt(50, 1);
    EXPECT_LT(governor->fps, OptimizeFPS::lowThreshold);
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::Low);
    EXPECT_EQ(QualityInForce::level, Quality::Low);
    EXPECT_FALSE(QvGameGlobals::cuteBody);

    // The next run reads the stored level back from the file.
    Engine().Destroy(&governor->GetObject());
    // The destroyed governor had put Low in force, so High after this frame shows that the shared
    // level is restored when a governor goes away.
    Step();
    EXPECT_EQ(QualityInForce::level, Quality::High) << "no governor: full animation";
    // Drops the preferences held in memory; without it the next governor could find the level
    // there, and the file would go untested.
    PlayerPrefs::Reset();
    OptimizeFPS* next = MakeGovernor();
    Step();
    EXPECT_EQ(next->quality, Quality::Low);
}

TEST_F(QualityTest, MovesAtMostOneLevelPerSetUp) {
    // 2 is Low, which leaves two levels to climb.
    PlayerPrefs::SetInt("quality", 2);
    OptimizeFPS* governor = MakeGovernor();
    StepAt(60, 300);
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::Medium);
    // No frames run between the calls: the count and average already reached serve again, and one
    // more level is gained per call until High, where it stops.
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::High);
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::High);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), 0);
}

TEST_F(QualityTest, RateBetweenThresholdsKeepsTheLevelButStoresIt) {
    OptimizeFPS* governor = MakeGovernor();
    StepAt(57, 400);
    // Asserted first, so that changed thresholds stop the test here instead of showing up as a
    // puzzling level further down.
    ASSERT_GT(governor->fps, OptimizeFPS::lowThreshold);
    ASSERT_LT(governor->fps, OptimizeFPS::highThreshold);
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::Medium);
    // The key did not exist before, so reading 1 proves that a judged set-up stores the level even
    // when it stays the same.
    EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), 1);
}

TEST_F(QualityTest, LowEndDeviceIsPinnedLowAndNeverRewritesTheStoredLevel) {
    // 0 is High, the opposite of what the pin gives, so both ignoring and overwriting the stored
    // value would show.
    PlayerPrefs::SetInt("quality", 0);
    OptimizeFPS* governor = MakeGovernor(/*lowEnd=*/true);
    Step();
    EXPECT_EQ(governor->quality, Quality::Low);
    EXPECT_TRUE(logs.Contains("Not Vulkan, change to low end quality"));

    // The same rate raises an ordinary device by one level per set-up, so staying Low here is the
    // pin's doing.
    StepAt(60, 400);
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::Low);
    // The start-up message is contained in this one; the "(Low)" ending is what tells them apart.
    EXPECT_TRUE(logs.Contains("Not Vulkan, change to low end quality (Low)"));
    EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), 0);
}

TEST_F(QualityTest, CreativesPanelStartsHighAndNeverAdapts) {
    QvGameGlobals::creativesManagerOn = true;
    // Stored as Low, so starting High shows that the panel overrides the preference.
    PlayerPrefs::SetInt("quality", 2);
    OptimizeFPS* governor = MakeGovernor();
    // 30 fps over more than 300 frames would lower the level at the next set-up if the panel were
    // off.
    StepAt(30, 400);
    EXPECT_EQ(governor->quality, Quality::High);
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::High);
    EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), 2) << "not stored while the panel is on";
}

TEST_F(QualityTest, CreativesPanelOnALowEndDeviceStillRunsLow) {
    QvGameGlobals::creativesManagerOn = true;
    // With both conditions set the device check wins; the panel alone gives High, as the test
    // above shows.
    OptimizeFPS* governor = MakeGovernor(/*lowEnd=*/true);
    Step();
    EXPECT_EQ(governor->quality, Quality::Low);
}

TEST_F(QualityTest, FramesWithGameTimeStoppedNeitherCountNorMoveTheAverage) {
    OptimizeFPS* governor = MakeGovernor();
    StepAt(50, 100);
    const int counted = governor->counter;
    const float average = governor->fps;
    Engine().GetTime().SetTimeScale(0);
    // If these frames counted, the total would be 600 and the average would sink towards 10 fps,
    // so the set-up below would move to Low.
    StepAt(10, 500);
    EXPECT_EQ(governor->counter, counted);
    EXPECT_FLOAT_EQ(governor->fps, average);
    governor->StartLevel();
    EXPECT_EQ(governor->quality, Quality::Medium) << "still short of 300 counted frames";
}

// A GL context on a software rasterizer, as Mesa's llvmpipe reports it.
class SoftwareGl final : public platform::render::NullBackend {
public:
    // The plain NullBackend case expects Medium; with these two answers changed, the same backend
    // must lead to Low.
    bool HasGpu() const override { return true; }
    bool IsSoftwareRenderer() const override { return true; }
};

// Gives each case a plain function to point to, and each test a new backend whose ownership passes
// to the Renderer.
template <class Backend> std::unique_ptr<platform::render::RenderBackend> Make() {
    return std::make_unique<Backend>();
}

struct DeviceCase {
    const char* name;
    // A function pointer rather than a backend, because test parameters are copied and a
    // unique_ptr cannot be. Null means that no renderer service is added at all.
    std::unique_ptr<platform::render::RenderBackend> (*backend)();
    Quality expected;
};

class DeviceCheckTest : public QualityTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceCheckTest, ReadsTheRenderer) {
    // The renderer has to be in place before the governor's first frame, when the device is
    // checked.
    if (GetParam().backend)
        Engine().AddService(std::make_unique<platform::render::Renderer>(Engine(), GetParam().backend()));
    OptimizeFPS* governor = MakeGovernor();
    // MakeGovernor injects a fixed answer; clearing it before the step leaves the governor to its
    // own check.
    governor->lowEndDevice = nullptr;
    Step();
    EXPECT_EQ(governor->quality, GetParam().expected);
}

// The last argument turns each case's name into part of the test name, where googletest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Backends, DeviceCheckTest,
    ::testing::Values(DeviceCase{"NoRenderer", nullptr, Quality::Medium},
                      DeviceCase{"Headless", &Make<platform::render::NullBackend>, Quality::Medium},
                      DeviceCase{"SoftwareGl", &Make<SoftwareGl>, Quality::Low}),
    [](const ::testing::TestParamInfo<DeviceCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace quality_test
