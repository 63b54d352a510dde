#pragma once
// Content names of the doober panel, its icons and the small UI helpers beside them.
namespace platform::resources {
class ComponentRegistry;
}

namespace Qor::UI {

void RegisterDooberTypes(platform::resources::ComponentRegistry& registry);

} // namespace Qor::UI
