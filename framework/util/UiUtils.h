#pragma once
// Small UI helpers: whether the pointer is over the UI (world taps under it are ignored), and
// re-measuring a tree of content-size fitters, children first.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::ui {
class ContentSizeFitter;
}

namespace Utils {

class InputUtils {
public:
    static bool IsPointerOverUi();
};

class ContentSizeFitterUpdater : public platform::Component {
public:
    std::vector<platform::Handle<ContentSizeFitterUpdater>> m_ChildContentSizeFittersUpdaters;

    void UpdateContentSizeFitters();

private:
    platform::Handle<platform::ui::ContentSizeFitter> m_ContentSizeFitter;
};

} // namespace Utils
