#pragma once
// Carries the application's one audio listener (bound by the project scope) along with this
// object: after every update the listener takes this object's position, and while the
// controller is disabled the listener waits at the origin.
#include "framework/di/InjectDescriptor.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Core::Audio {

class AudioListenerController final : public platform::Component,
                                      public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(AudioListenerController, d) { d.Field(&AudioListenerController::_audioListener); }

public:
    platform::audio::AudioListener* _audioListener = nullptr;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    platform::Transform* Listener() const;

    // Held by handle: the listener lives in the project scope and may go first at exit.
    platform::Handle<platform::audio::AudioListener> _audioListenerTransform;
    platform::Transform* _transform = nullptr;
};

} // namespace Core::Audio
