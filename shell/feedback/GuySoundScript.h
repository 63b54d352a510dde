#pragma once
// One unit voice of the sound manager: separate sources for the two feet, the weapon, the
// voice, bounces and growth. While bound to a unit it follows it, one unit in front of it on
// the depth axis. Sound on is the settings' sound switch; Grow, Bounce and Splash ignore it.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/feedback/VoicedUnit.h"

#include <memory>
#include <vector>

class GuySoundScript final : public platform::Component {
public:
    using Clip = std::shared_ptr<const platform::audio::AudioClip>;

    platform::Handle<VoicedUnit> guy;
    platform::Handle<platform::audio::AudioSource> stepLSource, stepRSource, weaponSource, voiceSource,
        bounceSource, growSource;
    std::vector<Clip> chargeClips;
    // The foot of the last step.
    bool left = false;

    // Alternates feet, the first step on the left.
    void Step(const Clip& clip);
    // On the voice source when it is idle.
    void Pushed(const Clip& clip);
    void Dead(const Clip& clip);
    // On the voice source even when it plays.
    void Win(const Clip& clip);
    // On the weapon source when it is idle.
    void Attack(const Clip& clip);
    // A charge clip other than the one on the voice source, unless the voice plays.
    void Charge();
    void Grow(const Clip& clip);
    void Bounce(const Clip& clip, float strength);
    void Splash(const Clip& clip) { Bounce(clip, 1); }

    void Update() override { Follow(); }

private:
    void Follow();
    static bool SoundOn();
    static bool Idle(const platform::Handle<platform::audio::AudioSource>& source);
    static void PlayOn(const platform::Handle<platform::audio::AudioSource>& source, const Clip& clip);
};
