/*
 * Builds a small UI in code, two panels and a message popup, inside a frame made from the
 * project's own layer settings. BuildUiFrameDemo swaps the screens listed there for the demo's,
 * then builds and initialises the frame and opens the home panel. Each screen creates its widgets
 * in OnCreated; its buttons open other screens through the frame found above it, or close the
 * screen itself.
 */
#include "framework/ui/UiFrameDemo.h"

#include "framework/ui/FrameworkUiTypes.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <memory>

namespace Corvane::UIFramework {

using platform::Handle;
using platform::Object;
using platform::Vec2;
using platform::ui::RectTransform;
using platform::ui::TextAnchor;

namespace {

// Adds the RectTransform at once because the callers that place the node fetch it without a null
// check.
Object* Node(Object& parent, const char* name) {
    Object* o = parent.GetEngine().CreateObject(name, &parent);
    o->AddComponent<RectTransform>();
    return o;
}

platform::ui::Text* Label(Object& parent, const char* name, std::string_view text, float size, Vec2 anchor,
                          Vec2 position, Vec2 box) {
    Object* o = Node(parent, name);
    o->GetComponent<RectTransform>()->Place(anchor, position, box);
    auto* label = o->AddComponent<platform::ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // Keeps the text from taking the pointer, so a click on a caption reaches the button under it.
    label->SetRaycastTarget(false);
    return label;
}

Object& MakeButton(Object& parent, const char* name, const char* caption, Vec2 position,
                   std::function<void()> onClick) {
    Object* o = Node(parent, name);
    o->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, position, {620, 150});
    auto* face = o->AddComponent<platform::ui::Image>();
    face->SetColor({0.98f, 0.62f, 0.18f, 1});
    face->SetCornerRadius(36);
    o->AddComponent<platform::ui::Button>()->OnClick().AddListener(std::move(onClick));
    Label(*o, "Caption", caption, 56, {0.5f, 0.5f}, {}, {600, 140})->SetColor({0.12f, 0.08f, 0.02f, 1});
    return *o;
}

} // namespace

// Searches the parents at each call and gives null when none carries a frame, which is why the
// click handlers test the result.
UIFrame* DemoPanel::Frame() const {
    return GetObject().GetComponentInParent<UIFrame>();
}

// Rows are 220 apart and run downwards: row 0 sits at y 200, row 1 at -20. Buttons are 150 high,
// which leaves 70 between them.
Object& DemoPanel::AddButton(const char* name, const char* caption, int row, std::function<void()> onClick) {
    return MakeButton(GetObject(), name, caption, {0, 200.0f - 220.0f * static_cast<float>(row)},
                      std::move(onClick));
}

// Title and colour are copied into the widgets once, so changing the fields afterwards does not
// show.
void DemoPanel::OnCreated() {
    Object& self = GetObject();
    self.AddComponent<platform::ui::Image>()->SetColor(color);
    Label(self, "Title", title, 96, {0.5f, 1}, {0, -220}, {1000, 160});
}

void DemoHomePanel::OnCreated() {
    DemoPanel::OnCreated();
    // The click handlers hold a handle instead of a bare this, so a click after the panel is gone
    // does nothing.
    Handle<DemoHomePanel> self(this);
    AddButton("ShopButton", "Shop", 0, [self] {
        if (UIFrame* frame = self ? self->Frame() : nullptr) frame->Open<DemoShopPanel>();
    });
    AddButton("MessageButton", "Message", 1, [self] {
        if (UIFrame* frame = self ? self->Frame() : nullptr)
            frame->Open<DemoMessagePopup>(std::make_shared<DemoMessageProperties>("Hello from home"));
    });
}

void DemoShopPanel::OnCreated() {
    DemoPanel::OnCreated();
    Handle<DemoShopPanel> self(this);
    AddButton("MessageButton", "Message", 0, [self] {
        if (UIFrame* frame = self ? self->Frame() : nullptr)
            frame->Open<DemoMessagePopup>(std::make_shared<DemoMessageProperties>("Nothing for sale yet"));
    });
    AddButton("BackButton", "Back", 1, [self] {
        if (self) self->UI_Close();
    });
}

