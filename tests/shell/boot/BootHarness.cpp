/*
 * Starts the game for a test as the program would, but headless and on a clock the test advances.
 * The constructor clears the static state an earlier run may have left, builds the engine, runs
 * the start hooks, registers the content types and connects the template loader. Tests then load a
 * scene and step frames until what they wait for holds. The destructor shuts the engine down and
 * clears the static state again, so that runs can follow one another in one process.
 */
#include "app/GameTypes.h"
#include "crowd/pools/InstallCrowd.h"
#include "tests/shell/boot/BootHarness.h"

#include "framework/di/FrameworkStart.h"
#include "framework/di/ProjectContext.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/util/UtilTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/ChannelKit.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiContentTypes.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/GameScenePlaceholder.h"
#include "shell/boot/MetaServices.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/boot/ShellBootTypes.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/player/ShellPlayerTypes.h"

namespace boot_testing {

BootHarness::BootHarness(const std::filesystem::path& dataDir) {
    // These settings are static and outlive an engine, so they are put in order before the new one
    // exists and can read them.
    platform::storage::DataFolder::SetPath(dataDir);
    platform::storage::PlayerPrefs::Reset();
    Boot::BootFailure::Reset();
    Boot::GameScenePlaceholder::SetOnWake({});
    Project::ProjectInstaller::SetRemoteConfigOverrideFile(std::nullopt);
    // Each step is exactly 1/60 of a second, so StepUntil's default of 600 frames is ten seconds
    // of game time.
    m_Engine = std::make_unique<platform::Engine>(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
    m_Engine->App().headless = true;
    framework::Start(*m_Engine);
    // The boot ends in the real game scene, so every type its content names is known.
    app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
    Crowd::InstallCrowd();
    auto& resources = m_Engine->Service<platform::resources::Resources>();
    // The function holds a reference to a service of this engine and is valid only as long as the
    // engine lives, so the destructor replaces it with an empty one.
    Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator(
        [&resources](std::string_view path, platform::Object* parent) {
            return resources.Instantiate(path, parent);
        });
    m_Engine->Service<platform::sdk::PublisherSdk>();
    m_Engine->Service<platform::sdk::ChannelKit>();
}

BootHarness::~BootHarness() {
    // Raised while the engine still exists, so whoever listens can use its services for the last
    // time. The static state is cleared after the engine is gone.
    m_Engine->RaiseQuitting();
    m_Engine.reset();
    Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
    MetaServices::Reset();
    Boot::BootFailure::Reset();
    platform::storage::PlayerPrefs::Reset();
    platform::storage::DataFolder::SetPath({});
}

Corvane::InjectionFramework::DiContainer& BootHarness::Container() const {
    return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
}

void BootHarness::LoadFirstScene(std::string_view name) {
    // Only starts the load; the scene arrives over the frames stepped afterwards.
    m_Engine->Scenes().LoadSceneAsync(name, platform::LoadSceneMode::Single);
}

bool BootHarness::StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        // Checked before each step, so a condition that already holds costs no frame.
        if (done()) return true;
        Step();
    }
    // One more look after the last frame, so a condition met by exactly the final step still
    // counts.
    return done();
}

} // namespace boot_testing
