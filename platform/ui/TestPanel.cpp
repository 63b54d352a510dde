/*
 * Builds a small panel from code and wires its button to a click counter. Nodes are created parent
 * first, each with a RectTransform before its visual component. The returned handles are also
 * captured by the click listener, which updates the label and the fill bar through them.
 */
#include "platform/ui/TestPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

#include <memory>

namespace platform::ui {
namespace {

Object* Node(Engine& engine, const char* name, Object* parent) {
    Object* o = engine.CreateObject(name, parent);
    o->AddComponent<RectTransform>();
    return o;
}

Text* Label(Object* o, std::string_view text, float size, TextAnchor alignment) {
    auto* label = o->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    // Text here is decoration, so the caption lying over the button does not take the pointer hit
    // meant for it.
    label->SetRaycastTarget(false);
    return label;
}

} // namespace

UiTestPanel BuildUiTestPanel(Engine& engine, Object* parent) {
    UiService& ui = engine.Service<UiService>();
    // Done before the title is made, as its markup refers to a sprite by name.
    AddDefaultIcons(ui.Sprites());
    if (!parent) {
        // This extra node holds only the canvas; the root handed back is still the panel beneath
        // it.
        parent = Node(engine, "UiTestCanvas", nullptr);
        parent->AddComponent<Canvas>();
        parent->AddComponent<CanvasScaler>();
    }

    Object* panel = Node(engine, "UiTestPanel", parent);
    panel->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 120}, {920, 460});
    auto* background = panel->AddComponent<Image>();
    background->SetColor({0.08f, 0.1f, 0.16f, 0.88f});
    background->SetCornerRadius(36);

    Object* title = Node(engine, "Label", panel);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -36}, {840, 130});
    Text* label =
        Label(title, "<b>Test panel</b> <sprite name=\"star\">\nTap the button", 48, TextAnchor::UpperCenter);

    Object* bar = Node(engine, "Bar", panel);
    bar->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -10}, {760, 44});
    auto* track = bar->AddComponent<Image>();
    track->SetColor({0.22f, 0.25f, 0.32f, 1});
    // Half of the 44 height, for round ends. The fill inside is inset by 4 on each side, so it is
    // 36 high and its radius of 18 is again half.
    track->SetCornerRadius(22);
    track->SetRaycastTarget(false);
    Object* fillObject = Node(engine, "Fill", bar);
    fillObject->GetComponent<RectTransform>()->Stretch({4, 4, 4, 4});
    auto* fill = fillObject->AddComponent<Image>();
    fill->SetColor({0.36f, 0.82f, 0.45f, 1});
    fill->SetCornerRadius(18);
    fill->SetType(Image::Type::Filled);
    // Starts empty to match a count of zero; after the first click it is never empty again.
    fill->SetFillAmount(0);
    fill->SetRaycastTarget(false);

    Object* buttonObject = Node(engine, "Button", panel);
    buttonObject->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 40}, {420, 120});
    auto* face = buttonObject->AddComponent<Image>();
    face->SetColor({0.98f, 0.62f, 0.18f, 1});
    face->SetCornerRadius(30);
    auto* button = buttonObject->AddComponent<Button>();
    Object* caption = Node(engine, "Caption", buttonObject);
    caption->GetComponent<RectTransform>()->Stretch();
    Label(caption, "<b>TAP</b>", 56, TextAnchor::MiddleCenter)->SetColor({0.12f, 0.08f, 0.02f, 1});

    UiTestPanel result{panel, label, fill, button};
    // Shared ownership keeps the count alive after this function returns, for as long as the
    // listener exists, and copies of the listener go on counting together.
    auto clicks = std::make_shared<int>(0);
    button->OnClick().AddListener([result, clicks] {
        ++*clicks;
        // The handles are resolved on each click and checked for null, so the button still works
        // if the label or bar has been destroyed.
        if (Text* l = result.label.Get()) l->SetText(Format("Clicks: <color=#FFD54A>{}</color>", *clicks));
        if (Image* f = result.fill.Get())
            f->SetFillAmount(static_cast<float>((*clicks - 1) % 10 + 1) / 10.0f);
    });
    return result;
}

} // namespace platform::ui
