#pragma once
// A bar of several images filled together (the heroes screen's mission progress): each image
// shows minFill + amount × (maxFill − minFill), so an empty bar still shows a stub.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::ui {
class Image;
}

namespace Crowd {

class MultiImageFill final : public platform::Component {
public:
    // Template values; an empty list takes every image on the widget and below it.
    float minFill = 0.3f;
    float maxFill = 1;
    std::vector<platform::Handle<platform::ui::Image>> fillImages;

    float FillAmount() const { return m_FillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    float m_FillAmount = 0;
};

} // namespace Crowd
