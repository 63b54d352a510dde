#pragma once
// A small demo of the frame: two panels and a message popup, built from the game's layer plan
// (data asset "UISettings", its layers without the game's screens) with the demo screens added
// to its "Panels" and "Popups" layers.
// The home panel opens the shop panel and the popup; the shop panel (made on demand, destroyed
// on close) goes back with its button; the popup closes with its button, the back key or a
// press beside it. The screens carry the frame's own transitions: the home panel fades, the
// shop panel slides in from the right, the popup scales up; input is off while they run.
#include "framework/ui/UIScreen.h"
#include "framework/ui/UISettings.h"
#include "platform/core/Math.h"
#include "platform/resources/ComponentRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace Corvane::UIFramework {

class UIFrame;

struct DemoMessageProperties final : IScreenProperties {
    explicit DemoMessageProperties(std::string content = {}) : Content(std::move(content)) {}
    std::string Content;
};

// A full-screen panel with a title and a column of buttons.
class DemoPanel : public UIScreen<> {
public:
    std::string title;
    platform::Color color{0.1f, 0.14f, 0.22f, 1};

protected:
    UIFrame* Frame() const;
    platform::Object& AddButton(const char* name, const char* caption, int row,
                                std::function<void()> onClick);
    void OnCreated() override;
};

class DemoHomePanel final : public DemoPanel {
protected:
    void OnCreated() override;
};

class DemoShopPanel final : public DemoPanel {
protected:
    void OnCreated() override;
};

class DemoMessagePopup final : public UIScreen<DemoMessageProperties> {
public:
    std::string title = "Message";

protected:
    void OnCreated() override;
    void OnOpening() override;
};

void RegisterUiFrameDemoTypes(platform::resources::ComponentRegistry& registry);

// The demo's screens, in the order they are added to the layer plan.
struct UiFrameDemoScreen {
    const char* layer;
    ScreenInfo info;
};
const std::vector<UiFrameDemoScreen>& UiFrameDemoScreens();

// Builds and initialises the demo frame at the root of the active scene, with the home panel
// open; null after a logged error (the settings asset or one of its layers is missing). The
// UI types must have been registered (RegisterFrameworkUiTypes).
UIFrame* BuildUiFrameDemo(platform::Engine& engine);

} // namespace Corvane::UIFramework
