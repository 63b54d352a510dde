/*
 * Shows the running raid by subscribing to model events and re-reading the values in Refresh. Each
 * subscription is kept as a token, zero meaning none, and has to be removed while the event's
 * owner still exists; where the owner may go first, Forget or the weak pointer to the manager
 * avoids touching it. Opening the health screen makes a pinned bar for each building that has a
 * view; reopening it or clearing the buildings drops them.
 */
#include "meta/raid/RaidScreens.h"

#include "framework/toolbox/UiExtensions.h"
#include "framework/ui/UIFrame.h"
#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidBuildingView.h"
#include "meta/raid/RaidText.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/DooberScreen.h"

#include <cmath>

namespace Raid {

void RaidWorldPin::LateUpdate() {
    Follow();
}

// The target's world position becomes a screen point and then a point in the parent's space. With
// a link missing or a failed conversion the element stays where it was.
void RaidWorldPin::Follow() {
    const platform::Object* target = currentTarget.Get();
    auto* rect = GetComponent<platform::ui::RectTransform>();
    const platform::ui::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!target || !camera || !parent) return;
    const platform::Vec3 screen = camera->WorldToScreenPoint(target->GetTransform().Position());
    platform::Vec2 local;
    if (parent->ScreenToLocal({screen.x, screen.y}, local)) rect->SetAnchoredPosition(local);
}

void HpBarController::Init(IHealth& health) {
    // Lets go of the old health first, or a second Init would leave the bar listening to both.
    if (m_Health && m_Token) m_Health->OnHpChanged().Remove(m_Token);
    m_Health = &health;
    platform::Handle<HpBarController> self(this);
    m_Token = health.OnHpChanged().Add([self] {
        if (self) self->Refresh();
    });
    Refresh();
}

void HpBarController::Refresh() {
    if (!m_Health) return;
    const float hp = m_Health->Hp(), maxHp = m_Health->MaxHp();
    // Zero hp hides the whole bar, and a refresh with hp above zero shows it again.
    GetObject().SetActive(hp > 0);
    if (auto* bar = progressBar.Get()) bar->SetFillAmount(maxHp > 0 ? hp / maxHp : 0);
    // Rounded up, so a building with 0.2 hp left shows 1 rather than 0.
    if (auto* text = hpText.Get()) text->SetText(std::to_string(static_cast<long long>(std::ceil(hp))));
}

void HpBarController::OnDestroy() {
    // The bars go before the buildings they read only when the screen goes first.
    if (m_Health && m_Token) m_Health->OnHpChanged().Remove(m_Token);
    // DropBars and OnDisable call this by hand ahead of the real destroy; the cleared fields make
    // a repeat do nothing.
    m_Health = nullptr;
    m_Token = 0;
}

// With forget, the buildings are on their way out and their events are left alone; without it,
// each bar unsubscribes before it is destroyed.
void RaidBuildingHealthScreen::DropBars(bool forget) {
    for (const auto& bar : _hpBars)
        if (HpBarController* b = bar.Get()) {
            // Has to come before OnDestroy, which then finds no health to unsubscribe from.
            if (forget) b->Forget();
            b->OnDestroy(); // stop listening now; the object goes at the frame's end
            GetEngine().Destroy(&b->GetObject());
        }
    _hpBars.clear();
}

void RaidBuildingHealthScreen::OnDisable() {
    // The bars stay in the list but no longer refresh; the next OnOpened replaces them.
    for (const auto& bar : _hpBars)
        if (HpBarController* b = bar.Get()) b->OnDestroy();
    UIScreen::OnDisable();
}

void RaidBuildingHealthScreen::OnDestroyed() {
    // At shutdown the manager may already be gone.
    if (raidBuildingManager && m_ClearedToken && !m_ManagerAlive.expired())
        raidBuildingManager->OnBuildingsCleared().Remove(m_ClearedToken);
    m_ClearedToken = 0;
}

void RaidBuildingHealthScreen::OnOpened() {
    DropBars(false);
    if (!raidBuildingManager) return;
    if (!m_ClearedToken) {
        platform::Handle<RaidBuildingHealthScreen> self(this);
        m_ManagerAlive = raidBuildingManager->Alive();
        m_ClearedToken = raidBuildingManager->OnBuildingsCleared().Add([self] {
            if (self) self->DropBars(true);
        });
    }
    platform::Object* parent = barsRoot.Get() ? barsRoot.Get() : &GetObject();
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    for (RaidBuildingInfo* building : raidBuildingManager->GetAllBuildings()) {
        RaidBuildingView* view = building->BuildingController();
        if (!view) continue;
        platform::Object* copy = resources.Instantiate(hpBarTemplate, parent);
        HpBarController* made = copy ? copy->GetComponent<HpBarController>() : nullptr;
        // The same template serves each bar, so one failure ends the loop instead of being logged
        // again per building.
        if (!made) {
            platform::log::Errorf("Raid.RaidBuildingHealthScreen: '{}' gives no Raid.HpBarController",
                                  hpBarTemplate);
            if (copy) GetEngine().Destroy(copy);
            return;
        }
        // Shown before Init, whose Refresh has the last word and hides the bar of a building with
        // no hp.
        copy->SetActive(true);
        RaidWorldPin* pin = copy->GetComponent<RaidWorldPin>();
        if (!pin) pin = copy->AddComponent<RaidWorldPin>();
        pin->currentTarget = view->HpAnchor();
        pin->camera = _camera;
        // Placed at once, so the bar needn't wait at the template's position for its first
        // LateUpdate.
        pin->Follow();
        made->Init(*building);
        _hpBars.emplace_back(made);
    }
}

