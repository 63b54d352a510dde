#include "original/offers/OfferTypes.h"

namespace Original {

void RegisterOfferTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Original
