#pragma once
// One flying reward icon. A pick-up flies straight from the coin's place on screen to the gem
// counter; a blast waits its random delay, sprays out to a point around the source, rests, then
// accelerates to the counter. Positions are screen pixels; the icon destroys itself at the end.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::ui {
class RectTransform;
}

namespace Level::Hud {

class GemUI final : public platform::Component {
public:
    enum class AnimationType { Blast = 0, PickUp = 1 };
    static constexpr float kSmallRadiusDelayBound = 0.1f;

    float _viewportHeightSize = 0.05f;
    float _minBlastRadius = 1;
    float _maxBlastRadius = 1;
    float _blastSpeed = 0.2f;
    float _toDestinationSpeed = 0.4f;
    float _maxBlastDelay = 0.25f;
    float _toDestinationDelay = 0.5f;
    platform::Vec2 _start{};
    platform::Vec2 _target{};
    platform::Vec2 _blastTarget{};
    float _timePassed = 0;
    float _delay = 0;
    AnimationType _current = AnimationType::Blast;
    platform::Handle<platform::ui::RectTransform> _rect;

    // Where the icon was last placed, in screen pixels.
    platform::Vec2 Position() const { return m_Position; }

    // Timings whose flight ends as the icon does. With the defaults above a blast icon is gone
    // at 0.6 s, before its flight would start at 0.7 s; icons made without a template use these.
    void ApplyPlayableTimings();

    void Play(AnimationType type, platform::Vec2 start, platform::Vec2 target, bool smallRadius);
    void PlayBlast(platform::Vec2 start, platform::Vec2 target, bool smallRadius);
    void PlayPickUp(platform::Vec2 start, platform::Vec2 target);

    void Awake() override;
    void Update() override;

private:
    void Place(platform::Vec2 screen);

    platform::Vec2 m_Position{};
};

} // namespace Level::Hud
