/*
 * Draws one power's data onto a card's labels, picture and markers. Init must come first: it
 * stores the PowerData pointer, which has to outlive the card's use, and until then Refresh
 * returns at once. The setters store their flag and run the whole Refresh, so a flag set before
 * Init shows once Init runs.
 */
#include "crowd/powers/HeroPortrait.h"

#include "crowd/looks/MultiImageFill.h"
#include "crowd/powers/HeroText.h"
#include "crowd/powers/PowerData.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

namespace Powers {

namespace {
void Show(const platform::Handle<platform::Object>& node, bool shown) {
    if (platform::Object* o = node.Get()) o->SetActive(shown);
}
} // namespace

void HeroPortrait::Awake() {
    if (platform::ui::Button* button = activationButton.Get()) {
        platform::Handle<HeroPortrait> self(this);
        // The listener holds a handle instead of this, so a tap that comes after the card is gone
        // finds nothing.
        m_ClickToken = button->OnClick().AddListener([self] {
            if (HeroPortrait* card = self.Get()) card->OnHeroActivated.Raise(*card);
        });
    }
}

void HeroPortrait::OnDestroy() {
    // The token stays -1 when Awake found no button, and then there is no listener to remove.
    if (platform::ui::Button* button = activationButton.Get(); button && m_ClickToken >= 0)
        button->OnClick().RemoveListener(m_ClickToken);
}

void HeroPortrait::Init(PowerData& data) {
    _powerData = &data;
    if (platform::ui::Text* label = heroName.Get()) label->SetText(data.GetPowerName());
    _isLocked = data.IsLocked();
    Refresh();
}

void HeroPortrait::Refresh() {
    if (!_powerData) return;
    if (platform::ui::Text* label = heroName.Get()) label->SetText(_powerData->GetPowerName());
    if (platform::ui::Text* label = currentLevel.Get())
        label->SetText(HeroText::GetLevelText(_powerData->CurrentLevel()));
    // The lock is read anew on each refresh, so the power data has the last word over _isLocked.
    _isLocked = _powerData->IsLocked();
    if (platform::ui::Image* picture = heroPortrait.Get()) {
        const HeroSettings& hero = _powerData->heroSettings;
        const std::string& name = _isLocked ? hero.heroPortraitDisabled : hero.heroPortraitEnabled;
        auto sprite = GetEngine().Service<platform::ui::UiService>().Sprites().Find(name);
        // An unknown sprite name clears the picture, so one from an earlier state cannot linger.
        if (sprite)
            picture->SetSprite(*sprite);
        else
            picture->ClearSprite();
    }
    // The progress is filled in whenever the power has a mission, even an unlocked one;
    // missionRoot below decides whether it is seen.
    if (const Missions::MissionData* mission = _powerData->MissionToUnlock()) {
        if (Crowd::MultiImageFill* bar = missionProgressionBar.Get())
            bar->SetFillAmount(mission->MissionPercent());
        if (platform::ui::Text* label = missionProgressionText.Get())
            label->SetText(HeroText::Fill("{0} / {1}", {std::to_string(mission->CurrentValue()),
                                                        std::to_string(mission->valueToReach)}));
    }
    Show(activeMarker, _isActive);
    Show(selectedMarker, _isSelected);
    Show(lockedMarker, _isLocked);
    Show(missionRoot, _isLocked && _powerData->MissionToUnlock());
    if (platform::ui::Text* label = currentLevel.Get()) label->GetObject().SetActive(!_isLocked);
}

void HeroPortrait::SetIsSelected(bool selected) {
    _isSelected = selected;
    Refresh();
}

void HeroPortrait::SetIsLocked(bool locked) {
    _isLocked = locked;
    Refresh();
}

void HeroPortrait::SetIsActive(bool active) {
    _isActive = active;
    Refresh();
}

} // namespace Powers
