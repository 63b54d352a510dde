#pragma once
// One star of a burst. It starts on the border of the party rectangle, a place along the
// perimeter given by its index, flies outwards (horizontally less for a wide rectangle), falls at
// 400 units/s², stretches its tail along its motion (unscaled time) and shrinks away over three
// times its speed in seconds (game time), then destroys itself. Positions are screen points. A
// star image without a sprite gets the UI atlas's star icon.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <string_view>

namespace platform::ui {
class RectTransform;
}

namespace Original {

class StarParticle final : public platform::Component {
public:
    static constexpr float kGravity = 400;
    static constexpr float kLaunchSpeed = 300;
    static constexpr float kTailPerSpeed = 150;
    static constexpr float kSecondsPerSpeed = 3;
    static constexpr std::string_view kShrinkRoutine = "Shrink";

    platform::Vec3 pos{};
    platform::Vec3 move{};
    platform::Vec3 tailScale{1, 1, 1};
    platform::Handle<platform::ui::RectTransform> rectTRN;
    platform::Handle<platform::Object> star;
    platform::Handle<platform::Object> tail;
    // Screen pixels per canvas unit.
    float scale = 1;
    float speed = 0;
    bool onlyUp = false;

    // Starts the star `index` of `amount` on the border of `party`.
    void Init(const platform::ui::RectTransform& party, int index, int amount, float canvasScale,
              float topSpeed);

    // The point at fraction `t` of the perimeter of a w × h rectangle around `centre`, walked
    // clockwise from the top-left corner (beyond 1 it goes on up the left edge).
    static platform::Vec2 PerimeterPoint(platform::Vec2 centre, float w, float h, float t);

    void Awake() override;
    void Update() override;

private:
    platform::Routine Shrink();
    void Place();
};

} // namespace Original
