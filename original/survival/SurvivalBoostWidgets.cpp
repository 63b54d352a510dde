/*
 * Drives the survival screen's boost buttons and the entries of its boost bar. Init fills a button
 * and returns it to its resting look; a tap then reaches SurvivalScreen::BoostButtonTapped, at
 * once for a single boost and after a successful video for a combo. Buttons are reused, so what
 * Select and Hide change has to be undone by Restore or by Init. The animations are named
 * routines, stopped before they are started again, so two never write the same scale.
 */
#include "original/survival/SurvivalBoostWidgets.h"

#include "framework/util/QvLerp.h"
#include "level/hud/HudServices.h"
#include "original/survival/SurvivalScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Original {

namespace {

// An unset handle is skipped here and in the two helpers below, so single and combo buttons can
// leave out the parts they don't use.
void SetShown(const platform::Handle<platform::Object>& part, bool shown) {
    if (platform::Object* o = part.Get()) o->SetActive(shown);
}

void SetText(const platform::Handle<platform::ui::Text>& text, std::string_view value) {
    if (platform::ui::Text* t = text.Get()) t->SetText(value);
}

void SetColor(const platform::Handle<platform::ui::Image>& image, platform::Color color) {
    if (platform::ui::Image* i = image.Get()) i->SetColor(color);
}

} // namespace

// The bar entry.

void SurvivalBoostScript::SetLabel(int amount) {
    m_Label = std::to_string(amount);
    SetText(label, m_Label);
}

// Stopping the old routine first makes a second gain during a bounce start over from scale 1.
// m_Bounces counts calls, including those that cut a bounce short.
void SurvivalBoostScript::Bounce() {
    GetObject().SetActive(true);
    ++m_Bounces;
    StopRoutine("BigBounce");
    StartRoutine("BigBounce", BounceScale());
}

platform::Routine SurvivalBoostScript::BounceScale() {
    // A quick swell and settle: the entry's "BigBounce".
    constexpr float kSeconds = 0.3f;
    platform::Transform& t = GetObject().GetTransform();
    for (float at = 0; at < kSeconds; at += GetEngine().GetTime().DeltaTime()) {
        // Half a sine wave: scale 1 at the start, 1.35 at 0.15 s, and back towards 1 at 0.3 s.
        const float s = 1 + 0.35f * std::sin(at / kSeconds * 3.14159265f);
        t.SetLocalScale({s, s, 1});
        co_await platform::WaitForNextFrame{};
    }
    // The last frame drawn falls short of the end: at 0.29 s the scale is still about 1.04, so it
    // is set to 1 here.
    t.SetLocalScale({1, 1, 1});
}

// The choice button.

void SurvivalBoostButton::Awake() {
    // The full size is taken before a shrink can change it. Restore writes m_Size back, so Awake
    // has to run before the first Init.
    if (auto* rect = GetObject().GetComponent<platform::ui::RectTransform>()) m_Size = rect->SizeDelta();
    platform::Object* target = button.Get() ? button.Get() : &GetObject();
    if (auto* b = target->GetComponent<platform::ui::Button>())
        b->OnClick().AddListener([self = platform::Handle<SurvivalBoostButton>(this)] {
            if (SurvivalBoostButton* me = self.Get()) me->Tapped();
        });
}

// The shrink is stopped first, as it would go on overwriting the scale and size set here. Clearing
// both flags lets the reused button accept a tap again.
void SurvivalBoostButton::Restore() {
    StopRoutine(kHideRoutine);
    GetObject().GetTransform().SetLocalScale({1, 1, 1});
    if (auto* rect = GetObject().GetComponent<platform::ui::RectTransform>()) rect->SetSizeDelta(m_Size);
    SetShown(selectedImage, false);
    selected = false;
    m_Requesting = false;
    SetInteractable(true);
}

void SurvivalBoostButton::Init(const SurvivalBoost& single) {
    const SurvivalScreen* screen = SurvivalScreen::view();
    // The screen completes the boost with its look and amount; without a screen the boost is shown
    // as it was passed.
    boost = screen ? screen->GetBoostData(single) : single;
    SetColor(image1, boost.illustration);
    SetColor(icon, boost.icon);
    SetText(levelText, boost.heading);
    SetShown(upgradeArrow, boost.upgrade > 0);
    Restore();
}

