// The castle tab's screen switches the music around a raid: the game's while it runs, the
// city's once it has closed; a screen gone hears neither.
#include "framework/di/ProjectContext.h"
#include "framework/signals/SignalHub.h"
#include "meta/home/HomeScreens.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowSignals.h"
#include "tests/support/Headless.h"

namespace {

class CastleScreenTest : public testing_support::HeadlessTest {};

TEST_F(CastleScreenTest, RaidSignalsSwitchTheMusicUntilTheScreenIsGone) {
    SoundManager* sound = Create("SoundManager")->AddComponent<SoundManager>();
    ASSERT_EQ(SoundManager::Instance(), sound);
    Corvane::SignalHub::SignalHub hub;
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    container.RegisterInstance(hub); // the project scope's hub
    platform::Object* object = Create("CastleScreen");
    auto* screen = object->AddComponent<Home::CastleScreen>();
    screen->_signalHub = &hub;
    Step(); // started

    hub.Get<Raid::OpenRaidSignal>().Dispatch();
    EXPECT_EQ(sound->state, MusicState::game);
    hub.Get<Raid::ExitRaidSignal>().Dispatch();
    EXPECT_EQ(sound->state, MusicState::city);

    Engine().Destroy(object);
    Step();
    sound->PlayMenuMusic();
    hub.Get<Raid::OpenRaidSignal>().Dispatch();
    EXPECT_EQ(sound->state, MusicState::menu);
    container.UnregisterInstance(hub);
}

} // namespace
