#pragma once
// The small vocabulary shared by the frame, its layers and the screens: screen states, the
// lifecycle events a screen reports, the marker of property records, and screen identity.
// A screen type is the concrete class of a screen component, compared exactly: a subclass is
// a different screen.
#include "framework/di/TypeInfo.h"

#include <cstddef>
#include <string_view>

namespace Corvane::UIFramework {

using ScreenType = InjectionFramework::TypeKey;

template <class T> ScreenType ScreenTypeOf() {
    return InjectionFramework::TypeKeyOf<T>();
}

enum class ScreenState { Opening = 0, Opened = 1, Closing = 2, Closed = 3 };

// `Destoryed` keeps the spelling game code and content already use.
enum class OnScreenEvent {
    Created = 0,
    Opening = 1,
    Opened = 2,
    Closing = 3,
    Closed = 4,
    Destoryed = 5,
    MAX = 6
};

inline constexpr size_t kScreenEventCount = static_cast<size_t>(OnScreenEvent::MAX);

std::string_view ToString(OnScreenEvent event);
std::string_view ToString(ScreenState state);

// A record of what a screen is opened with. Screens that take one declare a class deriving
// from this and name it as their UIScreen<TProps> parameter.
class IScreenProperties {
public:
    virtual ~IScreenProperties() = default;
};

// The tag every frame, layer and screen message is logged under.
inline constexpr std::string_view kUiLogTag = "UIFrame";

} // namespace Corvane::UIFramework
