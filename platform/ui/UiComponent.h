#pragma once
// Base of the canvas components: every one of them lives on a node with a RectTransform,
// added on first use when the object has none yet.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::ui {

class RectTransform;
class UiService;

class UiComponent : public Component {
public:
    RectTransform& Rect();
    // The node's rect when it has one (null while a node is being torn down).
    RectTransform* RectIfAny() const;

protected:
    UiService& Service() const;

private:
    mutable Handle<RectTransform> m_Rect;
};

} // namespace platform::ui
