#pragma once
// Tweens of canvas nodes: anchored position, size, canvas-group alpha, label colour, image fill,
// sprite flip-books and layout-element sizes.
#include "framework/tween/MBTweenBase.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <vector>

namespace MBTweens {

// Anchored position from 3D values (z is ignored).
class MBTweenUIPosition : public MBTweenBase {
public:
    platform::Vec3 startPosition{};
    platform::Vec3 endPosition{};
    platform::Handle<platform::ui::RectTransform> target;

    static MBTweenUIPosition& MoveTo(platform::ui::RectTransform& rect, platform::Vec3 targetPos,
                                     float duration);

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

class MBTweenRectTransformPosition : public MBTweenBase {
public:
    platform::Vec2 startPosition{};
    platform::Vec2 endPosition{};
    platform::Handle<platform::ui::RectTransform> target;

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// Size delta; the factor is clamped to [0, 1].
class MBTweenRectTransformSize : public MBTweenBase {
public:
    platform::Vec2 startSize{};
    platform::Vec2 endSize{};
    platform::Handle<platform::ui::RectTransform> target;

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// Fades a whole subtree; the target must be set.
class MBTweenCanvasGroup : public MBTweenBase {
public:
    float startAlpha = 0;
    float endAlpha = 1;
    platform::Handle<platform::ui::CanvasGroup> target;

protected:
    float GetFactor(int startFactor) const override;
    void UpdateTweenWithFactor(float factor) override;
};

// The factor is clamped to [0, 1].
class MBTweenTextColor : public MBTweenBase {
public:
    platform::Color startColor{1, 1, 1, 1};
    platform::Color endColor{1, 1, 1, 1};
    platform::Handle<platform::ui::Text> target;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// A filled image's fill amount; the factor is clamped to [0, 1]. A target left unset is the
// image on the tween's own object.
class MBTweenImageFill : public MBTweenBase {
public:
    float startFill = 0;
    float endFill = 1;
    platform::Handle<platform::ui::Image> target;

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// Shows sprites[floor(f * n)]; at f = 1 (one past the last) the first sprite again.
class MBTweenSpriteAnimation : public MBTweenBase {
public:
    platform::Handle<platform::ui::Image> targetImage;
    std::vector<platform::ui::Sprite> sprites;

    // The sprite shown at factor f, or -1 with no sprites.
    static int SpriteIndex(float factor, size_t count);

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// Each of flexible, preferred and minimum size changes only when its start and end differ.
class MBTweenLayoutElement : public MBTweenBase {
public:
    platform::Vec2 startFlexible{};
    platform::Vec2 endFlexible{};
    platform::Vec2 startPrefrred{};
    platform::Vec2 endPrefrred{};
    platform::Vec2 startMin{};
    platform::Vec2 endMin{};
    platform::Handle<platform::ui::LayoutElement> target;

    static MBTweenLayoutElement& ChangeLayoutTo(platform::ui::LayoutElement& element, platform::Vec2 flex,
                                                platform::Vec2 preffered, platform::Vec2 min, float duration);

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

} // namespace MBTweens
