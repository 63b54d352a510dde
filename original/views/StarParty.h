#pragma once
// A burst of UI stars that fly out of the border of a rectangle, fall under a constant pull,
// stretch a tail along their motion and shrink away. Every burst instantiates `amount` stars
// from the template and each star destroys itself when it has shrunk; the stars draw from the
// shared seeded generator, so a burst advances the level's sequence.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::audio {
class AudioSource;
}
namespace platform::ui {
class RectTransform;
}

namespace Original {

class StarParty final : public platform::Component {
public:
    int amount = 20;
    float maxSpeed = 1;
    std::string starTemplate = "UI/Original/StarParticle";
    // The stars' parent.
    platform::Handle<platform::ui::RectTransform> parentTRN;
    // The burst's own rectangle.
    platform::Handle<platform::ui::RectTransform> rectTRN;
    // The rectangle from whose border the stars start.
    platform::Handle<platform::ui::RectTransform> partyTRN;
    float size = 1;
    bool playOnEnable = false;
    // Moves the burst onto the in-level screen, over its object's place in the world.
    bool moveOnEnable = false;
    platform::Handle<platform::audio::AudioSource> audioSource;

    // Plays a burst; nothing while the burst's object is inactive in the hierarchy.
    void Show();
    // Scales the burst's node by `size` first.
    void Show(float newSize);
    int Bursts() const { return m_Bursts; }

    void OnEnable() override;

private:
    void MoveOntoGameScreen();
    int m_Bursts = 0;
};

} // namespace Original
