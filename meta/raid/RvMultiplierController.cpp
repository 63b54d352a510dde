/*
 * Swings an arrow over a row of multiplier items and turns the one under it into a reward once a
 * rewarded video succeeds. Show arms the controller, then Update moves the arrow and keeps
 * m_CurrentFocus in step with it. The video's callback reads that same focus and raises either
 * OnMultiplied or OnCancel. Neither path hides the panel; that is left to Close.
 */
#include "meta/raid/RvMultiplierController.h"

#include "meta/raid/RaidText.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace Core {

void MultiplierItemController::Initialize(float multiplier) {
    // Stored even when there is no label, since the bonus text and the grant both read this field.
    Multiplier = multiplier;
    if (auto* text = multiplierText.Get()) text->SetText("x" + Raid::FloatText(multiplier));
}

void MultiplierItemController::SetHighlightEnabled(bool value) {
    if (auto* text = multiplierText.Get()) text->SetColor(value ? highlightColor : normalColor);
}

bool MultiplierItemController::Contains(platform::Vec2 point) const {
    const auto* rect = GetComponent<platform::ui::RectTransform>();
    // An item without a rectangle can't be hit. Otherwise half the size reaches out each way: 30
    // wide at x 60 covers 45 to 75, both ends included.
    if (!rect) return false;
    const platform::Vec2 centre = rect->AnchoredPosition();
    const platform::Vec2 size = rect->SizeDelta();
    return std::abs(point.x - centre.x) <= size.x / 2 && std::abs(point.y - centre.y) <= size.y / 2;
}

void RvMultiplierController::Awake() {
    // The listeners hold a handle, not a bare pointer, so a click after this component is gone
    // does nothing.
    platform::Handle<RvMultiplierController> self(this);
    if (auto* button = cancelButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->m_OnCancel.Raise();
        });
    if (auto* button = rvButton.Get())
        button->OnClick().AddListener([self] {
            if (self) self->OnRvClicked();
        });
}

void RvMultiplierController::Show(std::function<int()> getCurrentValueFunc,
                                  std::span<const float> multipliers) {
    m_GetCurrentValue = std::move(getCurrentValueFunc);
    m_Initialized = true;
    m_Angle = 0;
    m_CurrentArrowSpeed = arrowSpeed;
    // Pairs by index. With fewer multipliers than items the remaining items keep the value they
    // had; surplus multipliers are dropped and logged below.
    for (size_t i = 0; i < multipliers.size() && i < multiplierItems.size(); ++i)
        if (MultiplierItemController* item = multiplierItems[i].Get()) item->Initialize(multipliers[i]);
    if (multipliers.size() > multiplierItems.size())
        platform::log::Errorf("Core.RvMultiplierController on '{}': {} multipliers for {} items",
                              GetObject().Path(), multipliers.size(), multiplierItems.size());
    GetObject().SetActive(true);
    if (auto* button = cancelButton.Get()) button->GetObject().SetActive(false);
    // A countdown left from an earlier Show is stopped first, so the cancel button waits the full
    // delay again.
    StopRoutine("ShowCancel");
    StartRoutine("ShowCancel", ShowCancelLater());
}

platform::Routine RvMultiplierController::ShowCancelLater() {
    co_await platform::WaitForSeconds{delayBeforeCancel};
    if (auto* button = cancelButton.Get()) button->GetObject().SetActive(true);
}

void RvMultiplierController::Close() {
    // Makes Update return early. No event is raised, so closing is not reported as a cancel.
    m_Initialized = false;
    GetObject().SetActive(false);
}

void RvMultiplierController::Update() {
    if (!m_Initialized) return;
    m_Angle += m_CurrentArrowSpeed * GetEngine().GetTime().DeltaTime();
    // The angle is in degrees and the factor turns it into radians. At the default speed of 180 a
    // full swing takes two seconds: x is 75 after 0.5 s, 0 after 1 s and -75 after 1.5 s. Items
    // are compared with this same point, so they must be laid out in the arrow's coordinates.
    const platform::Vec2 at{kSwing * std::sin(m_Angle * 0.017453292f), 0};
    if (auto* rect = arrow.Get()) rect->SetAnchoredPosition(at);
    MultiplierItemController* focus = nullptr;
    // The first match in list order wins. Because bounds are inclusive, two items that share an
    // edge both contain it.
    for (const auto& item : multiplierItems)
        if (MultiplierItemController* i = item.Get(); i && i->Contains(at)) {
            focus = i;
            break;
        }
    // Highlight and bonus text change only when the focus does. Over a gap the old highlight goes
    // off and the last bonus text stays.
    if (focus == m_CurrentFocus.Get()) return;
    if (MultiplierItemController* old = m_CurrentFocus.Get()) old->SetHighlightEnabled(false);
    if (focus) {
        focus->SetHighlightEnabled(true);
        const int value = m_GetCurrentValue ? m_GetCurrentValue() : 0;
        // Rounded up: a multiplier of 2.5 on a value of 7 gives 17.5 and shows "+18".
        const float bonus = std::ceil(focus->Multiplier * static_cast<float>(value));
        if (auto* text = totalBonusText.Get())
            text->SetText("+" + std::to_string(static_cast<long long>(bonus)));
    }
    m_CurrentFocus = focus;
}

void RvMultiplierController::OnRvClicked() {
    // The video may end after this component is destroyed; the callback then does nothing.
    platform::Handle<RvMultiplierController> self(this);
    auto done = [self](bool success) {
        if (self) self->RewardedVideoFinished(success);
    };
    if (HoplitRV* entry = rv.Get())
        entry->Request(done, kPlacement);
    else
        done(false);
}

void RvMultiplierController::RewardedVideoFinished(bool success) {
    // The arrow stops before either event is raised, so a listener that calls Show again keeps the
    // speed Show sets.
    m_CurrentArrowSpeed = 0;
    MultiplierItemController* focus = m_CurrentFocus.Get();
    // The items should cover the arrow's whole path; a gap between them refuses the grant
    // rather than reading a multiplier that is not there.
    if (success && focus)
        m_OnMultiplied.Raise(focus->Multiplier);
    else {
        if (success)
            platform::log::Error("Core.RvMultiplierController: the video ended with no multiplier in focus");
        m_OnCancel.Raise();
    }
}

} // namespace Core
