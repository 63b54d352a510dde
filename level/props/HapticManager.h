#pragma once
// The level scene's one haptic front. Any code queues a preset; at most one plays per remote
// hapticMinTime of game time (the latest request of a burst wins, none is lost while game time
// stands still), only when the player's vibration switch and the remote hapticEnabled allow it.
// Survival ignores requests unless hapticInSurvival. Every touch-down queues a medium impact.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/services/Haptics.h"

#include <functional>

namespace LudrekVantorel::Commons::Controls {
class TouchManager;
}

class HapticManager : public platform::Component {
public:
    using Preset = platform::services::HapticPreset;

    // The scene's haptic front, or none.
    static HapticManager* Instance();
    // The player's vibration switch (the settings view binds it); unset reads the preference
    // "vibrateOn", on when absent.
    static inline std::function<bool()> vibrateSwitch;

    // The touch input to answer; the scene's TouchManager when not set.
    platform::Handle<LudrekVantorel::Commons::Controls::TouchManager> _input;

    void Vibrate(Preset preset);
    void Vibrate() { Vibrate(Preset::MediumImpact); }
    // Stops a haptic now playing (the device stand-in plays none for long: nothing to stop).
    void CleanUp();
    // One plain device vibration.
    void AddAndroidPermission();

    bool Pending() const { return _eventRaised; }
    Preset PendingPreset() const { return hapticType; }
    double LastVibrationTime() const { return lastVibrationTime; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    double Now() const;

    double lastVibrationTime = 0;
    bool _eventRaised = false;
    Preset hapticType = Preset::MediumImpact;
    platform::Handle<LudrekVantorel::Commons::Controls::TouchManager> _subscribed;
    Qor::Event<>::Token _touchToken = 0;
    Qor::Event<>::Token _clearToken = 0;
};