void SurvivalBoostButton::Init(const SurvivalBoost& first, const SurvivalBoost& second) {
    const SurvivalScreen* screen = SurvivalScreen::view();
    boost = screen ? screen->GetBoostData(first) : first;
    boost2 = screen ? screen->GetBoostData(second) : second;
    SetColor(image1, boost.illustration);
    SetColor(image2, boost2.illustration);
    SetText(levelText, boost.heading);
    SetText(levelText2, boost2.heading);
    Restore();
    // Select hides the video text and Restore leaves it alone, so a reused combo button needs it
    // switched on again here.
    SetShown(videoText, true);
}

void SurvivalBoostButton::Select() {
    selected = true;
    SetShown(selectedImage, true);
    SetShown(upgradeArrow, false);
    SetShown(videoText, false);
}

void SurvivalBoostButton::Tapped() {
    if (combo)
        SurvivalComboButtonTapped();
    else
        SurvivalButtonTapped();
}

void SurvivalBoostButton::SurvivalButtonTapped() {
    if (selected) return;
    if (SurvivalScreen* screen = SurvivalScreen::view()) screen->BoostButtonTapped(*this);
}

void SurvivalBoostButton::SurvivalComboButtonTapped() {
    // A second tap while the video is asked for would ask again.
    if (selected || m_Requesting) return;
    // Set before the request: if the callback ran at once, RVDone would clear the flag first, and
    // setting it afterwards would block every later tap.
    m_Requesting = true;
    Level::Hud::HudServices::RequestRewarded(
        [self = platform::Handle<SurvivalBoostButton>(this)](bool success) {
            if (SurvivalBoostButton* me = self.Get()) me->RVDone(success);
        },
        kPlacement, button.Get() ? button.Get() : &GetObject());
}

// The flag is cleared on failure too, so the player can ask again. A success that arrives after
// the button was selected is dropped, which keeps the boosts from being taken twice.
void SurvivalBoostButton::RVDone(bool success) {
    m_Requesting = false;
    if (!success || selected) return;
    if (SurvivalScreen* screen = SurvivalScreen::view()) screen->BoostButtonTapped(*this);
}

void SurvivalBoostButton::Hide() {
    if (!GetObject().ActiveInHierarchy()) return;
    StopRoutine(kHideRoutine);
    StartRoutine(kHideRoutine, HideShrink());
}

platform::Routine SurvivalBoostButton::HideShrink() {
    auto* rect = GetObject().GetComponent<platform::ui::RectTransform>();
    platform::Transform& t = GetObject().GetTransform();
    float at = 0;
    // Sizes are worked out from m_Size and not from the current rect, so a repeated Hide starts
    // again from full size.
    while (at < kHideSeconds) {
        const float s = QvLerp::EaseInOutCubic(1, 0, at, kHideSeconds);
        t.SetLocalScale({s, s, 1});
        if (rect)
            rect->SetSizeDelta({QvLerp::EaseInOutCubic(m_Size.x, 0, at, kHideSeconds),
                                QvLerp::EaseInOutCubic(m_Size.y, 0, at, kHideSeconds)});
        co_await platform::WaitForNextFrame{};
        at += GetEngine().GetTime().DeltaTime();
    }
    // The loop can end without drawing zero: with frames of 0.2 s it draws at 0, 0.2 and 0.4 s and
    // leaves at 0.6, so the end state is written here.
    t.SetLocalScale({0, 0, 1});
    if (rect) rect->SetSizeDelta({0, 0});
}

void SurvivalBoostButton::SetInteractable(bool on) {
    platform::Object* target = button.Get() ? button.Get() : &GetObject();
    if (auto* b = target->GetComponent<platform::ui::Button>()) b->SetInteractable(on);
}

// A target without a Button component counts as not interactable.
bool SurvivalBoostButton::Interactable() const {
    const platform::Object* target = button.Get() ? button.Get() : &GetObject();
    const auto* b = target->GetComponent<platform::ui::Button>();
    return b && b->Interactable();
}

} // namespace Original
