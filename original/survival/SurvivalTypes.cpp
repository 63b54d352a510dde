#include "original/survival/SurvivalTypes.h"

namespace Original {

void RegisterSurvivalTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Original
