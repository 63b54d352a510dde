// The boot's scene loader: held loads, progress, the end, and scenes the content lacks.
#include "shell/boot/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "shell/boot/BootFailure.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Boot::SceneLoader;
using platform::log::Level;

// Runs the boot's scene loader against two small scenes, A and B, whose factories each create one
// object. A test queues scenes, releases them with ActivateScenes, and steps loader and engine in
// turn while Follow records progress values and counts completions. Loads that are not released
// stay pending, so a test that expects completion must activate first. Boot failures are kept in
// static state, which the fixture resets before and after each test.
class SceneLoaderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Boot::BootFailure::Reset();
        auto& resources = Engine().Service<platform::resources::Resources>();
        // The lambda copies the pointer, not the text; it stays valid after the loop because it
        // points to a string literal.
        for (const char* name : {"A", "B"})
            resources.RegisterFactory(std::string("Scenes/") + name, [this, name](platform::Object* parent) {
                return Engine().CreateObject(name, parent);
            });
    }
    void TearDown() override {
        Boot::BootFailure::Reset();
        HeadlessTest::TearDown();
    }

    // Steps the loader once per frame, as the routine runner does, for `frames` frames.
    void Run(SceneLoader& loader, int frames) {
        // The loader steps before the engine in each frame, and once it returns false no further
        // engine frame runs. The frame count is therefore an upper limit, not an exact number.
        for (int i = 0; i < frames && loader.Step(); ++i)
            Step();
    }

    std::vector<float> progress;
    int done = 0;
    void Follow(SceneLoader& loader) {
        loader.OnProgressChanged.Add([this](float p) { progress.push_back(p); });
        loader.OnDone.Add([this] { ++done; });
    }
};

TEST_F(SceneLoaderTest, ProgressIsZeroWhileNothingLoads) {
    SceneLoader loader("A");
    Follow(loader);
    EXPECT_TRUE(loader.Step());
    // Progress is reported even with nothing queued. A ratio over zero loads would be 0/0, which
    // is NaN, so zero has to come out as a case of its own.
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], 0.0f);
    EXPECT_FALSE(std::isnan(loader.Progress()));
    EXPECT_EQ(done, 0) << "no load and no activation: not finished";
}

TEST_F(SceneLoaderTest, HeldLoadsFinishOnlyAfterActivation) {
    SceneLoader loader("B");
    Follow(loader);
    loader.AddScenes(std::vector<std::string>{"A", "B"});
    // Nothing has been activated, so progress stops at 0.9 however many frames pass, and A is not
    // yet among the scenes.
    Run(loader, 10);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "held loads stop short of full";
    EXPECT_EQ(Engine().Scenes().GetSceneByName("A"), nullptr);

    // Later only this scene's address is compared, never its contents.
    platform::Scene& before = Engine().Scenes().ActiveScene();
    loader.ActivateScenes();
    Run(loader, 10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(loader.Step()) << "finished for good";
    ASSERT_NE(Engine().Scenes().GetSceneByName("A"), nullptr);
    EXPECT_NE(&before, Engine().Scenes().GetSceneByName("B"));
    EXPECT_EQ(&Engine().Scenes().ActiveScene(), Engine().Scenes().GetSceneByName("B"));
    EXPECT_EQ(logs.Count(Level::Error), 0);
}

TEST_F(SceneLoaderTest, NoSceneToActivateLeavesTheActiveSceneAlone) {
    platform::Scene& before = Engine().Scenes().ActiveScene();
    SceneLoader loader("");
    Follow(loader);
    loader.AddScene("A");
    loader.ActivateScenes();
    Run(loader, 10);
    EXPECT_EQ(done, 1);
    // Compared by address: the load of A completed and OnDone fired once, yet the active scene is
    // still the same object.
    EXPECT_EQ(&Engine().Scenes().ActiveScene(), &before);
}

TEST_F(SceneLoaderTest, AMissingSceneEndsTheRunWithAMessageNamingItAndItsFile) {
    // The game scene, or any other scene of the boot: the game cannot run without it.
    for (const char* missing : {"Game42", "Nowhere"}) {
        Boot::BootFailure::Reset();
        logs.Clear();
        SceneLoader loader("Game42");
        // The failure is already set when AddScenes returns, without a single step. In the first
        // pass the missing scene is also the one to activate; in the second it is merely queued.
        loader.AddScenes(std::vector<std::string>{"A", missing});
        ASSERT_TRUE(Boot::BootFailure::Message()) << missing;
        const std::string& message = *Boot::BootFailure::Message();
        EXPECT_NE(message.find(std::string("'") + missing + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("content/templates/Scenes/") + missing + ".json"),
                  std::string::npos)
            << message;
        EXPECT_TRUE(logs.Contains(missing, Level::Error));
        EXPECT_TRUE(Engine().QuitRequested());
    }
}

TEST_F(SceneLoaderTest, ASceneThatFailsToBuildEndsTheRunWithItsCause) {
    Engine().Service<platform::resources::Resources>().RegisterFactory(
        "Scenes/Broken", [](platform::Object*) {
            // This logged text must reappear in the failure message beside the scene's name,
            // because a null result alone carries no cause.
            platform::log::Error("broken: the scene's file is damaged");
            return nullptr;
        });
    SceneLoader loader("A");
    loader.AddScenes(std::vector<std::string>{"A", "Broken"});
    loader.ActivateScenes();
    Boot::BootFailure::WatchStart(Engine());
    Run(loader, 10);
    ASSERT_TRUE(Boot::BootFailure::Message());
    EXPECT_NE(Boot::BootFailure::Message()->find("'Broken' did not load"), std::string::npos);
    EXPECT_NE(Boot::BootFailure::Message()->find("broken: the scene's file is damaged"), std::string::npos)
        << *Boot::BootFailure::Message();
}

} // namespace
