#include "meta/home/HomeTypes.h"

namespace Home {

void RegisterHomeTypes(platform::resources::ComponentRegistry& registry) {
    static_cast<void>(registry);
}

} // namespace Home
