/*
 * Spreads one clamped amount over several images, which are looked up again when no live one is
 * left in the list.
 */
#include "crowd/looks/MultiImageFill.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace Crowd {

void MultiImageFill::SetFillAmount(float amount) {
    m_FillAmount = std::clamp(amount, 0.0f, 1.0f);
    std::erase_if(fillImages, [](const auto& image) { return !image; });
    if (fillImages.empty()) {
        std::vector<platform::ui::Image*> found;
        GetObject().GetComponentsInChildren(found, true);
        for (platform::ui::Image* image : found)
            fillImages.emplace_back(image);
    }
    // With the default range an amount of 0.5 shows as 0.3 + 0.5 × 0.7 = 0.65.
    for (const auto& handle : fillImages)
        if (platform::ui::Image* image = handle.Get())
            image->SetFillAmount(minFill + m_FillAmount * (maxFill - minFill));
}

} // namespace Crowd
