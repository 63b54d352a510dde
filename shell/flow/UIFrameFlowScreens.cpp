/*
 * Translates flow screens into UI frame screen classes and passes the flow's requests on to the
 * frame. Subsystems fill a process-wide table through MapScreen, and the instance methods resolve
 * their screen through TypeOf, which adds the frame check and the logging to ScreenTypeFor.
 * IsBuilt and WasDisplayed read the table alone and need no frame. Opening is the one path that
 * may add a screen to a layer first.
 */
#include "shell/flow/UIFrameFlowScreens.h"

#include "framework/ui/UIFrame.h"
#include "platform/log/Log.h"
#include "shell/flow/FlowStandInScreens.h"

#include <set>
#include <utility>

namespace Game::Flow {

namespace {
struct Mapping {
    Corvane::UIFramework::ScreenType type = nullptr;
    std::function<bool()> wasDisplayed;
    std::optional<UIFrameFlowScreens::ScreenPlace> place;
};
// A function-local static, built on first use, so mapping works however early a subsystem calls
// it. All instances share it.
std::map<FlowScreen, Mapping>& Mappings() {
    static std::map<FlowScreen, Mapping> mappings;
    return mappings;
}
std::set<FlowScreen>& WarnedScreens() {
    static std::set<FlowScreen> warned;
    return warned;
}
} // namespace

void UIFrameFlowScreens::MapScreen(FlowScreen screen, Corvane::UIFramework::ScreenType type,
                                   std::function<bool()> wasDisplayed, std::optional<ScreenPlace> place) {
    // Mapping the same screen again replaces the whole entry, including its flag callback and
    // place.
    Mappings()[screen] = {type, std::move(wasDisplayed), std::move(place)};
}

void UIFrameFlowScreens::ResetMappings() {
    Mappings().clear();
    // Cleared together with the table, so a screen left unmapped afterwards is warned about again.
    WarnedScreens().clear();
}

Corvane::UIFramework::ScreenType UIFrameFlowScreens::MappedType(FlowScreen screen) {
    auto it = Mappings().find(screen);
    return it == Mappings().end() ? nullptr : it->second.type;
}

Corvane::UIFramework::ScreenType
UIFrameFlowScreens::ScreenTypeFor(FlowScreen screen, const Corvane::UIFramework::UIFrame& frame) {
    // A mapped class wins even when no layer holds it yet; EnsurePlaced deals with that on
    // opening.
    if (auto type = MappedType(screen)) return type;
    // A part not built yet shows its stand-in, when the layers hold one.
    Corvane::UIFramework::ScreenType standIn = StandInTypeOf(screen);
    return frame.GetLayerByScreenType(standIn) ? standIn : nullptr;
}

Corvane::UIFramework::ScreenType UIFrameFlowScreens::TypeOf(FlowScreen screen, const char* what) const {
    if (!_uiFrame) {
        if (what)
            platform::log::Errorf("UIFrameFlowScreens.{}: no UIFrame to show {} on", what, ToString(screen));
        return nullptr;
    }
    if (auto type = ScreenTypeFor(screen, *_uiFrame)) return type;
    // Said once each, and the flow goes on. Such a screen is never open, so closing or asking
    // about one says nothing.
    if (what && WarnedScreens().insert(screen).second)
        platform::log::Warningf("UIFrameFlowScreens.{}: no screen class is mapped for {}", what,
                                ToString(screen));
    return nullptr;
}

void UIFrameFlowScreens::EnsurePlaced(FlowScreen screen, Corvane::UIFramework::ScreenType type,
                                      Corvane::UIFramework::UIFrame& frame) {
    auto it = Mappings().find(screen);
    // Stops at a screen already held by a layer, so repeated openings add it only once.
    if (it == Mappings().end() || !it->second.place || frame.GetLayerByScreenType(type)) return;
    const ScreenPlace& place = *it->second.place;
    Corvane::UIFramework::UILayer* layer = frame.GetLayerByName(place.layer);
    if (!layer) {
        platform::log::Errorf("UIFrameFlowScreens: the UI frame has no layer '{}' for {}", place.layer,
                              ToString(screen));
        return;
    }
    frame.AddScreenInfo(layer, place.info);
}

bool UIFrameFlowScreens::OpenOn(FlowScreen screen, Corvane::UIFramework::UIFrame& frame) {
    auto type = ScreenTypeFor(screen, frame);
    if (!type) return false;
    // Must come before Open, so that the frame has an entry for the class when asked to show it.
    EnsurePlaced(screen, type, frame);
    frame.Open(type);
    return true;
}

void UIFrameFlowScreens::Open(FlowScreen screen) {
    // TypeOf serves here as the check that logs; OpenOn then resolves the class again for itself.
    if (TypeOf(screen, "Open")) OpenOn(screen, *_uiFrame);
}

void UIFrameFlowScreens::Close(FlowScreen screen) {
    if (auto type = TypeOf(screen, nullptr)) _uiFrame->TryClose(type);
}

bool UIFrameFlowScreens::IsOpen(FlowScreen screen) const {
    auto type = TypeOf(screen, nullptr);
    return type && _uiFrame->IsOpen(type);
}

bool UIFrameFlowScreens::IsBuilt(FlowScreen screen) const {
    return MappedType(screen) != nullptr;
}

bool UIFrameFlowScreens::WasDisplayed(FlowScreen screen) const {
    auto it = Mappings().find(screen);
    return it != Mappings().end() && it->second.wasDisplayed && it->second.wasDisplayed();
}

int UIFrameFlowScreens::AddClosingHandler(FlowScreen screen, std::function<void()> handler) {
    auto type = TypeOf(screen, "AddClosingHandler");
    // The -1 returned without a class is what RemoveClosingHandler ignores, so callers can pass
    // their token back unchecked.
    return type ? _uiFrame->AddEventForScreen(type, Corvane::UIFramework::OnScreenEvent::Closing,
                                              std::move(handler))
                : -1;
}

void UIFrameFlowScreens::RemoveClosingHandler(FlowScreen screen, int token) {
    if (token < 0) return;
    // The class is looked up afresh, so the mapping must be the same as when the handler was added
    // for the token to match.
    if (auto type = TypeOf(screen, nullptr))
        _uiFrame->RemoveEventForScreen(type, Corvane::UIFramework::OnScreenEvent::Closing, token);
}

} // namespace Game::Flow
