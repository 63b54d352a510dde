/*
 * Passes the flow's ad requests straight on to static Brindle calls and keeps no state of its own.
 */
#include "shell/flow/BrindleFlowAds.h"

#include "shell/monetization/Brindle.h"

namespace Game::Flow {

void BrindleFlowAds::ShowBanner() {
    Brindle::ShowBanner();
}

void BrindleFlowAds::HideBanner() {
    Brindle::HideBanner();
}

void BrindleFlowAds::ShowInterstitial(std::string_view placement) {
    Brindle::ShowInterstitial({}, false, placement);
}

} // namespace Game::Flow
