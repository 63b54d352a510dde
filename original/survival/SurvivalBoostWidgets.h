#pragma once
// The survival screen's boost choices and its boost bar. A choice button shows one boost, or two
// for the combo, which asks for a rewarded video first; a chosen button is marked, the others
// shrink away. A bar entry shows what the run has gathered of its kind and bounces when it grows.
#include "original/survival/SurvivalBoost.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class Image;
class Text;
} // namespace platform::ui

namespace Original {

class SurvivalBoostScript final : public platform::Component {
public:
    platform::Handle<platform::ui::Text> label;
    platform::Handle<platform::ui::Image> icon;
    SurvivalBoost boost;
    SurvivalBoostType type = SurvivalBoostType::attack;

    void SetLabel(int amount);
    const std::string& LabelText() const { return m_Label; }
    // Shows the entry and plays its bounce.
    void Bounce();
    int Bounces() const { return m_Bounces; }

private:
    platform::Routine BounceScale();
    std::string m_Label;
    int m_Bounces = 0;
};

class SurvivalBoostButton final : public platform::Component {
public:
    static constexpr std::string_view kHideRoutine = "Hide_CR";
    static constexpr float kHideSeconds = 0.5f;
    static constexpr std::string_view kPlacement = "SurvivalBoost";

    // The combo button takes both boosts for a video.
    bool combo = false;
    SurvivalBoost boost;
    SurvivalBoost boost2;
    platform::Handle<platform::Object> button;
    platform::Handle<platform::ui::Image> image1;
    platform::Handle<platform::ui::Image> image2;
    platform::Handle<platform::ui::Image> icon;
    platform::Handle<platform::Object> upgradeArrow;
    platform::Handle<platform::ui::Text> levelText;
    platform::Handle<platform::ui::Text> levelText2;
    platform::Handle<platform::Object> selectedImage;
    platform::Handle<platform::Object> videoText;
    bool selected = false;

    void Init(const SurvivalBoost& single);
    void Init(const SurvivalBoost& first, const SurvivalBoost& second);
    void Select();
    void SurvivalButtonTapped();
    void SurvivalComboButtonTapped();
    void RVDone(bool success);
    void Hide();
    void SetInteractable(bool on);
    bool Interactable() const;
    // What a tap does: the single or the combo choice.
    void Tapped();

    void Awake() override;

private:
    platform::Routine HideShrink();
    void Restore();
    platform::Vec2 m_Size;
    bool m_Requesting = false;
};

} // namespace Original
