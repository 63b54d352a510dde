/*
 * Shows the load's progress on a fill image, and does nothing while the handle yields none.
 */
#include "shell/boot/LoadingScreen.h"

#include "platform/ui/Image.h"

namespace Boot {

void LoadingScreen::SetProgress(float progress) {
    if (auto* fill = loadingFill.Get()) fill->SetFillAmount(progress);
}

} // namespace Boot
