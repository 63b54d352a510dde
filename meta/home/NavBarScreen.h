#pragma once
// The bottom navigation bar: one tab per menu state. Selecting a tab switches the game flow to
// its menu state (which opens the tab's screens) and then moves the selection. Opening the bar
// selects its default tab; closing it forgets the current one. While open it is where currency
// icons fly to (its unit target, for every currency, below every counter), and where a tab's
// own icons fly from. NavBarScreen serves the original game, NavBarScreenZun the newer meta,
// each with its own tabs.
#include "framework/di/InjectDescriptor.h"
#include "framework/toolbox/DooberPositionProvider.h"
#include "framework/ui/ScreenTypes.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"
#include "shell/flow/DooberSignals.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/GameFSM.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Object;
}
namespace platform::ui {
class RectTransform;
}
namespace Data {
class CurrencyData;
}

namespace Home {

class NavBarButton;

struct NavBarInfo {
    // The tab's screen, as the flow names it; none for a tab whose state shows no frame screen.
    std::optional<Game::Flow::FlowScreen> Screen;
    platform::Handle<NavBarButton> Button;
    NavBarState StateName = NavBarState::OriginalPlayTab;
};

class NavBarScreen : public Corvane::UIFramework::UIScreen<>,
                     public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(NavBarScreen, d) {
        d.Field(&NavBarScreen::uiFrame);
        d.Field(&NavBarScreen::_gameFsm);
    }

public:
    static constexpr int kDooberProviderPriority = -1;

    NavBarScreen();
    ~NavBarScreen() override;

    platform::Handle<platform::Object> root;
    std::vector<NavBarInfo> navBarInfos;
    platform::Handle<NavBarButton> defaultSelected;
    platform::Handle<platform::ui::RectTransform> _unitDooberTarget;
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    Game::Flow::GameFSM* _gameFsm = nullptr;
    // Enters a tab's menu state; the game flow's machine unless a test sets it.
    std::function<void(NavBarState)> changeState;

    using UIScreen::Open;
    // Selects the tab (by its place in navBarInfos); nothing for the current tab.
    void SetState(size_t tab);
    // Selects the first tab that shows exactly this screen class, locked or not; nothing when
    // no tab does.
    void Open(Corvane::UIFramework::ScreenType type);
    template <class T> void Open() { Open(Corvane::UIFramework::ScreenTypeOf<T>()); }
    // The doober screen may go first at shutdown: the providers leave while both are whole.
    void OnDisable() override { RegisterProviders(false); }
    NavBarButton* GetNavButton(NavBarState state) const;
    // The current tab's place, or none while the bar is closed.
    std::optional<size_t> CurrentTab() const { return currentState; }

    // Enters the menu state of a tab on the machine.
    static void EnterState(Game::Flow::GameFSM& fsm, NavBarState state);

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnClosing() override;

private:
    class CurrencyTarget;
    class TabOrigin;
    void RegisterProviders(bool on);

    std::optional<size_t> currentState;
    std::unique_ptr<CurrencyTarget> m_CurrencyTarget;
    std::unique_ptr<TabOrigin> m_TabOrigin;
    bool m_Registered = false;
};

class NavBarScreenZun final : public NavBarScreen {
    CORVANE_INJECTABLE(NavBarScreenZun, d) { d.Base<NavBarScreen>(); }
};

} // namespace Home
