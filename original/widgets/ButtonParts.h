#pragma once
// The button on a part that the widgets reference by object, when it has one.
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace Original {

inline platform::ui::Button* ButtonOf(const platform::Handle<platform::Object>& part) {
    const platform::Object* o = part.Get();
    return o ? o->GetComponent<platform::ui::Button>() : nullptr;
}

} // namespace Original
