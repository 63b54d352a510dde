/*
 * Connects component names in content to functions that fill the components in. A reader takes the
 * current values through getters, lets the FieldReader overwrite those it finds, and hands them
 * back through setters, so defaults stay in the components and the setters' own checks apply. Enum
 * fields go through the name tables, and the shared graphic and layout group fields have one
 * reader each, used by several types. RegisterUiTypes ties it all together by handing the readers
 * to the registry.
 */
#include "platform/ui/UiContentTypes.h"

#include "platform/core/Engine.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

#include <array>

namespace platform::ui {
namespace {

using resources::EnumName;
using resources::FieldReader;

// Shared by label alignment and layout group child alignment, and handed out by TextAnchorNames,
// so a name added or changed here affects all of them.
constexpr std::array<EnumName<TextAnchor>, 9> kAnchors = {{
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};
// These tables list the spellings content may use for each enum. The array sizes are written out,
// so a new value needs its count raised as well as its entry added.
constexpr std::array<EnumName<Canvas::RenderMode>, 2> kRenderModes = {
    {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
     {"WorldSpace", Canvas::RenderMode::WorldSpace}}};
constexpr std::array<EnumName<Image::Type>, 2> kImageTypes = {
    {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}}};
constexpr std::array<EnumName<Image::FillMethod>, 2> kFillMethods = {
    {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical}}};
constexpr std::array<EnumName<Image::FillOrigin>, 2> kFillOrigins = {
    {{"Start", Image::FillOrigin::Start}, {"End", Image::FillOrigin::End}}};
constexpr std::array<EnumName<ContentSizeFitter::FitMode>, 3> kFitModes = {
    {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
     {"MinSize", ContentSizeFitter::FitMode::MinSize},
     {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}}};

// Reads one field through a component's getter and setter; an absent key keeps the value.
template <class T, class C, class Get, class Set>
void Field(FieldReader& f, std::string_view key, C& c, Get get, Set set) {
    // T is named by the caller because it cannot be deduced from the accessors. The setter runs
    // even when the key is absent, so it must accept the component's own current value without
    // side effects that matter.
    T value = (c.*get)();
    f.Read(key, value);
    (c.*set)(value);
}
template <class E, class C, class Get, class Set, class Names>
void EnumField(FieldReader& f, std::string_view key, C& c, Get get, Set set, const Names& names) {
    // Works like Field, with the table passed along to match the written name to a value.
    E value = (c.*get)();
    f.Read(key, value, names);
    (c.*set)(value);
}

// Takes the base class so that the Image and Text readers can both call it before reading their
// own fields.
void ReadGraphic(Graphic& g, FieldReader& f) {
    Field<Color>(f, "color", g, &Graphic::GetColor, &Graphic::SetColor);
    Field<bool>(f, "raycastTarget", g, &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
}

// Reads through the base class, which lets the horizontal and vertical groups register this same
// function.
void ReadLayoutGroup(LayoutGroup& g, FieldReader& f) {
    Padding p = g.GetPadding();
    std::vector<float> padding;
    f.Read("padding", padding); // [left, right, top, bottom]
    // The vector starts out empty, which tells an absent key from a wrong count. [8, 8, 4, 4] sets
    // left and right to 8 and top and bottom to 4; three numbers report an error and leave the
    // padding as it was.
    if (padding.size() == 4)
        g.SetPadding({padding[0], padding[1], padding[2], padding[3]});
    else if (!padding.empty())
        f.Error("padding", "needs four numbers: left, right, top, bottom");
    else
        g.SetPadding(p);
    Field<float>(f, "spacing", g, &LayoutGroup::Spacing, &LayoutGroup::SetSpacing);
    EnumField<TextAnchor>(f, "childAlignment", g, &LayoutGroup::ChildAlignment,
                          &LayoutGroup::SetChildAlignment, kAnchors);
    // One setter takes both axes, so both current values are fetched first; content that names
    // only the width then leaves the height setting alone.
    bool cw = g.ControlsChildWidth(), ch = g.ControlsChildHeight();
    f.Read("controlChildWidth", cw);
    f.Read("controlChildHeight", ch);
    g.SetControlChildSize(cw, ch);
    // Read as a pair for the same reason as the child size flags above.
    bool ew = g.ForcesExpandWidth(), eh = g.ForcesExpandHeight();
    f.Read("childForceExpandWidth", ew);
    f.Read("childForceExpandHeight", eh);
    g.SetChildForceExpand(ew, eh);
    Field<bool>(f, "reverseArrangement", g, &LayoutGroup::ReverseArrangement,
                &LayoutGroup::SetReverseArrangement);
}

} // namespace

// The span points at a constant with static storage, so callers may keep it.
std::span<const EnumName<TextAnchor>> TextAnchorNames() {
    return kAnchors;
}

// The string given to each registration is the type name for content, and the keys inside the
// readers are its field names; renaming either breaks content that uses it.
void RegisterUiTypes(resources::ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform", [](RectTransform& r, FieldReader& f) {
        Field<Vec2>(f, "anchorMin", r, &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
        Field<Vec2>(f, "anchorMax", r, &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
        Field<Vec2>(f, "pivot", r, &RectTransform::Pivot, &RectTransform::SetPivot);
        Field<Vec2>(f, "anchoredPosition", r, &RectTransform::AnchoredPosition,
                    &RectTransform::SetAnchoredPosition);
        Field<Vec2>(f, "sizeDelta", r, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
    });
    registry.Register<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
        Field<int>(f, "sortOrder", c, &Canvas::SortOrder, &Canvas::SetSortOrder);
        EnumField<Canvas::RenderMode>(f, "renderMode", c, &Canvas::GetRenderMode, &Canvas::SetRenderMode,
                                      kRenderModes);
        Field<float>(f, "worldScale", c, &Canvas::WorldScale, &Canvas::SetWorldScale);
    });
    registry.Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, FieldReader& f) {
        Field<Vec2>(f, "referenceResolution", s, &CanvasScaler::ReferenceResolution,
                    &CanvasScaler::SetReferenceResolution);
        Field<float>(f, "matchWidthOrHeight", s, &CanvasScaler::MatchWidthOrHeight,
                     &CanvasScaler::SetMatchWidthOrHeight);
    });
    registry.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, FieldReader& f) {
        Field<float>(f, "alpha", g, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
        Field<bool>(f, "interactable", g, &CanvasGroup::Interactable, &CanvasGroup::SetInteractable);
        Field<bool>(f, "blocksRaycasts", g, &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
        Field<bool>(f, "ignoreParentGroups", g, &CanvasGroup::IgnoreParentGroups,
                    &CanvasGroup::SetIgnoreParentGroups);
    });
    registry.Register<Image>("Image", [](Image& i, FieldReader& f) {
        ReadGraphic(i, f);
        Field<float>(f, "cornerRadius", i, &Image::CornerRadius, &Image::SetCornerRadius);
        EnumField<Image::Type>(f, "imageType", i, &Image::GetType, &Image::SetType, kImageTypes);
        EnumField<Image::FillMethod>(f, "fillMethod", i, &Image::GetFillMethod, &Image::SetFillMethod,
                                     kFillMethods);
        EnumField<Image::FillOrigin>(f, "fillOrigin", i, &Image::GetFillOrigin, &Image::SetFillOrigin,
                                     kFillOrigins);
        Field<float>(f, "fillAmount", i, &Image::FillAmount, &Image::SetFillAmount);
        // Keep this step last: the reader returns here when no sprite is named, so a field read
        // further down would be skipped for such images.
        std::string sprite;
        f.Read("sprite", sprite);
        if (sprite.empty()) return;
        // The reader is handed only the component and its fields, so the atlas is reached through
        // the global engine.
        SpriteAtlas& atlas = Engine::Get().Service<UiService>().Sprites();
        auto found = atlas.Find(sprite);
        // The atlas is searched first, so a sprite already there under an icon's name is used as
        // it is. The icons are added only when a known icon name is missing, and the search must
        // then be repeated to pick up the new entry.
        if (!found && IsIconName(sprite)) {
            // The code-drawn icons are painted on first use, so content can name them too.
            AddDefaultIcons(atlas);
            found = atlas.Find(sprite);
        }
        // An unknown name is reported and the image keeps the sprite it had.
        if (found)
            i.SetSprite(*found);
        else
            f.Error("sprite", "no sprite named '" + sprite + "' in the UI atlas");
    });
    registry.Register<Text>("Text", [](Text& t, FieldReader& f) {
        ReadGraphic(t, f);
        // Starts from a copy of the current text, so when the key is absent SetText sees an equal
        // string and leaves the cached layouts valid.
        std::string text = t.GetText();
        f.Read("text", text);
        t.SetText(text);
        // Zero or a negative size is logged and refused by SetFontSize, so the label keeps its
        // previous size and the remaining fields are still read.
        Field<float>(f, "fontSize", t, &Text::FontSize, &Text::SetFontSize);
        Field<bool>(f, "bold", t, &Text::Bold, &Text::SetBold);
        EnumField<TextAnchor>(f, "alignment", t, &Text::Alignment, &Text::SetAlignment, kAnchors);
        Field<bool>(f, "wrap", t, &Text::Wrap, &Text::SetWrap);
        Field<bool>(f, "richText", t, &Text::RichTextEnabled, &Text::SetRichTextEnabled);
        Field<float>(f, "lineSpacing", t, &Text::LineSpacing, &Text::SetLineSpacing);
    });
    registry.Register<Button>("Button", [](Button& b, FieldReader& f) {
        Field<bool>(f, "interactable", b, &Button::Interactable, &Button::SetInteractable);
        // The colours are set as one block; starting from the current block keeps any colour that
        // content does not mention, as well as any other members of the block.
        ColorBlock colors = b.Colors();
        f.Read("normalColor", colors.normal);
        f.Read("pressedColor", colors.pressed);
        f.Read("disabledColor", colors.disabled);
        b.SetColors(colors);
    });
    registry.Register<LayoutElement>("LayoutElement", [](LayoutElement& e, FieldReader& f) {
        Field<bool>(f, "ignoreLayout", e, &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout);
        Field<float>(f, "minWidth", e, &LayoutElement::MinWidth, &LayoutElement::SetMinWidth);
        Field<float>(f, "minHeight", e, &LayoutElement::MinHeight, &LayoutElement::SetMinHeight);
        Field<float>(f, "preferredWidth", e, &LayoutElement::PreferredWidth,
                     &LayoutElement::SetPreferredWidth);
        Field<float>(f, "preferredHeight", e, &LayoutElement::PreferredHeight,
                     &LayoutElement::SetPreferredHeight);
        Field<float>(f, "flexibleWidth", e, &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth);
        Field<float>(f, "flexibleHeight", e, &LayoutElement::FlexibleHeight,
                     &LayoutElement::SetFlexibleHeight);
    });
    // Both directions take the same keys, so a field added to ReadLayoutGroup becomes available to
    // each.
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", &ReadLayoutGroup);
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup", &ReadLayoutGroup);
    registry.Register<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& c, FieldReader& f) {
        // The two axes are read independently, so content can fit one and leave the other at its
        // current mode.
        EnumField<ContentSizeFitter::FitMode>(f, "horizontalFit", c, &ContentSizeFitter::HorizontalFit,
                                              &ContentSizeFitter::SetHorizontalFit, kFitModes);
        EnumField<ContentSizeFitter::FitMode>(f, "verticalFit", c, &ContentSizeFitter::VerticalFit,
                                              &ContentSizeFitter::SetVerticalFit, kFitModes);
    });
    // Registered without a reader, as no fields are read for it.
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<Mask>("Mask", [](Mask& m, FieldReader& f) {
        Field<bool>(f, "showMaskGraphic", m, &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic);
    });
}

} // namespace platform::ui