void DemoMessagePopup::OnCreated() {
    Object* card = Node(GetObject(), "Card");
    card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {}, {860, 640});
    auto* face = card->AddComponent<platform::ui::Image>();
    face->SetColor({0.16f, 0.2f, 0.3f, 1});
    face->SetCornerRadius(40);
    Label(*card, "Title", title, 72, {0.5f, 1}, {0, -90}, {800, 120});
    // Stays empty until OnOpening writes the message. That method finds the label by the path
    // "Card/Content", so the two node names have to match it.
    Label(*card, "Content", "", 48, {0.5f, 0.5f}, {0, 40}, {800, 200});
    Handle<DemoMessagePopup> self(this);
    MakeButton(*card, "OkButton", "OK", {0, -200}, [self] {
        if (self) self->UI_Close();
    });
}

// The demo keeps this popup after closing, so a later opening can meet the label with its old
// text. Writing an empty string when there are no properties clears it.
void DemoMessagePopup::OnOpening() {
    if (Object* content = GetObject().Find("Card/Content"))
        if (auto* label = content->GetComponent<platform::ui::Text>())
            label->SetText(Properties ? Properties->Content : std::string());
}

void RegisterUiFrameDemoTypes(platform::resources::ComponentRegistry& registry) {
    using platform::resources::FieldReader;
    // Takes the DemoPanel base, so one reader serves both panels.
    auto readPanel = [](DemoPanel& panel, FieldReader& f) {
        f.Read("title", panel.title);
        f.Read("color", panel.color);
    };
    RegisterScreen<DemoHomePanel>(registry, "DemoHomePanel", readPanel);
    RegisterScreen<DemoShopPanel>(registry, "DemoShopPanel", readPanel);
    RegisterScreen<DemoMessagePopup>(
        registry, "DemoMessagePopup",
        [](DemoMessagePopup& popup, FieldReader& f) { f.Read("title", popup.title); });
}

// The flags follow the member order of ScreenInfo: LoadOnDemand, DestroyOnClose, CloseWithEscape,
// CloseWithBgClick. The shop is therefore loaded on demand and destroyed on close, while the popup
// is kept and closes with Escape or a click on the background.
const std::vector<UiFrameDemoScreen>& UiFrameDemoScreens() {
    static const std::vector<UiFrameDemoScreen> screens = {
        {"Panels", {"UI/Demo/DemoHomePanel", false, false, false, false}},
        {"Panels", {"UI/Demo/DemoShopPanel", true, true, false, false}},
        {"Popups", {"UI/Demo/DemoMessagePopup", true, false, true, true}},
    };
    return screens;
}

// Both error paths return null before an object is created, so a failure leaves no half-built
// frame in the scene.
UIFrame* BuildUiFrameDemo(platform::Engine& engine) {
    auto& resources = engine.Service<platform::resources::Resources>();
    const UISettings* plan = resources.Load<UISettings>("UISettings");
    if (!plan) {
        platform::log::Errorf("UI frame demo: the data asset 'UISettings' did not load");
        return nullptr;
    }
    // Works on a copy, since the loaded asset is const and has to keep its own screens.
    UISettings settings = *plan;
    // The game's layers with the demo's screens only: the game's own screens live in the
    // project's frame.
    for (LayerInfo& layer : settings.layers)
        layer.Screens.clear();
    for (const UiFrameDemoScreen& screen : UiFrameDemoScreens()) {
        // Matches by exact name, so the settings need layers called "Panels" and "Popups". Other
        // layers stay in the frame without screens.
        auto layer =
            std::ranges::find_if(settings.layers, [&](const LayerInfo& l) { return l.Name == screen.layer; });
        if (layer == settings.layers.end()) {
            platform::log::Errorf("UI frame demo: data/UISettings.json has no layer '{}'", screen.layer);
            return nullptr;
        }
        layer->Screens.push_back(screen.info);
    }
    settings.OnValidate();
    UIFrame* frame = settings.BuildUIFrame();
    // BuildUIFrame returns the frame uninitialised, so this comes before the first Open.
    frame->Initialize();
    frame->Open<DemoHomePanel>();
    return frame;
}

} // namespace Corvane::UIFramework
