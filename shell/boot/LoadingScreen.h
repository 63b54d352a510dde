#pragma once
// The screen shown over the boot while the game's scenes load; the boot manager drives its fill.
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"

namespace platform::ui {
class Image;
}

namespace Boot {

class LoadingScreen final : public Corvane::UIFramework::UIScreen<> {
public:
    platform::Handle<platform::ui::Image> loadingFill;

    void SetProgress(float progress);
};

} // namespace Boot
