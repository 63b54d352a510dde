/*
 * Moves and draws one star of a burst by hand, without physics. Init must come first: it picks the
 * start point on the party's border, the launch velocity and the speed from which the lifetime
 * follows. Update then integrates `move` into `pos`, and Place turns that screen point into an
 * anchored position under the current parent. The Shrink routine runs beside Update, scales the
 * whole node down and ends by destroying the object. Velocities are in canvas units, positions in
 * screen pixels, and `scale` converts between them.
 */
#include "original/views/StarParticle.h"

#include "framework/util/QvLerp.h"
#include "framework/util/QvMath.h"
#include "framework/util/QvRandom.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Original {

namespace {

// Below this length a direction counts as none, which keeps Init from dividing by zero.
constexpr float kMinDirection = 1e-5f;
constexpr float kEndScale = 0.001f;

platform::Vec2 Lerp(platform::Vec2 a, platform::Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The fraction of a stretch of the perimeter; an edge of no length starts where it ends.
float Within(float t, float from, float length) {
    return length > 0 ? (t - from) / length : 0.0f;
}

} // namespace

// Needs the star's object to carry an Image; one that already has a sprite is left alone. The
// default icons go into the atlas before the lookup, so that the star can be found there.
void StarParticle::Awake() {
    if (!rectTRN.Get()) rectTRN = GetComponent<platform::ui::RectTransform>();
    platform::Object* starObject = star.Get();
    platform::ui::Image* image = starObject ? starObject->GetComponent<platform::ui::Image>() : nullptr;
    if (!image || image->GetSprite().IsSet()) return;
    platform::ui::SpriteAtlas& atlas = GetEngine().Service<platform::ui::UiService>().Sprites();
    platform::ui::AddDefaultIcons(atlas);
    if (std::optional<platform::ui::Sprite> icon =
            atlas.Find(platform::ui::IconName(platform::ui::Icon::Star)))
        image->SetSprite(*icon);
}

// Each edge takes a share of t equal to its share of the perimeter. For w 300 and h 100 the top
// takes 0.375 and a side 0.125, so t = 0.4375 lies on the right edge, (0.4375 - 0.375) / 0.125 =
// 0.5 of the way down. A rectangle without size gives its centre.
platform::Vec2 StarParticle::PerimeterPoint(platform::Vec2 c, float w, float h, float t) {
    const float perimeter = 2 * (w + h);
    if (perimeter <= 0) return c;
    const platform::Vec2 topLeft{c.x - 0.5f * w, c.y + 0.5f * h};
    const platform::Vec2 topRight{c.x + 0.5f * w, c.y + 0.5f * h};
    const platform::Vec2 bottomRight{c.x + 0.5f * w, c.y - 0.5f * h};
    const platform::Vec2 bottomLeft{c.x - 0.5f * w, c.y - 0.5f * h};
    const float top = w / perimeter, side = h / perimeter;
    if (t <= top) return Lerp(topLeft, topRight, Within(t, 0, top));
    if (t <= top + side) return Lerp(topRight, bottomRight, Within(t, top, side));
    if (t <= 2 * top + side) return Lerp(bottomRight, bottomLeft, Within(t, top + side, top));
    return Lerp(bottomLeft, topLeft, Within(t, 2 * top + side, side));
}

// The random draws come from a shared generator, so adding, dropping or reordering one changes all
// that is drawn after it.
void StarParticle::Init(const platform::ui::RectTransform& party, int index, int amount, float canvasScale,
                        float topSpeed) {
    scale = canvasScale;
    // The party's rectangle on screen: its place and size in pixels, whatever scales lie between.
    const platform::render::Rect bounds = party.ScreenBounds();
    const platform::Vec2 centre{bounds.x + 0.5f * bounds.w, bounds.y + 0.5f * bounds.h};
    // The random term breaks up the even spacing. Index 19 of 20 starts from 0.95, so a draw above
    // 0.5 carries t past 1. An amount of 0 divides by 1.
    const float t =
        static_cast<float>(index) / static_cast<float>(std::max(amount, 1)) + QvRandom::value() * 0.1f;
    const platform::Vec2 start = PerimeterPoint(centre, bounds.w, bounds.h, t);
    pos = {start.x, start.y, 0};

    platform::Vec3 direction{start.x - centre.x, start.y - centre.y, 0};
    direction = direction * QvRandom::Range(0.5f, 1.0f);
    // For a 400 by 100 party the sideways part is divided by 4, so stars from the short sides
    // don't dominate the direction. A party of no height or width skips this.
    if (bounds.h > 0 && bounds.w / bounds.h > 0) direction.x /= bounds.w / bounds.h;
    // A star starting below the centre loses its downward part and leaves sideways.
    if (onlyUp) direction.y = std::max(direction.y, 0.0f);
    speed = QvRandom::Range(0.25f * topSpeed, topSpeed);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Dividing by the length leaves only `speed` to set the pace: 0.5 launches at 150 canvas units
    // per second. A star with no direction starts at rest and just falls.
    move = length < kMinDirection ? platform::Vec3{} : direction * (speed * kLaunchSpeed / length);

    if (platform::Object* tailObject = tail.Get()) tailScale = tailObject->GetTransform().LocalScale();
    const float starScale = QvRandom::Range(0.5f, 1.5f);
    if (platform::Object* s = star.Get()) s->GetTransform().SetLocalScale({starScale, starScale, starScale});
    Place();
    // Started last because Shrink derives its duration from `speed`.
    if (GetObject().ActiveInHierarchy()) StartRoutine(kShrinkRoutine, Shrink());
}

void StarParticle::Update() {
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    // Gravity changes the velocity before the position is moved, so this frame's step already
    // includes it.
    move.y -= kGravity * dt;
    pos = pos + move * (scale * dt);
    Place();
    if (platform::Object* t = tail.Get()) {
        const float length = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
        platform::Transform& transform = t->GetTransform();
        // At 300 units per second the tail's y scale is 2, replacing its own; x and z stay as Init
        // found them.
        transform.SetLocalScale({tailScale.x, length / kTailPerSpeed, tailScale.z});
        transform.SetLocalEulerAngles({0, 0, QvMath::GetAngle(move.x, -move.y, true)});
    }
}

void StarParticle::Place() {
    platform::ui::RectTransform* rect = rectTRN.Get();
    platform::Object* above = GetObject().Parent();
    platform::ui::RectTransform* parent =
        above ? above->GetComponent<platform::ui::RectTransform>() : nullptr;
    platform::Vec2 local{pos.x, pos.y};
    // When the point can't be converted, the star keeps its last anchored position while `pos`
    // moves on.
    if (!rect || !parent || !parent->ScreenToLocal({pos.x, pos.y}, local)) return;
    // Anchored at the parent's pivot, the anchored position is the point relative to the pivot.
    rect->SetAnchors(parent->Pivot(), parent->Pivot());
    rect->SetAnchoredPosition(local);
}

// A speed of 0.5 gives 1.5 seconds. A duration of 0 skips the loop and destroys the star at once.
platform::Routine StarParticle::Shrink() {
    const float duration = speed * kSecondsPerSpeed;
    float elapsed = 0;
    platform::Transform& transform = GetTransform();
    while (duration > 0) {
        const float s = QvLerp::EaseInOutCubic(1, kEndScale, elapsed, duration);
        transform.SetLocalScale({s, s, s});
        // Tested after the scale is set, and `elapsed` is clamped to the duration, so the last
        // step is drawn at exactly the end of the easing.
        if (elapsed >= duration) break;
        co_await platform::WaitForNextFrame{};
        elapsed = std::min(elapsed + GetEngine().GetTime().DeltaTime(), duration);
    }
    GetEngine().Destroy(&GetObject());
}

} // namespace Original
