#pragma once
// The game's banner and interstitial requests of the flow, forwarded to the publisher facade.
#include "framework/di/InjectDescriptor.h"
#include "shell/flow/FlowContracts.h"

namespace Game::Flow {

class BrindleFlowAds final : public IFlowAds, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(BrindleFlowAds, d) { d.Implements<IFlowAds>(); }

    void ShowBanner() override;
    void HideBanner() override;
    // No completion callback, and the facade's ad conditions apply.
    void ShowInterstitial(std::string_view placement) override;
};

} // namespace Game::Flow
