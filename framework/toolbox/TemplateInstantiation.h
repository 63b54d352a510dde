#pragma once
// Where the framework gets template instances from: one settable hook, so that the framework
// does not depend on the resources service. The app sets it at start-up (tests set their own).
#include "platform/core/Object.h"

#include <functional>
#include <string_view>

namespace Qor::Toolbox {

class TemplateInstantiation {
public:
    // Builds the template at `path` under `parent` (null: the active scene) and returns its
    // root, or null when no template answers the path.
    using Instantiator = std::function<platform::Object*(std::string_view path, platform::Object* parent)>;

    static void Set(Instantiator instantiator);
    static bool IsSet();
    // Null when no hook is set or the template is missing.
    static platform::Object* Instantiate(std::string_view path, platform::Object* parent);
};

} // namespace Qor::Toolbox
