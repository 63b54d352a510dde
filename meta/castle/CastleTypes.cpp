#include "meta/castle/CastleTypes.h"

namespace Castle {

void RegisterCastleTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Castle
