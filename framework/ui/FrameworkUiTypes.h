#pragma once
// The UI frame's content types: the "UISettings" data asset, and the demo screens and their
// transition. Screen types of other modules register through RegisterScreen so that their
// templates may set the fields every screen shares ("transition": a reference to the
// UITransition the screen runs, usually "." for its own object).
#include "framework/ui/UIScreenBase.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

#include <string>
#include <type_traits>
#include <utility>

namespace Corvane::UIFramework {

void ReadScreenFields(UIScreenBase& screen, platform::resources::FieldReader& fields);

template <class T, class F>
void RegisterScreen(platform::resources::ComponentRegistry& registry, std::string name, F reader) {
    static_assert(std::is_base_of_v<UIScreenBase, T>, "RegisterScreen takes screen types");
    registry.Register<T>(std::move(name),
                         [reader = std::move(reader)](T& screen, platform::resources::FieldReader& f) {
                             ReadScreenFields(screen, f);
                             reader(screen, f);
                         });
}
template <class T> void RegisterScreen(platform::resources::ComponentRegistry& registry, std::string name) {
    RegisterScreen<T>(registry, std::move(name), [](T&, platform::resources::FieldReader&) {});
}

// Safe to call again (registrations are replaced).
void RegisterFrameworkUiTypes(platform::resources::ComponentRegistry& registry);

} // namespace Corvane::UIFramework
