#include "app/GameStart.h"

#include "app/AutoPlay.h"
#include "app/GameTypes.h"
#include "app/ShopTest.h"
#include "app/TestUi.h"
#include "crowd/pools/InstallCrowd.h"
#include "crowd/powers/PowerContentTypes.h"
#include "crowd/zones/ZoneWiring.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/di/FrameworkStart.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/UiFrameDemo.h"
#include "level/course/Spawner.h"
#include "level/run/RunPlayerDataHost.h"
#include "platform/audio/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/ChannelKit.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/services/Localization.h"
#include "platform/storage/PackagedAssets.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiService.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/boot/SceneLoader.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/feedback/AudioManagerOld.h"
#include "shell/flow/CheatOptions.h"
#include "shell/monetization/VornSDK.h"

#include <array>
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
// The content the start cannot do without, checked before anything is built: a missing folder or
// settings file ends the start at once, named (scenes and templates are named when they fail).
bool CheckContent(const std::filesystem::path& root) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        Boot::BootFailure::Raise(platform::Format("the content folder '{}' is missing (ORDWYN_CONTENT_DIR "
                                                  "names another one); the game cannot start",
                                                  root.string()));
        return false;
    }
    for (std::string_view folder : {"templates", "data", "settings", "localization"})
        if (!std::filesystem::is_directory(root / folder, error)) {
            Boot::BootFailure::Raise(platform::Format(
                "the content folder '{}' has no '{}' folder; the game cannot start", root.string(), folder));
            return false;
        }
    const std::array<std::filesystem::path, 4> settings{
        root / platform::sdk::PublisherSdk::kProductsAsset,
        root / platform::sdk::PublisherSdk::kRemoteItemsAsset, root / VornSDK::kNicknamesAsset,
        platform::physics::PhysicsWorld::DefaultLayerMatrixPath()};
    for (const auto& file : settings)
        if (!std::filesystem::is_regular_file(file, error)) {
            Boot::BootFailure::Raise(
                platform::Format("the settings file '{}' is missing; the game cannot start", file.string()));
            return false;
        }
    return true;
}

// The errors logged while it lives: the cause of a failed build, for its message.
class ErrorsWhile {
public:
    ErrorsWhile()
        : m_Sink(platform::log::AddSink([this](platform::log::Level level, std::string_view text) {
              if (level >= platform::log::Level::Error && m_First.empty()) m_First = std::string(text);
          })) {}
    ~ErrorsWhile() { platform::log::RemoveSink(m_Sink); }
    ErrorsWhile(const ErrorsWhile&) = delete;
    ErrorsWhile& operator=(const ErrorsWhile&) = delete;
    const std::string& First() const { return m_First; }

private:
    std::string m_First;
    int m_Sink;
};

// Makes templates for the project's code; a project scope that cannot be made ends the start.
platform::Object* InstantiateTemplate(platform::resources::Resources& resources, std::string_view path,
                                      platform::Object* parent) {
    if (path != Corvane::InjectionFramework::ProjectContext::ProjectInstallerFilename)
        return resources.Instantiate(path, parent);
    ErrorsWhile errors;
    platform::Object* made = resources.Instantiate(path, parent);
    if (!made)
        Boot::BootFailure::Raise(platform::Format(
            "Boot: the project scope could not be made from the template '{}' ({}){}; the game cannot start",
            path, resources.DisplayFileFor(path),
            errors.First().empty() ? std::string() : ": " + errors.First()));
    return made;
}

} // namespace

bool StartGame(platform::Engine& engine, const Options& options) {
    if (!framework::Start(engine)) {
        platform::log::Error("ordwyn: the framework was started on this engine already");
        return false;
    }
    RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
    Boot::BootFailure::Reset();
    Boot::BootFailure::WatchStart(engine);
    auto& resources = engine.Service<platform::resources::Resources>();
    if (!CheckContent(resources.ContentRootPath())) return false;
    // Sound starts with the game (once its content is known to be there), and its first line
    // says where it goes.
    engine.Service<platform::audio::Audio>();
    AudioManagerOld::SetSpawnEvent(&Spawner::OnSpawn);
    Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator(
        [&resources](std::string_view path, platform::Object* parent) {
            return InstantiateTemplate(resources, path, parent);
        });
    // A store's own sheet takes a moment: the loading panel shows while it does.
    engine.Service<platform::sdk::PublisherSdk>().Store().SetAnswerSeconds(kStoreAnswerSeconds);
    engine.Service<platform::sdk::ChannelKit>();
    // A preferences write that failed (a full disk) is retried once its delay has run out, and
    // tried a last time at the quit.
    engine.AddSystem(platform::FramePhase::EndOfFrame, [] { platform::storage::PlayerPrefs::RetryIfDue(); });
    engine.AddQuitListener([] { platform::storage::PlayerPrefs::SaveBeforeQuit(); });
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
    if (options.autoplay) StartAutoPlay(engine, options.levels, options.shotAfter, options.survival);
    // The game scope's unit pools, and the units', zones' and powers' ties to the level run.
    Crowd::InstallCrowd();
    Crowd::WireZoneWorldToLevelRun(Crowd::ZoneWorld::Current());
    Powers::InstallPowers();

    // The run-wide debug entries, there before the first scene; a release build offers them
    // only to a developer.
    Game::DeveloperMode::SetRequested(options.developer);
    static Game::CheatOptions cheats;
    if (Game::DeveloperMode::Enabled())
        cheats.Register();
    else
        platform::log::Info("ordwyn: no debug cheats in this build (start with --developer for them)");

    platform::log::Infof("Boot: loading the first scene '{}'", kFirstScene);
    auto first = engine.Scenes().LoadSceneAsync(kFirstScene, platform::LoadSceneMode::Single);
    first->completed = [](platform::SceneLoad& load) {
        if (load.Failed()) Boot::SceneLoader::RaiseSceneFailure("first scene", kFirstScene);
    };
    return true;
}

} // namespace app
