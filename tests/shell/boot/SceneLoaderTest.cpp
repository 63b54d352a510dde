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

class SceneLoaderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Boot::BootFailure::Reset();
        auto& resources = Engine().Service<platform::resources::Resources>();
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
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], 0.0f);
    EXPECT_FALSE(std::isnan(loader.Progress()));
    EXPECT_EQ(done, 0) << "no load and no activation: not finished";
}

TEST_F(SceneLoaderTest, HeldLoadsFinishOnlyAfterActivation) {
    SceneLoader loader("B");
    Follow(loader);
    loader.AddScenes(std::vector<std::string>{"A", "B"});
    Run(loader, 10);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "held loads stop short of full";
    EXPECT_EQ(Engine().Scenes().GetSceneByName("A"), nullptr);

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
    EXPECT_EQ(&Engine().Scenes().ActiveScene(), &before);
}

TEST_F(SceneLoaderTest, MissingSceneOfTheListIsNamedAndTheRestStillFinishes) {
    SceneLoader loader("A");
    Follow(loader);
    loader.AddScenes(std::vector<std::string>{"A", "Nowhere"});
    EXPECT_EQ(loader.OperationCount(), 1u);
    EXPECT_TRUE(logs.Contains("'Nowhere'", Level::Error));
    loader.ActivateScenes();
    Run(loader, 10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Engine().QuitRequested());
    EXPECT_FALSE(Boot::BootFailure::Message());
}

TEST_F(SceneLoaderTest, MissingGameSceneEndsTheRunWithAMessageNamingIt) {
    SceneLoader loader("Game42");
    loader.AddScenes(std::vector<std::string>{"A", "Game42"});
    ASSERT_TRUE(Boot::BootFailure::Message());
    EXPECT_NE(Boot::BootFailure::Message()->find("'Game42'"), std::string::npos);
    EXPECT_TRUE(logs.Contains("Game42", Level::Error));
    EXPECT_TRUE(Engine().QuitRequested());
}

} // namespace
