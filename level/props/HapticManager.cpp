/*
 * Gathers vibration requests and plays them no more often than hapticMinTime allows. Touches and
 * the gate hook call Vibrate, which only records a preset and a pending flag; Update later plays
 * it. Awake removes its old subscriptions before adding new ones, and OnDestroy removes them
 * because the callbacks capture this component.
 */
#include "level/props/HapticManager.h"

#include "framework/commons/TouchManager.h"
#include "level/build/LevelManager.h"
#include "level/course/CourseGateSupport.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/monetization/GameGlobalsRemote.h"

using LudrekVantorel::Commons::Controls::TouchManager;

namespace {
platform::Handle<HapticManager> g_Instance;

GameGlobalsRemote Tune() {
    auto record = QvGameManager::gameGlobalsRemoteTune();
    return record ? *record : GameGlobalsRemote{};
}
bool VibrateOn() {
    // The switch function, when set, replaces the stored preference; a preference never stored
    // counts as on.
    if (HapticManager::vibrateSwitch) return HapticManager::vibrateSwitch();
    return platform::storage::PlayerPrefs::GetInt("vibrateOn", 1) != 0;
}
} // namespace

HapticManager* HapticManager::Instance() {
    return g_Instance.Get();
}

double HapticManager::Now() const {
    return GetEngine().GetTime().TimeSinceStart();
}

void HapticManager::Awake() {
    g_Instance = this;
    if (!_input) _input = TouchManager::instance;
    // Removed from the manager actually subscribed to, since _input may point to another by now.
    if (TouchManager* input = _subscribed.Get()) input->OnTouchDown.Remove(_touchToken);
    if (TouchManager* input = _input.Get()) {
        _touchToken = input->OnTouchDown.Add([this] { Vibrate(); });
        _subscribed = input;
    }
    // Starting the interval here holds back the first vibration too.
    lastVibrationTime = Now();
    CourseGateHooks::Get().vibrateMedium = [] {
        if (HapticManager* haptics = Instance()) haptics->Vibrate(Preset::MediumImpact);
    };
    LevelBuildHooks& level = LevelManager::Hooks();
    level.onLevelCleared.Remove(_clearToken);
    _clearToken = level.onLevelCleared.Add([this] { CleanUp(); });
}

void HapticManager::OnDestroy() {
    if (TouchManager* input = _subscribed.Get()) input->OnTouchDown.Remove(_touchToken);
    _subscribed.Reset();
    LevelManager::Hooks().onLevelCleared.Remove(_clearToken);
    if (g_Instance.Get() == this) {
        g_Instance.Reset();
        CourseGateHooks::Get().vibrateMedium = nullptr;
    }
}

void HapticManager::Vibrate(Preset preset) {
    if (QvGameManager::isSurvival && !Tune().hapticInSurvival) return;
    // Requests within one interval merge, and the latest preset wins.
    _eventRaised = true;
    hapticType = preset;
}

void HapticManager::Update() {
    if (!_eventRaised) return;
    const GameGlobalsRemote tune = Tune();
    const double now = Now();
    // The flag stays set, so an early request is delayed, not dropped: with a minimum of 0.1 and a
    // last play at 2.00, one made at 2.05 waits until just after 2.10.
    if (now <= lastVibrationTime + tune.hapticMinTime) return;
    lastVibrationTime = now;
    // With vibration off the request is still used up, so it does not play later when vibration is
    // turned on.
    if (VibrateOn() && tune.hapticEnabled) platform::services::Haptics::Get().Play(hapticType);
    _eventRaised = false;
}

void HapticManager::CleanUp() {}

void HapticManager::AddAndroidPermission() {
    platform::services::Haptics::Get().Vibrate();
}