void RaidHudScreen::OnCreated() {
    // Only the translation is put in capitals; the sprite tag is added afterwards and keeps its
    // case.
    stolenCurrencyLabel = UpperInvariant(platform::services::Localization::Get().Translate("raid-stolen")) +
                          " <sprite name={0}>{1}";
    platform::Handle<RaidHudScreen> self(this);
    if (auto* button = quitRaid.Get())
        button->OnClick().AddListener([self] {
            if (self) self->m_OnQuit.Raise();
        });
    // The editor text is the format, and has to be taken before Refresh writes over it.
    if (auto* text = unitText.Get()) unitLabel = text->GetText();
}

// The token checks keep a repeated injection from subscribing twice. m_SpentToken stands for both
// raid events, which are added and removed together.
void RaidHudScreen::OnInjected() {
    platform::Handle<RaidHudScreen> self(this);
    auto refresh = [self] {
        if (self) self->Refresh();
    };
    if (playerModel && !m_CurrencyToken)
        m_CurrencyToken =
            playerModel->OnCurrencyChanged().Add([refresh](const Data::CurrencyData&) { refresh(); });
    if (raidInfo && !m_SpentToken) {
        m_SpentToken = raidInfo->OnSpentUnitChanged().Add(refresh);
        m_StolenToken = raidInfo->OnStolenCurrencyChanged().Add(refresh);
    }
}

void RaidHudScreen::OnDestroyed() {
    if (playerModel && m_CurrencyToken) playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    if (raidInfo && m_SpentToken) {
        raidInfo->OnSpentUnitChanged().Remove(m_SpentToken);
        raidInfo->OnStolenCurrencyChanged().Remove(m_StolenToken);
    }
    m_CurrencyToken = m_SpentToken = m_StolenToken = 0;
}

void RaidHudScreen::OnOpened() {
    if (uiFrame)
        if (auto* doobers = uiFrame->GetScreen<Castle::DooberScreen>())
            doobers->RegisterDooberPositionProvider<const Data::CurrencyData*>(this);
    Refresh();
}

void RaidHudScreen::OnClosed() {
    if (uiFrame)
        if (auto* doobers = uiFrame->GetScreen<Castle::DooberScreen>())
            doobers->UnregisterDooberPositionProvider<const Data::CurrencyData*>(this);
}

// The value goes straight to SetActive: true shows the group, false hides it.
void RaidHudScreen::SetInstructionInvisible(bool value) {
    if (platform::Object* group = instructionGroup.Get()) group->SetActive(value);
}

void RaidHudScreen::Refresh() {
    if (!raidInfo || !raidConfigData) return;
    // Units left are those owned less those spent: 50 owned and 12 spent show 38.
    if (const Data::CurrencyData* units = raidConfigData->UnitCurrency; units && playerModel)
        if (auto* text = unitText.Get())
            text->SetText(FillFormat(
                unitLabel, {units->FontSpriteName,
                            std::to_string(playerModel->GetCurrencyValue(*units) - raidInfo->SpentUnit)}));
    if (const Data::CurrencyData* stolen = raidConfigData->StolenCurrency)
        if (auto* text = stolenCurrencyText.Get())
            text->SetText(FillFormat(stolenCurrencyLabel,
                                     {stolen->FontSpriteName, FloatText(raidInfo->StolenCurrency)}));
}

// Gives the same spot for each currency and ignores the camera; with no target set there is no
// position.
std::optional<platform::Vec2> RaidHudScreen::GetScreenPosition(const Data::CurrencyData* const&,
                                                               const platform::render::Camera*) {
    const platform::ui::RectTransform* target = dooberTarget.Get();
    if (!target) return std::nullopt;
    return Qor::Toolbox::RectTransformExtensions::GetScreenPosition(*target, nullptr);
}

void OpponentAvatarScreen::OnOpened() {
    // Cleared first, so an opening that finds no avatar group leaves OnClosing nothing to hide.
    _avatarGroup.Reset();
    if (!raidInfo || !raidInfo->OpponentProfile) {
        platform::log::Error("Raid.OpponentAvatarScreen: opened without an opponent");
        return;
    }
    if (auto* text = opponentName.Get()) text->SetText(raidInfo->OpponentProfile->Nickname);
    const Castle::BuildingData* townhall =
        _buildingConfigData ? _buildingConfigData->GetBuildingByType(Castle::BuildingType::Townhall)
                            : nullptr;
    // The config entry, the manager and the view may each be missing; the name is then shown
    // without the avatar.
    RaidBuildingView* view =
        townhall && buildingManager ? buildingManager->GetBuildingController(*townhall) : nullptr;
    if (platform::Object* group = view ? view->AvatarGroup() : nullptr) {
        group->SetActive(true);
        _avatarGroup = group;
    }
}

void OpponentAvatarScreen::OnClosing() {
    if (platform::Object* group = _avatarGroup.Get()) group->SetActive(false);
}

} // namespace Raid
