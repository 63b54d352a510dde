#include "framework/di/AutoInjector.h"

#include "framework/di/InjectionExtensions.h"
#include "platform/log/Log.h"

#include <exception>

namespace Corvane::InjectionFramework {

void AutoInjector::Awake() {
    // A failed lookup ends this wake step, logged; the rest of the scene goes on waking.
    try {
        InjectionExtensions::Inject(GetObject());
    } catch (const std::exception& e) {
        platform::log::Exception(e.what());
    }
}

} // namespace Corvane::InjectionFramework
