#pragma once
// One doober request: which sprite flies, how big, from which object to which, and whom to tell.
// The key types choose the position providers; the deducing constructor takes them from the
// static types of origin and target (a Vec2, a RectTransform*, a screen's own key type...).
#include "framework/toolbox/DooberPositionProvider.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

#include <any>
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Qor::UI {

class DooberElement;

// A short label of a request's object for error messages: an object's name, a point's value.
std::string DescribeDooberObject(const std::any& object);

class DooberPayload {
public:
    platform::ui::Sprite Sprite;
    platform::Vec2 Size;
    std::any Origin;
    std::any Target;
    std::type_index OriginType;
    std::type_index TargetType;
    const platform::render::Camera* OriginCamera = nullptr;
    const platform::render::Camera* TargetCamera = nullptr;
    // None: the panel's default template.
    platform::Handle<DooberElement> Template;
    // The share of the burst delivered so far, (i + 1) / count for icon i.
    std::function<void(float)> DooberReachedTarget;
    // The whole burst has landed.
    std::function<void()> DooberCompleted;
    // The burst did not finish: the panel was switched off, or a position was missing.
    std::function<void()> DooberCancelled;

    template <class TOrigin, class TTarget>
    requires(!std::same_as<std::decay_t<TOrigin>, std::any> && !std::same_as<std::decay_t<TTarget>, std::any>)
        DooberPayload(const platform::ui::Sprite& sprite, platform::Vec2 size, TOrigin origin, TTarget target)
        : DooberPayload(sprite, size, std::any(std::move(origin)), std::any(std::move(target)),
                        typeid(TOrigin), typeid(TTarget)) {}

    DooberPayload(const platform::ui::Sprite& sprite, platform::Vec2 size, std::any origin, std::any target,
                  std::type_index originType, std::type_index targetType)
        : Sprite(sprite), Size(size), Origin(std::move(origin)), Target(std::move(target)),
          OriginType(originType), TargetType(targetType) {}

    DooberPayload& SetOriginCamera(const platform::render::Camera* camera) {
        OriginCamera = camera;
        return *this;
    }
    DooberPayload& SetTargetCamera(const platform::render::Camera* camera) {
        TargetCamera = camera;
        return *this;
    }
    DooberPayload& SetTemplate(DooberElement* element);
};

} // namespace Qor::UI
