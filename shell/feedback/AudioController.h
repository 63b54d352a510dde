#pragma once
// One pooled audio source: the root of the feedback manager's controller template. Each frame
// while its object is active, once its source has stopped (finished, stopped, or never
// started), it raises OnComplete so that its borrower can hand it back.
#include "framework/util/Event.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class AudioController final : public platform::Component {
public:
    Qor::Event<AudioController&> OnComplete;

    // The source on this object (added when the template has none).
    platform::audio::AudioSource& AudioSource();

    void Awake() override;
    void Update() override;

private:
    platform::audio::AudioSource* audioSource = nullptr;
};
