/*
 * Moves the shared listener to this object's position late in the frame, through a handle resolved
 * anew on each use.
 */
#include "shell/feedback/AudioListenerController.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Core::Audio {

platform::Transform* AudioListenerController::Listener() const {
    platform::audio::AudioListener* listener = _audioListenerTransform.Get();
    return listener ? &listener->GetTransform() : nullptr;
}

void AudioListenerController::Start() {
    _transform = &GetTransform();
    _audioListenerTransform = _audioListener;
}

void AudioListenerController::LateUpdate() {
    // _transform is null until Start has run, and the handle yields null once the listener is
    // gone; either case skips the move.
    if (platform::Transform* listener = Listener(); listener && _transform)
        listener->SetPosition(_transform->Position());
}

void AudioListenerController::OnDisable() {
    if (platform::Transform* listener = Listener()) listener->SetPosition({0, 0, 0});
}

} // namespace Core::Audio
