/*
 * Registers the doober components and several other UI components under string names, most with a
 * small lambda that hands the field reader to the component's own ReadFields. The names are
 * literals, so renaming a class does not change the name it is registered under.
 */
#include "framework/toolbox/DooberTypes.h"

#include "framework/toolbox/DooberElement.h"
#include "framework/toolbox/DooberPanel.h"
#include "framework/toolbox/ReverseContentSizeFitter.h"
#include "framework/toolbox/RotateOverTime.h"
#include "framework/toolbox/UIMeshModifiers.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace Qor::UI {

void RegisterDooberTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    registry.Register<DooberElement>("DooberElement",
                                     [](DooberElement& c, FieldReader& f) { c.ReadFields(f); });
    registry.Register<DooberPanel>("DooberPanel", [](DooberPanel& c, FieldReader& f) { c.ReadFields(f); });
    registry.Register<RotateOverTime>("RotateOverTime",
                                      [](RotateOverTime& c, FieldReader& f) { c.ReadFields(f); });
    registry.Register<UIRotate>("UIRotate", [](UIRotate& c, FieldReader& f) { c.ReadFields(f); });
    registry.Register<UIFlip>("UIFlip", [](UIFlip& c, FieldReader& f) { c.ReadFields(f); });
    // Registered without a reader callback, unlike the others, so no ReadFields is connected here.
    registry.Register<ReverseContentSizeFitter>("ReverseContentSizeFitter");
}

} // namespace Qor::UI
