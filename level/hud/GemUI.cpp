/*
 * Flies one icon along a path worked out anew each frame from the time elapsed. Play stores the
 * end points, resets the clock and chooses the flight; Update then places the icon and, once the
 * flight's total time has passed, destroys the object. Place turns screen pixels into the parent
 * rectangle's coordinates.
 */
#include "level/hud/GemUI.h"

#include "framework/commons/Interpolate.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace Level::Hud {

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;

void GemUI::Awake() {
    if (!_rect.Get()) _rect = GetComponent<platform::ui::RectTransform>();
    // A square a fixed share of the screen's height.
    if (platform::ui::RectTransform* rect = _rect.Get())
        if (platform::ui::Canvas* canvas = rect->GetCanvas())
            if (auto* root = canvas->GetComponent<platform::ui::RectTransform>()) {
                // The side is measured against the root canvas rectangle, not in screen pixels:
                // 0.05 of a root 1920 high gives a 96 by 96 icon.
                const float side = _viewportHeightSize * root->Size().y;
                rect->SetSizeDelta({side, side});
            }
}

void GemUI::ApplyPlayableTimings() {
    _minBlastRadius = 120;
    _maxBlastRadius = 260;
    _blastSpeed = 0.35f;
    _toDestinationSpeed = 0.5f;
    _maxBlastDelay = 0.25f;
    _toDestinationDelay = 0.15f;
}

void GemUI::Play(AnimationType type, platform::Vec2 start, platform::Vec2 target, bool smallRadius) {
    _current = type;
    if (type == AnimationType::PickUp)
        PlayPickUp(start, target);
    else
        PlayBlast(start, target, smallRadius);
}

void GemUI::PlayPickUp(platform::Vec2 start, platform::Vec2 target) {
    _start = start;
    _target = target;
    _timePassed = 0;
}

void GemUI::PlayBlast(platform::Vec2 start, platform::Vec2 target, bool smallRadius) {
    _start = start;
    platform::Vec2 u;
    // Draws points in a square until one falls inside the unit circle, which spreads them evenly
    // over the disc. (0.9, 0.8) gives 1.45 and is drawn again; (0.6, 0.5) gives 0.61 and is kept.
    // The vector is not normalized, so radius is the farthest the icon can land, not the exact
    // distance.
    do {
        u = {platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-1.0f, 1.0f)};
    } while (u.x * u.x + u.y * u.y > 1.0f);
    float radius = 0;
    float delayBound = _maxBlastDelay;
    if (smallRadius) {
        // With a maximum of 260 the small radius lies between 52 and 104.
        radius = platform::Random::Range(_maxBlastRadius / 5, 2 * _maxBlastRadius / 5);
        delayBound = kSmallRadiusDelayBound;
        _maxBlastDelay = kSmallRadiusDelayBound;
    } else {
        radius = platform::Random::Range(_minBlastRadius, _maxBlastRadius);
    }
    _blastTarget = start + u * radius;
    _target = target;
    _timePassed = 0;
    _delay = platform::Random::Range(0.0f, delayBound);
}

// The pixel position is recorded even if the conversion fails, in which case the icon stays where
// it was. Without a rectangle the pixels are used directly as the transform's position.
void GemUI::Place(platform::Vec2 screen) {
    m_Position = screen;
    platform::ui::RectTransform* rect = _rect.Get();
    if (!rect) {
        GetTransform().SetPosition({screen.x, screen.y, 0});
        return;
    }
    platform::ui::RectTransform* parent = rect->ParentRect();
    platform::Vec2 local;
    if (parent && parent->ScreenToLocal(screen, local)) rect->SetAnchoredPosition(local);
}

void GemUI::Update() {
    if (_current == AnimationType::PickUp) {
        if (_timePassed > _toDestinationSpeed) {
            GetEngine().Destroy(&GetObject());
            return;
        }
        Place(Interpolate::Between(_start, _target)
                  .In(_toDestinationSpeed)
                  .WithEase(Ease::EaseOutQuad)
                  .At(_timePassed, false));
    } else {
        if (_timePassed > _blastSpeed + _toDestinationSpeed) {
            GetEngine().Destroy(&GetObject());
            return;
        }
        // The delay is taken out of each leg's duration, so every icon of a burst with the same
        // timings ends at the same age, whatever delay it drew.
        Place(Interpolate::Between(_start, _blastTarget)
                  .In(_blastSpeed - _delay)
                  .WithDelay(_delay)
                  .WithEase(Ease::EaseOutQuad)
                  .Between(_blastTarget, _target)
                  .In(_toDestinationSpeed - _toDestinationDelay)
                  .WithDelay(_toDestinationDelay)
                  .WithEase(Ease::EaseInQuad)
                  .At(_timePassed, false));
    }
    // Advancing the clock after placing makes the first update draw the icon exactly at its start.
    _timePassed += GetEngine().GetTime().DeltaTime();
}

} // namespace Level::Hud
