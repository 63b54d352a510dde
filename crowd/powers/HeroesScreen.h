#pragma once
// The heroes tab's screen: a card per available power, a detail panel for the tapped card with
// a preview of its hero, and the buttons that select the hero (its power is the player's from
// the next level on) and level it up for a currency. A locked hero shows its unlock mission and
// progress instead of the buttons. Cards and preview are built at the first opening and kept.
#include "framework/di/InjectDescriptor.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/PlayerModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace Data {
class CurrencyData;
}
namespace platform::ui {
class Button;
class Image;
class Text;
} // namespace platform::ui
namespace Crowd {
class MultiImageFill;
}

namespace Powers {

class HeroPortrait;
class HeroView;
class PowerData;

class HeroesScreen final : public Corvane::UIFramework::UIScreen<>,
                           public IHeroesScreen,
                           public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(HeroesScreen, d) {
        d.Field(&HeroesScreen::_playerModel);
        d.Field(&HeroesScreen::_uiFrame);
    }

public:
    static constexpr std::string_view SelectButtonSelectionOnKey = "hero-selected";
    static constexpr std::string_view SelectButtonSelectionOffKey = "hero-select";
    static constexpr std::string_view kLevelUpRoutine = "LevelUp_CR";
    // The level-up animation's beat between the level, attack and defense updates.
    static constexpr float kLevelUpStatSeconds = 0.2f;

    // Template values.
    platform::Handle<platform::ui::Text> heroName;
    platform::Handle<platform::ui::Text> powerName;
    platform::Handle<platform::ui::Text> currentLevel;
    std::string levelTemplate = "Level {0}";
    platform::Handle<platform::ui::Text> powerDescription;
    platform::Handle<platform::ui::Image> heroFullImage;
    std::string heroViewTemplate;
    platform::Handle<platform::ui::Text> currentAttack;
    std::string attackTemplate = "<sprite=5>{0:###0}";
    int attackMultiplier = 10;
    platform::Handle<platform::ui::Text> currentDefense;
    std::string defenseTemplate = "<sprite=6>{0:###0}";
    int defenseMultiplier = 10;
    platform::Handle<platform::ui::Text> missionDescription;
    platform::Handle<platform::Object> missionProgressionRoot;
    platform::Handle<Crowd::MultiImageFill> missionProgressionBar;
    platform::Handle<platform::ui::Text> missionProgressionText;
    platform::Handle<platform::ui::Text> levelBarText;
    const Data::CurrencyData* levelUpCurrency = nullptr;
    platform::Handle<platform::Object> levelBarRoot;
    platform::Handle<platform::Object> buttonsRoot;
    platform::Handle<platform::ui::Button> selectButton;
    platform::Handle<platform::ui::Text> selectButtonText;
    platform::Handle<platform::ui::Button> levelUpButton;
    platform::Handle<platform::ui::Text> levelUpCost;
    std::string levelUpTemplate = "<sprite=0>{0:#0}";
    std::string cardTemplate;
    platform::Handle<platform::Object> cardsRoot;
    platform::Handle<platform::Object> selectHand;
    // Leaves the tab (the navigation bar's place until it exists).
    platform::Handle<platform::ui::Button> closeButton;

    // The balance of the level-up currency; 0 without a player model.
    int CurrencyValue() const;
    void RefreshScreen() override;
    // One stat of the level-up animation: "Level", "Attack" or "Defense".
    void LevelUpStat(std::string_view statName);
    // Debug: locks the active hero's power when unlocked, unlocks it when locked.
    void ToggleLockActiveHero();

    void OnHeroActivated(HeroPortrait& card);
    void OnHeroSelected();
    void OnHeroLevelUp();
    void RefreshHeroScreen(HeroPortrait* card);
    void RefreshLevelUpButton();

    const std::vector<platform::Handle<HeroPortrait>>& Cards() const { return _availablePortraits; }
    HeroPortrait* ActivePortrait() const { return _activePortrait.Get(); }
    HeroPortrait* SelectedPortrait() const { return _selectedPortrait.Get(); }
    HeroView* Preview() const { return _heroView.Get(); }

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;
    void OnDestroyed() override;

private:
    void InitPortraits();
    void InitSelection();
    void InitHeroView();
    platform::Routine LevelUpAnimation();

    std::vector<platform::Handle<HeroPortrait>> _availablePortraits;
    platform::Handle<HeroPortrait> _activePortrait;
    platform::Handle<HeroPortrait> _selectedPortrait;
    platform::Handle<HeroView> _heroView;
    ::PlayerModel* _playerModel = nullptr;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    int m_CurrencyToken = 0;
    bool m_DiggingWasEnabled = false;
};

} // namespace Powers
