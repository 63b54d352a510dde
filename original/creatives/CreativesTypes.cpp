#include "original/creatives/CreativesTypes.h"

namespace Original {

void RegisterCreativesTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Original
