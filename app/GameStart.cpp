#include "app/GameStart.h"

#include "app/AutoPlay.h"
#include "app/GameTypes.h"
#include "app/ShopTest.h"
#include "app/TestUi.h"
#include "crowd/pools/InstallCrowd.h"
#include "crowd/zones/ZoneWiring.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/di/FrameworkStart.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UiFrameDemo.h"
#include "level/run/RunPlayerDataHost.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/ChannelKit.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Localization.h"
#include "platform/storage/PackagedAssets.h"
#include "platform/ui/UiService.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/flow/CheatOptions.h"

#include <filesystem>

namespace app {

namespace {
constexpr double kStoreAnswerSeconds = 1.0;

// Every language table under content/localization ("en.json" holds English).
void LoadTexts(platform::Engine& engine) {
    auto& texts = engine.Service<platform::services::Localization>();
    const std::filesystem::path folder = platform::storage::PackagedAssets::Root() / "localization";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") texts.LoadFile(entry.path().stem().string(), entry.path());
    if (error) platform::log::Errorf("ordwyn: no texts in {}: {}", folder.string(), error.message());
}
} // namespace

bool StartGame(platform::Engine& engine, const Options& options) {
    if (!framework::Start(engine)) {
        platform::log::Error("ordwyn: the framework was started on this engine already");
        return false;
    }
    RegisterGameTypes(platform::resources::ComponentRegistry::Instance());

    auto& resources = engine.Service<platform::resources::Resources>();
    Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator(
        [&resources](std::string_view path, platform::Object* parent) {
            return resources.Instantiate(path, parent);
        });
    // A store's own sheet takes a moment: the loading panel shows while it does.
    engine.Service<platform::sdk::PublisherSdk>().Store().SetAnswerSeconds(kStoreAnswerSeconds);
    engine.Service<platform::sdk::ChannelKit>();

    Boot::BootFailure::Reset();
    if (options.configFile)
        Project::ProjectInstaller::SetRemoteConfigOverrideFile(std::filesystem::path(*options.configFile));
    else
        Project::ProjectInstaller::SetRemoteConfigOverrideFile(std::nullopt);
    // The renderer goes before the UI service, which gives its textures back to it on the way out.
    engine.Service<platform::render::Renderer>();
    ConnectUiToRenderer(engine);
    if (options.uiDemo || options.shopTest) {
        // Over the game scene once it is the active scene.
        engine.AddSystem(platform::FramePhase::Update,
                         [&engine, demo = options.uiDemo, shop = options.shopTest, built = false]() mutable {
                             if (built || engine.Scenes().ActiveScene().Name() != "Game") return;
                             built = true;
                             if (demo && !Corvane::UIFramework::BuildUiFrameDemo(engine))
                                 platform::log::Error("ordwyn: the UI frame demo could not be built");
                             if (shop) BuildShopTest(engine);
                         });
    }

    LoadTexts(engine);
    Level::RunPlayerDataHost::Install();
    if (options.autoplay) StartAutoPlay(engine, options.levels);
    // The game scope's unit pools, and the units' and zones' ties to the level run.
    Crowd::InstallCrowd();
    Crowd::WireZoneWorldToLevelRun(Crowd::ZoneWorld::Current());

    // The run-wide debug entries, there before the first scene.
    static Game::CheatOptions cheats;
    cheats.Register();

    platform::log::Infof("Boot: loading the first scene '{}'", kFirstScene);
    engine.Scenes().LoadSceneAsync(kFirstScene, platform::LoadSceneMode::Single);
    return true;
}

} // namespace app
