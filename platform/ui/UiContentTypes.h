#pragma once
// The canvas components' template readers, so that screens describe their visuals in content.
#include "platform/ui/UiTypes.h"

#include <span>

namespace platform::resources {
class ComponentRegistry;
template <class E> struct EnumName;
} // namespace platform::resources

namespace platform::ui {

void RegisterUiTypes(resources::ComponentRegistry& registry);
// Text alignment names as content writes them ("UpperLeft" ... "LowerRight").
std::span<const resources::EnumName<TextAnchor>> TextAnchorNames();

} // namespace platform::ui
