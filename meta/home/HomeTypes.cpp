#include "meta/home/HomeTypes.h"

#include "meta/home/WorldTargetPin.h"
#include "platform/render/Camera.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using platform::resources::FieldReader;

namespace Home {

void RegisterHomeTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<WorldTargetPin>("WorldTargetPin", [](WorldTargetPin& c, FieldReader& f) {
        f.ReadRef("canvas", c.canvas);
        f.ReadRef("rectTransform", c.rectTransform);
        f.ReadRef("guiElement", c.guiElement);
        f.Read("smoothFactor", c.smoothFactor);
        f.ReadRef("overrideTarget", c.overrideTarget);
        f.Read("offset", c.offset);
        f.ReadRef("activeCamera", c.activeCamera);
        f.ReadRef("currentTarget", c.currentTarget);
    });
}

} // namespace Home
