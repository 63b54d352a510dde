/*
 * Gives screen lifecycle events and screen states their text names, one switch for each enum.
 */
#include "framework/ui/ScreenTypes.h"

namespace Corvane::UIFramework {

std::string_view ToString(OnScreenEvent event) {
    switch (event) {
    case OnScreenEvent::Created:
        return "Created";
    case OnScreenEvent::Opening:
        return "Opening";
    case OnScreenEvent::Opened:
        return "Opened";
    case OnScreenEvent::Closing:
        return "Closing";
    case OnScreenEvent::Closed:
        return "Closed";
    case OnScreenEvent::Destoryed:
        return "Destoryed";
    case OnScreenEvent::MAX:
        break;
    }
    // MAX and a number outside the enum both end up here.
    return "MAX";
}

std::string_view ToString(ScreenState state) {
    switch (state) {
    case ScreenState::Opening:
        return "Opening";
    case ScreenState::Opened:
        return "Opened";
    case ScreenState::Closing:
        return "Closing";
    case ScreenState::Closed:
        return "Closed";
    }
    // Each enumerator has returned by now; only a number outside the enum, such as 7 cast to
    // ScreenState, gets this far.
    return "?";
}

} // namespace Corvane::UIFramework
