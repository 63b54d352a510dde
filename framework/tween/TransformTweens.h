#pragma once
// Tweens of a node's transform: scale (of one node or a batch), position (local, anchored or
// world) and rotation (as one rotation or angle by angle). A target left unset is the tween's
// own object.
#include "framework/tween/MBTweenBase.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace MBTweens {

class MBTweenScale : public MBTweenBase {
public:
    platform::Vec3 startScale{0, 0, 0};
    platform::Vec3 endScale{1, 1, 1};
    platform::Handle<platform::Object> target;

    virtual platform::Vec3 Scale() const;
    virtual void SetScale(platform::Vec3 scale);

    // Scales `node` from its present scale to `scale`, adding the tween when it has none.
    static MBTweenScale& ScaleTo(platform::Object& node, platform::Vec3 scale, float duration);
    static MBTweenScale& ScaleTo(platform::Object& node, platform::Vec3 scale, float duration, float delay);

    void Awake() override;

protected:
    float GetFactor(int startFactor) const override;
    void UpdateTweenWithFactor(float factor) override;
};

// Writing the scale sets the target and every node of otherTarget.
class MBTweenBatchScale : public MBTweenScale {
public:
    std::vector<platform::Handle<platform::Object>> otherTarget;

    void SetScale(platform::Vec3 scale) override;
};

class MBTweenPosition : public MBTweenBase {
public:
    platform::Vec3 startPosition{};
    platform::Vec3 endPosition{};
    platform::Handle<platform::Object> target;
    platform::Handle<platform::ui::RectTransform> anchorTarget;
    bool useAnchorTarget = false;

    static MBTweenPosition& MoveTo(platform::Object& node, platform::Vec3 targetPos, float duration,
                                   float delay);
    static MBTweenPosition& MoveToUI(platform::ui::RectTransform& rect, platform::Vec3 targetPos,
                                     float duration, float delay);

    void Awake() override;

protected:
    float GetFactor(int startFactor) const override;
    void UpdateTweenWithFactor(float factor) override;

private:
    platform::Vec3 Present() const;
};

class MBTweenPositionGlobal : public MBTweenBase {
public:
    std::function<void(platform::Vec3)> OnUpdateValue; // the new world position
    platform::Vec3 startPosition{};
    platform::Vec3 endPosition{};
    platform::Handle<platform::Object> target;

    static MBTweenPositionGlobal& MoveTo(platform::Object& node, platform::Vec3 targetPos, float duration);

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

class MBTweenRotation : public MBTweenBase {
public:
    platform::Vec3 startRotation{}; // Euler degrees
    platform::Vec3 endRotation{};
    platform::Handle<platform::Object> target;

    static MBTweenRotation& RotateTo(platform::Object& node, platform::Vec3 rotation, float duration);

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// Each angle interpolated on its own, so a turn of more than 180 degrees keeps its direction.
class MBTweenRotationEulers : public MBTweenBase {
public:
    platform::Vec3 startRotation{};
    platform::Vec3 endRotation{};
    platform::Handle<platform::Object> target;

    static MBTweenRotationEulers& RotateTo(platform::Object& node, platform::Vec3 rotation, float duration);

    void Awake() override;

protected:
    void UpdateTweenWithFactor(float factor) override;
};

// Unclamped normalised linear interpolation along the shorter way.
platform::Quat NlerpUnclamped(platform::Quat a, platform::Quat b, float t);

} // namespace MBTweens
