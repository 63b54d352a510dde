#pragma once
// The game's screens service of the flow: each flow screen stands for a screen class of the
// castle meta (or the currency HUD), which that subsystem maps at start-up; opening, closing and
// the closing event then go to the UI frame by that class. A screen nobody mapped opens its
// stand-in (FlowStandInScreens) when the layers hold one; otherwise it is a warning naming it,
// and the flow goes on.
#include "framework/di/InjectDescriptor.h"
#include "framework/ui/ScreenTypes.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UISettings.h"
#include "shell/flow/FlowContracts.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Game::Flow {

class UIFrameFlowScreens final : public IFlowScreens, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(UIFrameFlowScreens, d) {
        d.Implements<IFlowScreens>();
        d.Field(&UIFrameFlowScreens::_uiFrame);
    }

    // Where a screen that the frame's layer plan does not list is added on first use: the
    // layer's name and the screen's entry (its template).
    struct ScreenPlace {
        std::string layer;
        Corvane::UIFramework::ScreenInfo info;
    };

    // The screen class a flow screen opens; `wasDisplayed` answers its once-only flag (none:
    // never displayed); `place` adds it to the frame when no layer holds it yet.
    static void MapScreen(FlowScreen screen, Corvane::UIFramework::ScreenType type,
                          std::function<bool()> wasDisplayed = {}, std::optional<ScreenPlace> place = {});
    // Forgets every mapping (between tests).
    static void ResetMappings();
    // The screen class mapped for a flow screen, or null.
    static Corvane::UIFramework::ScreenType MappedType(FlowScreen screen);
    // The class a flow screen opens on `frame`: the mapped one, else its stand-in when the
    // frame's layers hold one; null otherwise.
    static Corvane::UIFramework::ScreenType ScreenTypeFor(FlowScreen screen,
                                                          const Corvane::UIFramework::UIFrame& frame);
    // Opens a flow screen on `frame` as the flow would (its class, placed on first use, or its
    // stand-in), for screens that open one another; false when there is none.
    static bool OpenOn(FlowScreen screen, Corvane::UIFramework::UIFrame& frame);

    void Open(FlowScreen screen) override;
    void Close(FlowScreen screen) override;
    bool IsOpen(FlowScreen screen) const override;
    bool IsBuilt(FlowScreen screen) const override;
    bool WasDisplayed(FlowScreen screen) const override;
    int AddClosingHandler(FlowScreen screen, std::function<void()> handler) override;
    void RemoveClosingHandler(FlowScreen screen, int token) override;

private:
    // Null (and logged, with `what`) when the screen is unmapped or there is no frame.
    Corvane::UIFramework::ScreenType TypeOf(FlowScreen screen, const char* what) const;
    // Adds a mapped screen's place to the frame when no layer holds the screen.
    static void EnsurePlaced(FlowScreen screen, Corvane::UIFramework::ScreenType type,
                             Corvane::UIFramework::UIFrame& frame);

    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
};

} // namespace Game::Flow
