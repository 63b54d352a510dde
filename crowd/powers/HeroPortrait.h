#pragma once
// One card of the heroes screen: the power's name and picture, its level, or its unlock
// mission's progress while it is locked. The card shows whether it is the tapped one (active),
// the player's power (selected) and locked; tapping it raises OnHeroActivated.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::ui {
class Button;
class Image;
class Text;
} // namespace platform::ui
namespace Crowd {
class MultiImageFill;
}

namespace Powers {

class PowerData;

class HeroPortrait final : public platform::Component {
public:
    // Template values.
    platform::Handle<platform::ui::Text> heroName;
    platform::Handle<platform::ui::Image> heroPortrait;
    platform::Handle<platform::ui::Text> currentLevel;
    // Not used by the card.
    std::string levelTemplate = "Level {0}";
    platform::Handle<Crowd::MultiImageFill> missionProgressionBar;
    platform::Handle<platform::ui::Text> missionProgressionText;
    platform::Handle<platform::ui::Button> activationButton;
    // What the card's flags show: a frame when active, a badge when selected, a padlock and the
    // mission progress when locked (the level otherwise).
    platform::Handle<platform::Object> activeMarker;
    platform::Handle<platform::Object> selectedMarker;
    platform::Handle<platform::Object> lockedMarker;
    platform::Handle<platform::Object> missionRoot;

    Qor::Event<HeroPortrait&> OnHeroActivated;

    void Init(PowerData& data);
    void Refresh();

    PowerData* GetPowerData() const { return _powerData; }
    bool IsSelected() const { return _isSelected; }
    bool IsLocked() const { return _isLocked; }
    bool IsActive() const { return _isActive; }
    void SetIsSelected(bool selected);
    void SetIsLocked(bool locked);
    void SetIsActive(bool active);

    void Awake() override;
    void OnDestroy() override;

private:
    PowerData* _powerData = nullptr;
    bool _isSelected = false;
    bool _isLocked = false;
    bool _isActive = false;
    int m_ClickToken = -1;
};

} // namespace Powers
