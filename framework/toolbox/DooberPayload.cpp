/*
 * Holds the out-of-line parts of a request: setting its template and describing its end points for
 * error messages.
 */
#include "framework/toolbox/DooberPayload.h"

#include "framework/toolbox/DooberElement.h"
#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

DooberPayload& DooberPayload::SetTemplate(DooberElement* element) {
    Template = element;
    return *this;
}

std::string DescribeDooberObject(const std::any& object) {
    // The casts match the exact stored type, so a pointer to a derived class falls through to the
    // type name at the end. A null pointer and an empty value both read "null".
    if (const auto* point = std::any_cast<platform::Vec2>(&object))
        return platform::Format("({}, {})", point->x, point->y);
    if (const auto* rect = std::any_cast<platform::ui::RectTransform*>(&object))
        return *rect ? (*rect)->GetObject().Path() : std::string("null");
    if (const auto* node = std::any_cast<platform::Object*>(&object))
        return *node ? (*node)->Path() : std::string("null");
    if (!object.has_value()) return "null";
    return platform::Format("a {}", DooberTypeName(object.type()));
}

} // namespace Qor::UI
