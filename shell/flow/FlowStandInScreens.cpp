#include "shell/flow/FlowStandInScreens.h"

#include "framework/ui/FrameworkUiTypes.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <utility>

namespace Game::Flow {

void FlowStandInScreenBase::OnCreated() {
    if (platform::ui::Text* text = label.Get())
        text->SetText(std::string(ToString(StandsFor())) + "\n(stand-in: not built yet)");
    if (platform::ui::Button* button = closeButton.Get())
        button->OnClick().AddListener([this] { UI_Close(); });
}

namespace {

template <size_t... I> Corvane::UIFramework::ScreenType TypeAt(FlowScreen screen, std::index_sequence<I...>) {
    Corvane::UIFramework::ScreenType type = nullptr;
    ((static_cast<size_t>(screen) == I
          ? (type = Corvane::UIFramework::ScreenTypeOf<FlowStandInScreen<static_cast<FlowScreen>(I)>>(), 0)
          : 0),
     ...);
    return type;
}

template <size_t... I>
void RegisterAll(platform::resources::ComponentRegistry& registry, std::index_sequence<I...>) {
    (Corvane::UIFramework::RegisterScreen<FlowStandInScreen<static_cast<FlowScreen>(I)>>(
         registry, "FlowStandIn." + std::string(ToString(static_cast<FlowScreen>(I))),
         [](FlowStandInScreenBase& c, platform::resources::FieldReader& f) {
             f.ReadRef("label", c.label);
             f.ReadRef("closeButton", c.closeButton);
         }),
     ...);
}

constexpr size_t kScreenCount = static_cast<size_t>(FlowScreen::LeagueLeaderboardScreen) + 1;

} // namespace

Corvane::UIFramework::ScreenType StandInTypeOf(FlowScreen screen) {
    return TypeAt(screen, std::make_index_sequence<kScreenCount>{});
}

void RegisterFlowStandInScreens(platform::resources::ComponentRegistry& registry) {
    RegisterAll(registry, std::make_index_sequence<kScreenCount>{});
}

} // namespace Game::Flow
