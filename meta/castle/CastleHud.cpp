/*
 * Shows the player's castle figures and turns the raid button into either OnRaid or a notice that
 * units are missing. Opening subscribes to the models and draws the first values; after that their
 * events call the matching Refresh methods. Disabling or destroying the screen drops those
 * listeners. Separately, from opened to closing, the screen registers a provider that tells flying
 * unit icons where to land. CastleManager listens to OnRaid and does the actual leaving.
 */
#include "meta/castle/CastleHud.h"

#include "meta/castle/CastleRules.h"
#include "meta/castle/CastleScreens.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "shell/player/hud/DooberScreen.h"

#include <string>

namespace Castle {

namespace {
// Answers for the unit counter only, ahead of the currency bars.
class UnitTargetProvider final : public Qor::UI::DooberPositionProvider<Project::Screens::CurrencyKey> {
public:
    // The plain pointer holds because the HUD owns this provider and it is destroyed along with
    // it.
    explicit UnitTargetProvider(CastleHudScreen& hud) : m_Hud(&hud) {}
    int DooberProviderPriority() const override { return CastleHudScreen::kDooberProviderPriority; }
    using Qor::UI::DooberPositionProvider<Project::Screens::CurrencyKey>::GetScreenPosition;
    // The using line above keeps the base's other overloads visible, which this override would
    // otherwise hide. The camera is not needed, as the target is part of the HUD.
    std::optional<platform::Vec2> GetScreenPosition(const Project::Screens::CurrencyKey& currency,
                                                    const platform::render::Camera*) override {
        // An empty result means this provider has no place for that currency.
        if (currency != m_Hud->unitsCurrencyInfo.CurrencyData) return std::nullopt;
        return Project::Screens::TargetPosition(m_Hud->unitsCurrencyInfo);
    }

private:
    CastleHudScreen* m_Hud;
};

} // namespace

CastleHudScreen::CastleHudScreen() : m_Provider(std::make_unique<UnitTargetProvider>(*this)) {}

// Covers a screen destroyed without being disabled first. After OnDisable the tokens are zero, so
// this second call removes nothing.
CastleHudScreen::~CastleHudScreen() {
    Unsubscribe();
}

void CastleHudScreen::OnDisable() {
    Unsubscribe();
    UIScreen::OnDisable();
}

void CastleHudScreen::Subscribe() {
    // The currency token stands for all three subscriptions: while it is set, opening again does
    // not add the listeners twice.
    if (m_CurrencyToken || !playerModel) return;
    m_CurrencyToken = playerModel->OnCurrencyChanged().Add([this](const Data::CurrencyData& c) {
        // Compares addresses, since a currency is identified by its data object and not by its
        // contents.
        if (&c == unitsCurrencyInfo.CurrencyData) RefreshUnits();
    });
    m_UpgradeToken = playerModel->OnBuildingUpgraded().Add([this](const Qor::Toolbox::UniqueDataAsset& b) {
        const auto* data = dynamic_cast<const BuildingData*>(&b);
        // The raid group and the printed level depend on the town hall alone, so other upgrades
        // are ignored. The unit line is redrawn with them because it also prints the capacity.
        if (!data || data->Type != BuildingType::Townhall) return;
        RefreshUnits();
        RefreshRaidEnabled();
        RefreshCastleLevel();
    });
    // The league is optional. Without it the token stays 0 and Unsubscribe skips it.
    if (leagueModel) m_ProfileToken = leagueModel->OnPlayerProfileChanged().Add([this] { RefreshAvatar(); });
}

void CastleHudScreen::Unsubscribe() {
    if (playerModel) {
        if (m_CurrencyToken) playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
        if (m_UpgradeToken) playerModel->OnBuildingUpgraded().Remove(m_UpgradeToken);
    }
    if (leagueModel && m_ProfileToken) leagueModel->OnPlayerProfileChanged().Remove(m_ProfileToken);
    // Zeroing makes a repeated call harmless and lets the next Subscribe past its guard.
    m_CurrencyToken = m_UpgradeToken = m_ProfileToken = 0;
}

void CastleHudScreen::OnCreated() {
    if (platform::ui::Button* b = raidButton.Get()) b->OnClick().AddListener([this] { RaidClicked(); });
    if (platform::ui::Button* b = leaderboardButton.Get())
        b->OnClick().AddListener([this] {
            if (uiFrame)
                Game::Flow::UIFrameFlowScreens::OpenOn(Game::Flow::FlowScreen::LeagueLeaderboardScreen,
                                                       *uiFrame);
        });
}

void CastleHudScreen::OnOpening() {
    // Subscribes before drawing, so that no later change goes unnoticed.
    Subscribe();
    RefreshRaidEnabled();
    RefreshCastleLevel();
}

void CastleHudScreen::OnOpened() {
    // The cast relies on the frame returning the screen that belongs to the requested type. The
    // frame may have no such screen, and then the icons get no target from here.
    if (uiFrame)
        if (auto* doobers = static_cast<DooberScreen*>(
                uiFrame->GetScreen(Corvane::UIFramework::ScreenTypeOf<DooberScreen>())))
            doobers->RegisterDooberPositionProvider<Project::Screens::CurrencyKey>(m_Provider.get());
    RefreshUnits();
    SetLabel(trophyCountText, std::to_string(leagueModel ? leagueModel->GetPlayerScore() : 0));
    RefreshAvatar();
}

void CastleHudScreen::OnClosing() {
    // Must pass the same pointer that OnOpened registered, and has to run before the HUD and its
    // provider are destroyed.
    if (uiFrame)
        if (auto* doobers = static_cast<DooberScreen*>(
                uiFrame->GetScreen(Corvane::UIFramework::ScreenTypeOf<DooberScreen>())))
            doobers->UnregisterDooberPositionProvider<Project::Screens::CurrencyKey>(m_Provider.get());
}

// With 12 units, a capacity of 50 and a minimum of 20, the counter reads 12/50 and the button
// states the requirement of 20. At exactly 20 it switches to the start text. Without raid data the
// minimum is 0, so the start text appears.
void CastleHudScreen::RefreshUnits() {
    const Data::CurrencyData* unit = unitsCurrencyInfo.CurrencyData;
    if (!unit || !playerModel || !buildingConfig) return;
    const int units = playerModel->GetCurrencyValue(*unit);
    SetLabel(unitsCurrencyInfo.CurrencyText,
             FillText("{0}/{1}",
                      {std::to_string(units), std::to_string(UnitCapacity(*buildingConfig, *playerModel))}));
    const int minimum = raidConfigData ? raidConfigData->MinUnitForRaid : 0;
    if (units < minimum)
        SetLabel(raidButtonText,
                 FillText(Translate("raid-requirement"), {std::to_string(minimum), unit->FontSprite()}));
    else
        SetLabel(raidButtonText, FillText(Translate("raid-start"),
                                          {stolenCurrency ? stolenCurrency->FontSprite() : std::string()}));
}

// Hides the whole raid group until the town hall reaches level 1. The null check comes first, so a
// missing hall counts as not built.
void CastleHudScreen::RefreshRaidEnabled() {
    const BuildingData* hall =
        buildingConfig ? buildingConfig->GetBuildingByType(BuildingType::Townhall) : nullptr;
    const bool built = hall && playerModel->GetBuildingLevel(*hall) > 0;
    for (const auto& object : raidGroup)
        if (platform::Object* o = object.Get()) o->SetActive(built);
}

void CastleHudScreen::RefreshCastleLevel() {
    const BuildingData* hall =
        buildingConfig ? buildingConfig->GetBuildingByType(BuildingType::Townhall) : nullptr;
    SetLabel(castleLevelText, std::to_string(hall ? playerModel->GetBuildingLevel(*hall) : 0));
}

void CastleHudScreen::RefreshAvatar() {
    platform::ui::Image* image = avatarImage.Get();
    if (!image || !leagueModel || !playerProfileData) return;
    const int index = leagueModel->GetPlayerProfile().AvatarIndex;
    const auto& avatars = playerProfileData->avatars;
    // With 8 avatars only 0 to 7 pass. The sign is tested before the conversion to an unsigned
    // index.
    if (index < 0 || index >= static_cast<int>(avatars.size())) return; // a damaged save keeps the picture
    if (auto found = platform::Engine::Get().Service<platform::ui::UiService>().Sprites().Find(
            avatars[static_cast<size_t>(index)]))
        image->SetSprite(*found);
}

// Applies the same minimum as RefreshUnits, which must stay in step or the label would promise
// something the click refuses. The balance is read again at the click instead of trusting the
// label.
void CastleHudScreen::RaidClicked() {
    const Data::CurrencyData* unit = unitsCurrencyInfo.CurrencyData;
    if (!unit) return;
    const int minimum = raidConfigData ? raidConfigData->MinUnitForRaid : 0;
    if (playerModel->GetCurrencyValue(*unit) < minimum) {
        if (uiFrame)
            uiFrame->Open<NotEnoughCurrencyScreen>(
                std::make_shared<NotEnoughCurrencyScreen::ScreenProperties>(*unit));
        return;
    }
    // CastleManager's handler closes this screen before the call returns, so nothing that relies
    // on an open HUD should follow.
    OnRaid.Raise();
}

} // namespace Castle
