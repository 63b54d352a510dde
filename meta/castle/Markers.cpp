/*
 * Keeps one world pin per building for each of two screens and switches it on or off as the
 * player's data changes. On opening, a screen subscribes to the events it depends on and brings
 * its markers up to date; afterwards the listeners do that work. Both get their pins from
 * MarkerOf, which makes one on first need, and then point the pin at an anchor and set its active
 * state. Tokens record the subscriptions, with zero meaning none.
 */
#include "meta/castle/Markers.h"

#include "framework/toolbox/TemplateInstantiation.h"
#include "meta/castle/BuildingObjects.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CastleRules.h"
#include "meta/castle/WorldPin.h"
#include "platform/core/Object.h"

namespace Castle {

namespace {
// A marker made from `path` under `parent`, kept in `markers`; null when the template is missing.
WorldPin* MarkerOf(std::map<const BuildingData*, platform::Handle<WorldPin>>& markers,
                   const BuildingData& building, const std::string& path, platform::Object* parent) {
    // The lookup inserts an empty entry for a new building. When making the pin fails, the entry
    // stays null, so the next call tries again.
    if (WorldPin* pin = markers[&building].Get()) return pin;
    platform::Object* made =
        parent ? Qor::Toolbox::TemplateInstantiation::Instantiate(path, parent) : nullptr;
    if (!made) return nullptr;
    made->SetParent(parent, false);
    WorldPin* pin = made->GetComponent<WorldPin>();
    // A template without a WorldPin of its own still works, as the component is added to the made
    // object.
    if (!pin) pin = made->AddComponent<WorldPin>();
    markers[&building] = pin;
    return pin;
}

bool Shown(const std::map<const BuildingData*, platform::Handle<WorldPin>>& markers, const BuildingData& b) {
    auto it = markers.find(&b);
    WorldPin* pin = it == markers.end() ? nullptr : it->second.Get();
    return pin && pin->GetObject().ActiveSelf();
}

} // namespace

// ---- upgrade badges

UpgradeNotificationScreen::~UpgradeNotificationScreen() {
    Unsubscribe();
}

// Called from both OnDisable and the destructor. Zeroed tokens make the second call skip the
// removals, so after a disable the destructor calls nothing on the player model.
void UpgradeNotificationScreen::Unsubscribe() {
    if (!playerModel) return;
    if (m_CurrencyToken) playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    if (m_UpgradeToken) playerModel->OnBuildingUpgraded().Remove(m_UpgradeToken);
    m_CurrencyToken = m_UpgradeToken = 0;
}

void UpgradeNotificationScreen::OnDisable() {
    Unsubscribe();
    UIScreen::OnDisable();
}

void UpgradeNotificationScreen::OnOpened() {
    // The currency token stands for both subscriptions, which are added and cleared together.
    // Opening again while subscribed adds no second listener but still refreshes.
    if (!m_CurrencyToken) {
        m_CurrencyToken =
            playerModel->OnCurrencyChanged().Add([this](const Data::CurrencyData&) { Refresh(); });
        m_UpgradeToken = playerModel->OnBuildingUpgraded().Add(
            [this](const Qor::Toolbox::UniqueDataAsset&) { Refresh(); });
    }
    Refresh();
}

void UpgradeNotificationScreen::Refresh() {
    for (const BuildingData* b : buildingConfigData->Buildings())
        if (b) RefreshLevel(*b);
}

// Needs a save entry, a cost currency, the upgrade requirement, enough balance and a whole
// building; a balance equal to the price is enough. At level 3 the price is GetUpgradeCost(3), at
// level 0 it is BuildCost.
bool UpgradeNotificationScreen::BadgeShown(const BuildingData& b) const {
    const IBuildingSave* save = playerModel->GetBuilding(b);
    if (!save || !b.CostCurrency) return false;
    // A level-0 entry prices its first step as a build, not as the curve at -1.
    const int price = save->Level() >= 1 ? b.GetUpgradeCost(save->Level()) : b.BuildCost;
    return buildingManager->HasUpgradeRequirement(b) &&
           playerModel->GetCurrencyValue(*b.CostCurrency) >= price && IsWhole(*playerModel, b);
}

void UpgradeNotificationScreen::RefreshLevel(const BuildingData& b) {
    const IBuildingSave* save = playerModel->GetBuilding(b);
    if (!save) return;
    // The choice of template counts just when the pin is first made; MarkerOf returns an existing
    // pin whatever the path.
    const std::string& path = PreserveOriginalGame(_remoteConfigManager) ? badgeTemplate : _badgeTemplateZun;
    WorldPin* pin = MarkerOf(badges, b, path, badgeParent.Get());
    if (!pin) return;
    platform::Object* anchor = nullptr;
    if (save->Level() >= 1)
        if (BuildingController* c = buildingManager->GetBuildingController(b)) anchor = c->LevelAnchor.Get();
    // A building at level 0, or one whose controller or level anchor is absent, falls back to the
    // anchor of its slot.
    if (!anchor) anchor = buildingManager->GetBuildingSlot(b).LevelAnchor.Get();
    pin->SetTarget(anchor, mainCamera);
    pin->GetObject().SetActive(BadgeShown(b));
}

// ---- repair icons

RepairNotificationScreen::~RepairNotificationScreen() {
    Unsubscribe();
}

void RepairNotificationScreen::Unsubscribe() {
    if (playerModel && m_HpToken) playerModel->OnBuildingHpChanged().Remove(m_HpToken);
    if (buildingManager && m_RepairToken) buildingManager->OnRepairStarted.Remove(m_RepairToken);
    m_HpToken = m_RepairToken = 0;
}

void RepairNotificationScreen::OnDisable() {
    Unsubscribe();
    UIScreen::OnDisable();
}

void RepairNotificationScreen::OnOpened() {
    if (!m_HpToken) {
        m_HpToken =
            playerModel->OnBuildingHpChanged().Add([this](const Qor::Toolbox::UniqueDataAsset& asset) {
                // Uses the same IsWhole test as BadgeShown, so a building that gets the icon here
                // fails the badge's condition.
                if (const auto* b = dynamic_cast<const BuildingData*>(&asset))
                    SetNotificationEnabled(*b, !IsWhole(*playerModel, *b));
            });
        // Hides the icon as soon as a repair starts, without waiting for an HP change to report
        // the building whole.
        m_RepairToken = buildingManager->OnRepairStarted.Add(
            [this](const BuildingData& b) { SetNotificationEnabled(b, false); });
    }
    for (const BuildingData* b : buildingConfigData->Buildings()) {
        const IBuildingSave* save = b ? playerModel->GetBuilding(*b) : nullptr;
        // Covers damage that happened before the listeners existed. Buildings without a save or at
        // level 0 are passed over, so no icon is made for them here.
        if (save && save->Level() != 0) SetNotificationEnabled(*b, save->NormalizedHp() < 1);
    }
}

// Makes the pin even when `on` is false, and sets the target on every call because the building's
// controller may differ from the last time.
void RepairNotificationScreen::SetNotificationEnabled(const BuildingData& b, bool on) {
    WorldPin* pin = MarkerOf(icons, b, iconTemplate, iconParent.Get());
    if (!pin) return;
    BuildingController* c = buildingManager->GetBuildingController(b);
    pin->SetTarget(c ? c->LevelAnchor.Get() : nullptr, mainCamera);
    pin->GetObject().SetActive(on);
}

bool RepairNotificationScreen::IconShown(const BuildingData& b) const {
    return Shown(icons, b);
}

} // namespace Castle
