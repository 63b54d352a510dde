#pragma once
// Position providers answer where an object of one key type sits on screen, so that a doober
// can fly from or to it. The panel files them by exact key type (a derived type finds nothing).
#include "platform/core/Math.h"

#include <any>
#include <optional>
#include <string>
#include <typeindex>

namespace platform::render {
class Camera;
}
namespace platform::ui {
class RectTransform;
}

namespace Qor::UI {

// A readable name of a key type, for error messages.
std::string DooberTypeName(std::type_index type);
// Logs a provider asked about an object of another type than its key type.
void LogDooberTypeMismatch(std::type_index keyType, std::type_index objectType);

class IDooberPositionProvider {
public:
    virtual ~IDooberPositionProvider() = default;
    // Higher priorities are asked first.
    virtual int DooberProviderPriority() const = 0;
    // Screen pixels, origin bottom-left; none when this provider cannot place the object.
    virtual std::optional<platform::Vec2> GetScreenPosition(const std::any& object,
                                                            const platform::render::Camera* camera) = 0;
};

// The typed side of a provider for key type T.
template <class T> class IDooberPositionProviderOf : public IDooberPositionProvider {
public:
    using IDooberPositionProvider::GetScreenPosition;
    virtual std::optional<platform::Vec2> GetScreenPosition(const T& object,
                                                            const platform::render::Camera* camera) = 0;
};

// Base of concrete providers: priority 0, and the untyped call forwarded to the typed one. An
// object of another type is logged and answers no position rather than throwing, so one bad
// request cannot take the frame down.
template <class T> class DooberPositionProvider : public IDooberPositionProviderOf<T> {
public:
    using IDooberPositionProviderOf<T>::GetScreenPosition;
    int DooberProviderPriority() const override { return 0; }
    std::optional<platform::Vec2> GetScreenPosition(const std::any& object,
                                                    const platform::render::Camera* camera) override {
        const T* typed = std::any_cast<T>(&object);
        if (!typed) {
            LogDooberTypeMismatch(typeid(T), object.type());
            return std::nullopt;
        }
        return GetScreenPosition(*typed, camera);
    }
};

// UI rectangles: the screen point of the element's pivot; (0, 0) for a missing element.
class RectTransformProvider final : public DooberPositionProvider<platform::ui::RectTransform*> {
public:
    using DooberPositionProvider<platform::ui::RectTransform*>::GetScreenPosition;
    std::optional<platform::Vec2> GetScreenPosition(platform::ui::RectTransform* const& element,
                                                    const platform::render::Camera* camera) override;
};

// 2D points are screen points already.
class Vector2Provider final : public DooberPositionProvider<platform::Vec2> {
public:
    using DooberPositionProvider<platform::Vec2>::GetScreenPosition;
    std::optional<platform::Vec2> GetScreenPosition(const platform::Vec2& point,
                                                    const platform::render::Camera* camera) override;
};

} // namespace Qor::UI
