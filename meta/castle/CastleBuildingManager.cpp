/*
 * Keeps one entry for each registered slot and finds it by building type; the entry's info, made
 * on first use, links the saved building to its current object and tooltip. AddSlot has to come
 * first, since the lookups that need a slot throw without one. An upgrade announced by the player
 * model rebuilds the object through RefreshBuilding and then plays its notification. Health is not
 * stored here: it is computed from the save on each read, and damage and repair are written to the
 * player model.
 */
#include "meta/castle/CastleBuildingManager.h"

#include "framework/di/InjectionExtensions.h"
#include "framework/toolbox/TemplateInstantiation.h"
#include "meta/castle/BuildingObjects.h"
#include "meta/castle/BuildingTooltips.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <stdexcept>
#include <string>

namespace Castle {

// Rounds down to whole points, so 150.7 from the building data becomes 150. Hp builds on this
// rounded value.
float CastleBuildingInfo::MaxHp() const {
    return static_cast<float>(TruncToInt(m_Data->GetMaxHp(m_Model->GetBuildingLevel(*m_Data))));
}

// Scales the already whole maximum and rounds down again: 0.5 of 150 is 75, and 0.333 of 150 is
// 49. A fraction of exactly 1 gives MaxHp itself, which is why comparing Hp with MaxHp detects
// damage.
float CastleBuildingInfo::Hp() const {
    const IBuildingSave* save = m_Model->GetBuilding(*m_Data);
    // A building with no save entry counts as undamaged.
    const float fraction = save ? save->NormalizedHp() : 1.0f;
    return static_cast<float>(TruncToInt(fraction * MaxHp()));
}

void CastleBuildingManager::OnInjected() {
    // The event carries the general asset type, so the cast filters out anything that is not a
    // building. The listener captures this object and therefore has to be removed in Dispose.
    m_UpgradeToken = playerModel->OnBuildingUpgraded().Add([this](const Qor::Toolbox::UniqueDataAsset& b) {
        if (const auto* data = dynamic_cast<const BuildingData*>(&b)) OnBuildingUpgraded(*data);
    });
}

void CastleBuildingManager::Dispose() {
    if (playerModel && m_UpgradeToken) playerModel->OnBuildingUpgraded().Remove(m_UpgradeToken);
    m_UpgradeToken = 0;
}

// Skips slots that have been destroyed, and the first match wins if two share a type. The pointer
// leads into m_Slots, so it must not be kept across AddSlot, which can erase or move entries.
CastleBuildingManager::Entry* CastleBuildingManager::Find(BuildingType type) {
    for (Entry& e : m_Slots)
        if (BuildingSlot* slot = e.slot.Get(); slot && slot->buildingType == type) return &e;
    return nullptr;
}

const CastleBuildingManager::Entry* CastleBuildingManager::Find(BuildingType type) const {
    return const_cast<CastleBuildingManager*>(this)->Find(type);
}

void CastleBuildingManager::AddSlot(BuildingSlot& slot) {
    // A slot met again (the castle reopened) keeps its entry; a destroyed one is forgotten.
    std::erase_if(m_Slots, [](const Entry& e) { return !e.slot.Get(); });
    bool known = false;
    for (const Entry& e : m_Slots)
        known = known || e.slot.Get() == &slot;
    // The info stays empty until a building first stands here, and other methods read that as not
    // built.
    if (!known) m_Slots.push_back({platform::Handle<BuildingSlot>(&slot), nullptr});
    const BuildingData* data = buildingConfigData->GetBuildingByType(slot.buildingType);
    platform::log::Infof("CastleBuildingManager: slot {} holds '{}'", static_cast<int>(slot.buildingType),
                         data ? data->Uid() : std::string("nothing"));
    // At level 0 nothing is created and the slot keeps its empty look.
    if (data && LevelOf(*data) > 0) RefreshBuilding(*data);
    // Raised after the refresh, so listeners can already ask for the controller and tooltip.
    OnBuildingAdded.Raise(slot);
}

std::pair<BuildingSlot*, CastleBuildingInfo*>
CastleBuildingManager::GetOrCreateInfo(const BuildingData& data) {
    Entry* e = Find(data.Type);
    if (!e) throw std::logic_error("CastleBuildingManager: no slot for building '" + data.Uid() + "'");
    // Allocated separately from the entry because the controller is given a reference to it: the
    // address stays the same when m_Slots grows and moves its entries.
    if (!e->info) e->info = std::make_unique<CastleBuildingInfo>(*playerModel, data);
    return {e->slot.Get(), e->info.get()};
}

void CastleBuildingManager::RefreshBuilding(const BuildingData& data) {
    auto [slot, info] = GetOrCreateInfo(data);
    // Has to be read before the old object is destroyed, otherwise every refresh would look like
    // the first one.
    const bool firstObject = !info->Controller.Get();
    const std::string& tier = data.GetBuildingTierAtLevel(LevelOf(data));
    // Destroyed at once, before the new tier is made, so the slot never holds two looks together.
    if (BuildingController* old = info->Controller.Get())
        slot->GetEngine().DestroyImmediate(&old->GetObject());
    platform::Object* made = Qor::Toolbox::TemplateInstantiation::Instantiate(tier, &slot->GetObject());
    BuildingController* controller = made ? made->GetComponentInChildren<BuildingController>(true) : nullptr;
    if (!controller) {
        platform::log::Errorf("CastleBuildingManager: the look '{}' of '{}' has no BuildingController", tier,
                              data.Uid());
        // The info remains with no live controller, so the next refresh counts as a first object
        // again.
        return;
    }
    made->SetParent(&slot->GetObject(), false);
    info->Controller = controller;
    controller->Initialize(*info);
    // Later tiers reuse the tooltip. It is created without a parent so that it does not go down
    // with the look, and injected before SetBuilding runs on it.
    if (firstObject && !info->Tooltip.Get() && !data.Tooltip.empty()) {
        if (platform::Object* tip = Qor::Toolbox::TemplateInstantiation::Instantiate(data.Tooltip, nullptr)) {
            Corvane::InjectionFramework::InjectionExtensions::Inject(*tip);
            info->Tooltip = tip->GetComponent<BaseBuildingTooltip>();
        }
    }
    // Repeated on every refresh because the previous anchor belonged to the destroyed look. A look
    // without an anchor is pinned at its controller's object.
    if (BaseBuildingTooltip* tip = info->Tooltip.Get())
        tip->SetBuilding(controller->TooltipAnchor.Get() ? controller->TooltipAnchor.Get()
                                                         : &controller->GetObject(),
                         data);
    if (platform::Object* empty = slot->EmptySlot.Get()) empty->SetActive(false);
    // A fresh look knows nothing of earlier damage, so it is knocked down again. Any damage counts
    // as down: 75 of 150 is saved as 0. The controller must already be stored, since
    // SetBuildingDown looks it up.
    if (info->Hp() < info->MaxHp()) SetBuildingDown(data);
}

void CastleBuildingManager::OnBuildingUpgraded(const BuildingData& data) {
    if (!Find(data.Type)) return; // the castle never opened: its slots are not known yet
    RefreshBuilding(data);
    // Looked up after the refresh so that the new object plays the effect. Level 1 counts as a
    // first build, level 2 and above as an upgrade.
    if (BuildingController* c = GetBuildingController(data)) {
        if (LevelOf(data) > 1)
            c->NotifyUpgrade();
        else
            c->NotifyBuild();
    }
}

Raid::IHealth* CastleBuildingManager::GetBuildingHealth(const BuildingData& data) const {
    const Entry* e = Find(data.Type);
    if (!e) throw std::logic_error("CastleBuildingManager: no slot for building '" + data.Uid() + "'");
    return e->info.get();
}

BuildingController* CastleBuildingManager::GetBuildingController(const BuildingData& data) const {
    const Entry* e = Find(data.Type);
    return e && e->info ? e->info->Controller.Get() : nullptr;
}

BuildingSlot& CastleBuildingManager::GetBuildingSlot(BuildingType type) const {
    const Entry* e = Find(type);
    if (!e)
        throw std::logic_error("CastleBuildingManager: no slot of kind " +
                               std::to_string(static_cast<int>(type)));
    // Find returns only entries whose slot is alive, so the handle can be dereferenced here.
    return *e->slot.Get();
}

BaseBuildingTooltip* CastleBuildingManager::GetTooltip(const BuildingSlot& slot) const {
    const Entry* e = Find(slot.buildingType);
    return e && e->info ? e->info->Tooltip.Get() : nullptr;
}

std::vector<BuildingSlot*> CastleBuildingManager::GetAllSlots() const {
    std::vector<BuildingSlot*> out;
    for (const Entry& e : m_Slots)
        if (BuildingSlot* s = e.slot.Get()) out.push_back(s);
    return out;
}

// The save is changed even when no object stands in the slot; only the visible fall needs a
// controller.
void CastleBuildingManager::SetBuildingDown(const BuildingData& data) {
    playerModel->ChangeNormalizedHp(data, 0);
    if (BuildingController* c = GetBuildingController(data)) c->NotifyDown();
}

void CastleBuildingManager::Repair(const BuildingData& data) {
    if (BuildingController* c = GetBuildingController(data)) {
        // The callback captures the model and the data instead of this manager, so both must live
        // until the effect ends.
        PlayerModel* model = playerModel;
        const BuildingData* building = &data;
        c->StartRepair([model, building] { model->ChangeNormalizedHp(*building, 1); });
    }
    // Marks the start of the repair, so listeners must not expect the health to be whole yet.
    OnRepairStarted.Raise(data);
}

// The town hall and the rest take turns. With the hall at 2, a building at 1 may rise and one at 2
// may not; the hall itself may rise once no building is below 2. With the hall at 0 the others are
// refused, so the hall has to be built first.
bool CastleBuildingManager::HasUpgradeRequirement(const BuildingData& data) const {
    const BuildingData* townhall = buildingConfigData->GetBuildingByType(BuildingType::Townhall);
    const int hall = townhall ? LevelOf(*townhall) : 0;
    if (data.Type == BuildingType::Townhall) {
        for (const BuildingData* b : buildingConfigData->Buildings())
            if (b && LevelOf(*b) < hall) return false;
        return true;
    }
    return LevelOf(data) < hall;
}

} // namespace Castle
