// The app's start: from the first scene through the boot to the game scene, whose flow enters
// play for a new player and the menu for one who has won a level.
#include "app/GameStart.h"
#include "framework/di/DiContainer.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/DebugOptions.h"
#include "platform/ui/Button.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/GameScenePlaceholder.h"
#include "shell/boot/MetaServices.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/purchases/PurchaseManager.h"
#include "shell/monetization/purchases/PurchaseScreens.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/hud/CurrencyHudScreen.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace {

// The int parameter means what each suite makes of it: a saved level index here, an off/on flag in
// CheatsAtStartTest. ShopTestAtStartTest uses TEST_F and has no parameter, so GetParam must not be
// called there.
class GameStartTest : public testing_support::HeadlessTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        HeadlessTest::TearDown();
        // This and the next three are static state that outlives the engine. Left set, they would
        // carry this test's instantiator, wake hook, failure message and services into the next
        // start in the same process.
        Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
        Boot::GameScenePlaceholder::SetOnWake({});
        Boot::BootFailure::Reset();
        MetaServices::Reset();
    }
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (const auto& line : logs.Lines())
            if (line.text.starts_with("GameFSM: ")) out.push_back(line.text.substr(9));
        return out;
    }
};

TEST_P(GameStartTest, BootsIntoTheGameFlowByTheSavedLevel) {
    const int levelIndex = GetParam();
    // Set before the start, because the flow chooses between play and menu by the saved level.
    QvPlayerData::set_levelIndex(levelIndex);
    app::Options options;
    options.headless = true;
    ASSERT_TRUE(app::StartGame(Engine(), options));
    platform::SceneManager& scenes = Engine().Scenes();
    // Stops at the second transition, or after 240 steps if the boot stalls; the checks below then
    // fail instead of the test hanging.
    for (int i = 0; i < 240 && Transitions().size() < 2; ++i)
        Step();
    platform::Scene* game = scenes.GetSceneByName("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(&scenes.ActiveScene(), game);

    const std::vector<std::string> fresh = {"none -> GameLoadedState", "GameLoadedState -> MatchmakingState",
                                            "MatchmakingState -> GamePlayState"};
    // With no navigation bar to show, the main menu goes on to the play tab.
    const std::vector<std::string> returning = {"none -> GameLoadedState", "GameLoadedState -> MainMenuState",
                                                "MainMenuState -> MenuOriginalGameTabState"};
    // The wait above ends at two transitions and three are expected. The extra steps let the third
    // arrive, and would also expose an unwanted fourth, since the whole list is compared.
    Step(30);
    EXPECT_EQ(Transitions(), levelIndex == 0 ? fresh : returning);

    platform::render::Camera* camera = platform::render::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(&camera->GetObject().GetScene(), game);
    EXPECT_GT(Engine().Service<platform::render::Renderer>().Stats().instances, 0) << "the level is drawn";
    EXPECT_FALSE(Boot::BootFailure::Message());
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

// Index 0 is the new player and expects the fresh list; 4 stands for any player past the first
// level and expects the returning one.
INSTANTIATE_TEST_SUITE_P(LevelIndex, GameStartTest, testing::Values(0, 4));

// The run-wide cheats (gems, level jumps) are registered in a release build only for a
// developer who asked for them on the command line; a debug build always has them.
class CheatsAtStartTest : public GameStartTest {};

TEST_P(CheatsAtStartTest, ReleaseBuildRegistersCheatsOnlyWithTheDeveloperFlag) {
    app::Options options;
    options.headless = true;
    options.developer = GetParam() == 1;
    ASSERT_TRUE(app::StartGame(Engine(), options));
    // In a debug build both rows expect the cheats. In a release build row 0 expects neither and
    // row 1 expects both.
    const bool expected = Game::DeveloperMode::kDebugBuild || options.developer;
    auto& debug = platform::services::DebugOptions::Instance();
    // No step has run since StartGame, so the cheats must already be registered when it returns.
    EXPECT_EQ(debug.Find("Currency", "Add10000Gems") != nullptr, expected);
    EXPECT_EQ(debug.Find("Progression", "NextLevel") != nullptr, expected);
    // TearDown does not clear this request, so it is withdrawn here before another test starts the
    // game.
    Game::DeveloperMode::SetRequested(false);
}

INSTANTIATE_TEST_SUITE_P(DeveloperFlag, CheatsAtStartTest, testing::Values(0, 1));

// The --shop-test scene as the game builds it: the cells come from their template, buy through
// the purchase manager and stop selling no ads once ads are bought off; the ticket cell grants a
// ticket.
class ShopTestAtStartTest : public GameStartTest {
protected:
    static platform::ui::Button* BuyButton(platform::Object& panel, std::string_view cell) {
        // Builds a child path such as "NoAds/Buy". A missing cell or button gives null, which the
        // caller asserts on before using it.
        platform::Object* buy = panel.Find(std::string(cell) + "/Buy");
        return buy ? buy->GetComponent<platform::ui::Button>() : nullptr;
    }
};

TEST_F(ShopTestAtStartTest, CellsBuyThroughTheStoreAndStopSellingNoAdsOnceAdsAreOff) {
    app::Options options;
    options.headless = true;
    options.shopTest = true;
    ASSERT_TRUE(app::StartGame(Engine(), options));
    platform::Object* panel = nullptr;
    for (int i = 0; i < 600 && !panel; ++i) {
        Step();
        // During the first steps the container may not exist yet or may not have the frame bound,
        // so both are checked before Get.
        if (auto* container = Project::ProjectInstaller::DiContainer();
            container && container->Has<Corvane::UIFramework::UIFrame>())
            panel = container->Get<Corvane::UIFramework::UIFrame>().GetObject().Find("ShopTestPanel");
    }
    ASSERT_NE(panel, nullptr);
    Step(2); // the cells start
    auto& container = *Project::ProjectInstaller::DiContainer();
    auto& frame = container.Get<Corvane::UIFramework::UIFrame>();
    auto& model = container.Get<PlayerModel>();
    auto& currencies = container.Get<Data::CurrencyConfigData>();
    EXPECT_TRUE(frame.IsOpen<Project::Screens::CurrencyHudScreen>());

    // Every cell must be buyable first; otherwise the disabled buttons after the purchase would
    // prove nothing.
    for (const char* cell : {"NoAds", "Coins", "Gems", "StarterBundle", "Ticket"}) {
        ASSERT_NE(BuyButton(*panel, cell), nullptr) << cell;
        EXPECT_TRUE(BuyButton(*panel, cell)->IsInteractable()) << cell;
    }
    // Invoke runs the button's listeners directly, without pointer input. The loading panel must
    // be open as soon as it returns, while the purchase result comes some steps later.
    BuyButton(*panel, "NoAds")->OnClick().Invoke();
    EXPECT_TRUE(frame.IsOpen<LoadingPanel>());
    for (int i = 0; i < 180 && !frame.IsOpen<MessageBoxPopUp>(); ++i)
        Step();
    ASSERT_TRUE(frame.IsOpen<MessageBoxPopUp>());
    // Gives the cells time to take in the purchase before their buttons are read.
    Step(2);
    EXPECT_TRUE(Brindle::IsPremium());
    EXPECT_FALSE(BuyButton(*panel, "NoAds")->IsInteractable());
    EXPECT_FALSE(BuyButton(*panel, "StarterBundle")->IsInteractable()) << "it holds no ads";
    // Coins holds no ads removal, so it shows that only the affected cells were switched off.
    EXPECT_TRUE(BuyButton(*panel, "Coins")->IsInteractable());

    const Data::CurrencyData& hoplit = currencies.GetCurrencyById("hoplit");
    // The balance is read just before the click, so the check holds for any starting amount. No
    // step follows the click: the ticket must be granted within it, unlike the store purchase
    // above.
    const int tickets = model.GetCurrencyValue(hoplit);
    BuyButton(*panel, "Ticket")->OnClick().Invoke();
    EXPECT_EQ(model.GetCurrencyValue(hoplit), tickets + 1);
}

} // namespace
