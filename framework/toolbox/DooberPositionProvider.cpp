/*
 * Turns rectangles and points into screen positions for the panel and makes type names readable
 * for its error messages.
 */
#include "framework/toolbox/DooberPositionProvider.h"

#include "framework/toolbox/UiExtensions.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Qor::UI {

std::string DooberTypeName(std::type_index type) {
    int status = 0;
    // The demangler returns a buffer from malloc, so the pointer frees it with std::free. If
    // demangling fails, the raw name is returned instead.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void LogDooberTypeMismatch(std::type_index keyType, std::type_index objectType) {
    platform::log::Errorf("Doober position provider for '{}' was asked about an object of type '{}'",
                          DooberTypeName(keyType), DooberTypeName(objectType));
}

std::optional<platform::Vec2>
RectTransformProvider::GetScreenPosition(platform::ui::RectTransform* const& element,
                                         const platform::render::Camera* camera) {
    // A null element still yields a position, so the panel flies to or from the screen's (0, 0)
    // instead of cancelling the request.
    if (!element) return platform::Vec2{0, 0};
    return Qor::Toolbox::RectTransformExtensions::GetScreenPosition(*element, camera);
}

std::optional<platform::Vec2> Vector2Provider::GetScreenPosition(const platform::Vec2& point,
                                                                 const platform::render::Camera*) {
    // The camera is ignored, because the point is already in screen pixels.
    return point;
}

} // namespace Qor::UI
