/*
 * Forwards template requests to one replaceable function, shared by the whole program.
 */
#include "framework/toolbox/TemplateInstantiation.h"

namespace Qor::Toolbox {

namespace {
TemplateInstantiation::Instantiator& Hook() {
    // Built on first use, so Set works even during the static initialization of other files.
    static TemplateInstantiation::Instantiator hook;
    return hook;
}
} // namespace

void TemplateInstantiation::Set(Instantiator instantiator) {
    Hook() = std::move(instantiator);
}

bool TemplateInstantiation::IsSet() {
    return static_cast<bool>(Hook());
}

platform::Object* TemplateInstantiation::Instantiate(std::string_view path, platform::Object* parent) {
    return Hook() ? Hook()(path, parent) : nullptr;
}

} // namespace Qor::Toolbox
