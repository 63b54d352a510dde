/*
 * Generates one placeholder screen class per FlowScreen value and registers those whose real
 * screen has no class yet. Index sequences over the enum turn runtime values into template
 * arguments, both for registration and for looking up a type.
 */
#include "shell/flow/FlowStandInScreens.h"

#include "framework/ui/FrameworkUiTypes.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>

namespace Game::Flow {

void FlowStandInScreenBase::OnCreated() {
    // Label and button are each optional: a layout without one still opens.
    if (platform::ui::Text* text = label.Get())
        text->SetText(std::string(ToString(StandsFor())) + "\n(stand-in: not built yet)");
    if (platform::ui::Button* button = closeButton.Get())
        button->OnClick().AddListener([this] { UI_Close(); });
}

namespace {

// Tests the value against every index and keeps the type of the one that matches: NavBarScreen is
// 3, so only I = 3 assigns. A value outside the sequence leaves null.
template <size_t... I> Corvane::UIFramework::ScreenType TypeAt(FlowScreen screen, std::index_sequence<I...>) {
    Corvane::UIFramework::ScreenType type = nullptr;
    ((static_cast<size_t>(screen) == I
          ? (type = Corvane::UIFramework::ScreenTypeOf<FlowStandInScreen<static_cast<FlowScreen>(I)>>(), 0)
          : 0),
     ...);
    return type;
}

// The screens this build has classes for need no stand-in that content could place.
constexpr bool HasOwnClass(FlowScreen screen) {
    switch (screen) {
    case FlowScreen::DooberScreen:
    case FlowScreen::HeroesScreen:
    case FlowScreen::CurrencyHudScreen:
    case FlowScreen::CurrencyHudScreenZun:
    case FlowScreen::SurvivalHomeScreen:
        return true;
    default:
        return false;
    }
}

template <FlowScreen S> void RegisterOne(platform::resources::ComponentRegistry& registry) {
    // Screens with their own class compile to an empty function here, though StandInTypeOf still
    // returns a type for them.
    if constexpr (!HasOwnClass(S))
        Corvane::UIFramework::RegisterScreen<FlowStandInScreen<S>>(
            registry, "FlowStandIn." + std::string(ToString(S)),
            [](FlowStandInScreenBase& c, platform::resources::FieldReader& f) {
                f.ReadRef("label", c.label);
                f.ReadRef("closeButton", c.closeButton);
            });
}

template <size_t... I>
void RegisterAll(platform::resources::ComponentRegistry& registry, std::index_sequence<I...>) {
    (RegisterOne<static_cast<FlowScreen>(I)>(registry), ...);
}

// Relies on LeagueLeaderboardScreen being the last enumerator, giving 17 + 1 = 18. A screen added
// after it would be neither registered nor found unless this line changes too.
constexpr size_t kScreenCount = static_cast<size_t>(FlowScreen::LeagueLeaderboardScreen) + 1;

} // namespace

Corvane::UIFramework::ScreenType StandInTypeOf(FlowScreen screen) {
    return TypeAt(screen, std::make_index_sequence<kScreenCount>{});
}

void RegisterFlowStandInScreens(platform::resources::ComponentRegistry& registry) {
    RegisterAll(registry, std::make_index_sequence<kScreenCount>{});
}

} // namespace Game::Flow
