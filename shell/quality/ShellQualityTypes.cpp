/*
 * Registers OptimizeFPS under its type name with a reader that takes only miniLogVisible from
 * content; other fields keep their defaults.
 */
#include "shell/quality/ShellQualityTypes.h"

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "shell/quality/OptimizeFPS.h"

void RegisterShellQualityTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<OptimizeFPS>(
        "OptimizeFPS", [](OptimizeFPS& c, FieldReader& f) { f.Read("miniLogVisible", c.miniLogVisible); });
}
