#pragma once
// Visible stand-ins for the flow's screens whose parts are not built yet: each says what it
// stands for; a popup's button closes it, so a flow waiting for its close goes on. A part that
// lands maps its own class over the stand-in (UIFrameFlowScreens::MapScreen).
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"
#include "platform/resources/ComponentRegistry.h"
#include "shell/flow/FlowContracts.h"

namespace platform::ui {
class Button;
class Text;
} // namespace platform::ui

namespace Game::Flow {

class FlowStandInScreenBase : public Corvane::UIFramework::UIScreen<> {
public:
    platform::Handle<platform::ui::Text> label;
    platform::Handle<platform::ui::Button> closeButton;
    virtual FlowScreen StandsFor() const = 0;

protected:
    void OnCreated() override;
};

template <FlowScreen S> class FlowStandInScreen final : public FlowStandInScreenBase {
public:
    FlowScreen StandsFor() const override { return S; }
};

// The stand-in class of a flow screen.
Corvane::UIFramework::ScreenType StandInTypeOf(FlowScreen screen);
// "FlowStandIn.<screen>" for each flow screen this build has no class for.
void RegisterFlowStandInScreens(platform::resources::ComponentRegistry& registry);

} // namespace Game::Flow
