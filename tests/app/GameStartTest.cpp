// The app's start: from the first scene to the game scene, which shows the test scene.
#include "app/GameStart.h"
#include "framework/di/ProjectContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/GameScenePlaceholder.h"
#include "shell/boot/MetaServices.h"
#include "tests/support/Headless.h"

namespace {

class GameStartTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        HeadlessTest::TearDown();
        Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
        Boot::GameScenePlaceholder::SetOnWake({});
        Boot::BootFailure::Reset();
        MetaServices::Reset();
    }
};

TEST_F(GameStartTest, BootsToTheGameSceneAndShowsTheTestScene) {
    app::Options options;
    options.headless = true;
    ASSERT_TRUE(app::StartGame(Engine(), options));
    platform::SceneManager& scenes = Engine().Scenes();
    for (int i = 0; i < 120 && &scenes.ActiveScene() != scenes.GetSceneByName("Game"); ++i)
        Step();
    platform::Scene* game = scenes.GetSceneByName("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(&scenes.ActiveScene(), game);
    platform::render::Camera* camera = platform::render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(&camera->GetObject().GetScene(), game) << "the test scene belongs to the game scene";
    Step(2);
    EXPECT_GT(Engine().Service<platform::render::Renderer>().Stats().instances, 0);
    EXPECT_FALSE(Boot::BootFailure::Message());
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
