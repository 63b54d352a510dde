/*
 * Turns a tap, a default choice or a screen class into a tab index and passes it to SetState,
 * which enters the tab's menu state and then moves the highlight. currentState holds that index
 * and is emptied on closing. Two small provider objects tell the doober screen where icons land
 * and start; they are registered on opening and withdrawn on closing or disabling.
 */
#include "meta/home/NavBarScreen.h"

#include "framework/di/ProjectContext.h"
#include "meta/home/NavBarButton.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/MenuStates.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/hud/CurrencyInfo.h"
#include "shell/player/hud/DooberScreen.h"

namespace Home {

namespace {
// A missing rect gives no point at all, rather than a made-up position such as the screen corner.
std::optional<platform::Vec2> PointOf(platform::ui::RectTransform* rect,
                                      const platform::render::Camera* camera) {
    if (!rect) return std::nullopt;
    Qor::UI::RectTransformProvider provider;
    return provider.GetScreenPosition(rect, camera);
}
} // namespace

// The currency key goes unread, since one target serves them all. The bar owns this object, so the
// reference to the bar stays valid for as long as the object lives.
class NavBarScreen::CurrencyTarget final
    : public Qor::UI::DooberPositionProvider<Project::Screens::CurrencyKey> {
public:
    explicit CurrencyTarget(NavBarScreen& bar) : m_Bar(bar) {}
    using DooberPositionProvider::GetScreenPosition;
    int DooberProviderPriority() const override { return kDooberProviderPriority; }
    std::optional<platform::Vec2> GetScreenPosition(const Project::Screens::CurrencyKey&,
                                                    const platform::render::Camera* camera) override {
        return PointOf(m_Bar._unitDooberTarget.Get(), camera);
    }

private:
    NavBarScreen& m_Bar;
};

// Looks the button up on each request, so a state without a tab, or a tab without a button, simply
// has no origin.
class NavBarScreen::TabOrigin final : public Qor::UI::DooberPositionProvider<NavBarButtonKey> {
public:
    explicit TabOrigin(NavBarScreen& bar) : m_Bar(bar) {}
    using DooberPositionProvider::GetScreenPosition;
    int DooberProviderPriority() const override { return kDooberProviderPriority; }
    std::optional<platform::Vec2> GetScreenPosition(const NavBarButtonKey& key,
                                                    const platform::render::Camera* camera) override {
        NavBarButton* button = m_Bar.GetNavButton(key.state);
        if (!button) return std::nullopt;
        return PointOf(button->GetObject().GetComponent<platform::ui::RectTransform>(), camera);
    }

private:
    NavBarScreen& m_Bar;
};

// The providers only store the reference here; the bar is still being built and must not be used
// through it yet.
NavBarScreen::NavBarScreen()
    : m_CurrencyTarget(std::make_unique<CurrencyTarget>(*this)),
      m_TabOrigin(std::make_unique<TabOrigin>(*this)) {}

// Defined here because the unique_ptr members need the full provider classes, which the header
// only declares.
NavBarScreen::~NavBarScreen() = default;

void NavBarScreen::EnterState(Game::Flow::GameFSM& machine, NavBarState state) {
    using namespace Game::Flow;
    GameFSM* fsm = &machine;
    // With no default branch, a compiler can warn about a state that has no case; at run time such
    // a state would change nothing.
    switch (state) {
    case NavBarState::Shop:
        fsm->ChangeState<MenuShopState>();
        break;
    case NavBarState::OriginalCastle:
        fsm->ChangeState<MenuOriginalCastleState>();
        break;
    case NavBarState::OriginalPlayTab:
        fsm->ChangeState<MenuOriginalGameTabState>();
        break;
    case NavBarState::ZunMeta:
        fsm->ChangeState<MenuZunMetaState>();
        break;
    case NavBarState::Heroes:
        fsm->ChangeState<MenuHeroesTabState>();
        break;
    case NavBarState::Survival:
        fsm->ChangeState<MenuSurvivalState>();
        break;
    }
}

void NavBarScreen::OnCreated() {
    // Captures the tab's index, so navBarInfos must keep its order and size from here on. A tab
    // without a button is skipped but can still be selected through Open.
    for (size_t i = 0; i < navBarInfos.size(); ++i)
        if (NavBarButton* button = navBarInfos[i].Button.Get())
            button->OnClick.Add([this, i] { SetState(i); });
}

void NavBarScreen::SetState(size_t tab) {
    // An empty currentState equals no index, so the first selection goes through even for tab 0.
    if (tab >= navBarInfos.size() || currentState == tab) return;
    // The state first: the entered state's screens open before the selection moves.
    if (changeState) {
        changeState(navBarInfos[tab].StateName);
    } else {
        // The bar may have been made before the game scope bound its machine.
        auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
        if (!_gameFsm && container.Has<Game::Flow::GameFSM>())
            _gameFsm = &container.Get<Game::Flow::GameFSM>();
        // Leaves before currentState changes, so the old tab stays selected and a later tap can
        // try again.
        if (!_gameFsm) {
            platform::log::Error("Home.NavBarScreen: no game flow to switch tabs in");
            return;
        }
        EnterState(*_gameFsm, navBarInfos[tab].StateName);
    }
    if (currentState)
        if (NavBarButton* previous = navBarInfos[*currentState].Button.Get()) previous->SetSelected(false);
    currentState = tab;
    if (NavBarButton* button = navBarInfos[tab].Button.Get()) button->SetSelected(true);
}

void NavBarScreen::Open(Corvane::UIFramework::ScreenType type) {
    for (size_t i = 0; i < navBarInfos.size(); ++i) {
        const NavBarInfo& info = navBarInfos[i];
        if (info.Screen && Game::Flow::UIFrameFlowScreens::MappedType(*info.Screen) == type) {
            SetState(i);
            return;
        }
    }
}

NavBarButton* NavBarScreen::GetNavButton(NavBarState state) const {
    for (const NavBarInfo& info : navBarInfos)
        if (info.StateName == state) return info.Button.Get();
    return nullptr;
}

void NavBarScreen::OnOpening() {
    // A tab already selected before the bar opened, for instance through Open, is kept instead of
    // the default.
    if (!currentState && !navBarInfos.empty()) {
        size_t tab = 0;
        if (NavBarButton* wanted = defaultSelected.Get())
            for (size_t i = 0; i < navBarInfos.size(); ++i)
                if (navBarInfos[i].Button.Get() == wanted) {
                    tab = i;
                    break;
                }
        SetState(tab);
    }
    RegisterProviders(true);
    if (platform::Object* r = root.Get()) r->SetActive(true);
    // Closing empties currentState but leaves the last button highlighted. If the bar closed on
    // tab 2 and reopens on tab 0, SetState knows no previous tab, so without this sweep both would
    // look selected.
    for (const NavBarInfo& info : navBarInfos)
        if (NavBarButton* button = info.Button.Get()) button->SetSelected(false);
    if (currentState)
        if (NavBarButton* button = navBarInfos[*currentState].Button.Get()) button->SetSelected(true);
}

void NavBarScreen::OnClosing() {
    RegisterProviders(false);
    if (platform::Object* r = root.Get()) r->SetActive(false);
    // Forgetting the tab lets the next opening enter its menu state again, even when it is the
    // same tab.
    currentState.reset();
}

void NavBarScreen::RegisterProviders(bool on) {
    // Makes repeated calls harmless, as when OnClosing is followed by OnDisable.
    if (on == m_Registered) return;
    Castle::DooberScreen* doobers = uiFrame ? uiFrame->GetScreen<Castle::DooberScreen>() : nullptr;
    // m_Registered stays as it was, so a later call can still do the work.
    if (!doobers) return;
    if (on) {
        doobers->RegisterDooberPositionProvider<Project::Screens::CurrencyKey>(m_CurrencyTarget.get());
        doobers->RegisterDooberPositionProvider<NavBarButtonKey>(m_TabOrigin.get());
    } else {
        doobers->UnregisterDooberPositionProvider<Project::Screens::CurrencyKey>(m_CurrencyTarget.get());
        doobers->UnregisterDooberPositionProvider<NavBarButtonKey>(m_TabOrigin.get());
    }
    m_Registered = on;
}

} // namespace Home
