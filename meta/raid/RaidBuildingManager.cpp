/*
 * Builds a raid's buildings out of layout slots and holds their health until the raid is cleared.
 * Health is tracked twice: PendingHp falls when TryRequestAttack sends a unit out, Hp falls when
 * Attack lands the hit, so a building is not promised more units than it can absorb.
 * ClearBuildings ends the life of each RaidBuildingInfo handed out, so callers must drop their
 * pointers by then.
 */
#include "meta/raid/RaidBuildingManager.h"

#include "meta/raid/RaidBuildingView.h"
#include "meta/raid/RaidLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Raid {

namespace {

// Truncation that stays defined for curve values out of int's range.
int TruncatedHp(float value) {
    // NaN and infinities end up as 0, since casting them to int is undefined.
    if (!std::isfinite(value) || value <= 0) return 0;
    // The int maximum, 2147483647, rounds up to 2147483648 as a float, so >= stops the first value
    // that no longer fits. Below that the fraction is dropped: 12.9 becomes 12.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

// Claims and health start from the same whole number, which lets one claim stand for one point of
// damage. Only the address of data is kept, so it must outlive this object.
RaidBuildingInfo::RaidBuildingInfo(int maxHp, RaidBuildingView* view, const Castle::BuildingData& data)
    : PendingHp(maxHp), m_View(view), m_Data(&data), m_Hp(static_cast<float>(maxHp)),
      m_MaxHp(static_cast<float>(maxHp)) {}

// There is no upper clamp, and neither PendingHp nor the view's notices are touched.
void RaidBuildingInfo::ChangeHp(float delta) {
    m_Hp = std::max(0.0f, m_Hp + delta);
    m_OnHpChanged.Raise();
}

void RaidBuildingManager::Install() {
    MetaServices::SetRaidBuildingManagerMaker([] { return std::make_unique<RaidBuildingManager>(); });
}

RaidBuildingInfo* RaidBuildingManager::CreateBuilding(RaidLayoutSlot& slot, const Castle::BuildingData& data,
                                                      platform::Object& parent) {
    const int level = raidInfo ? raidInfo->OpponentLevel : 1;
    const std::string& tier = data.GetBuildingTierAtLevel(level);
    if (tier.empty()) {
        platform::log::Errorf("RaidBuildingManager: building '{}' has no tier templates", data.Uid());
        return nullptr;
    }
    platform::Engine& engine = parent.GetEngine();
    platform::Object* object = engine.Service<platform::resources::Resources>().Instantiate(tier, &parent);
    RaidBuildingView* view = object ? object->GetComponent<RaidBuildingView>() : nullptr;
    if (!view) {
        platform::log::Errorf("RaidBuildingManager: the tier '{}' of '{}' has no Raid.RaidBuildingView", tier,
                              data.Uid());
        if (object) engine.Destroy(object);
        return nullptr;
    }
    // The slot is destroyed only once the building has taken its pose; after the failures above it
    // stays in place.
    const platform::Transform& at = slot.GetTransform();
    object->GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
    engine.Destroy(&slot.GetObject());

    auto info = std::make_unique<RaidBuildingInfo>(TruncatedHp(data.GetMaxHp(level)), view, data);
    RaidBuildingInfo& made = *info;
    // The vector owns the info through a pointer, so its address survives later growth and the
    // view can hold on to it.
    m_Buildings.push_back(std::move(info));
    // The view gets its health first, so creation listeners can already read it there.
    view->Initialize(made);
    m_OnBuildingCreated.Raise(made);
    return &made;
}

// Matches by address, not by Uid: an equal copy of the data is not found.
RaidBuildingInfo* RaidBuildingManager::GetBuildingInfo(const Castle::BuildingData& data) const {
    for (const auto& b : m_Buildings)
        if (&b->BuildingData() == &data) return b.get();
    platform::log::Errorf("RaidBuildingManager: no building '{}' in this raid", data.Uid());
    return nullptr;
}

RaidBuildingInfo* RaidBuildingManager::GetBuildingInfo(const RaidBuildingView& view) const {
    for (const auto& b : m_Buildings)
        if (b->BuildingController() == &view) return b.get();
    platform::log::Errorf("RaidBuildingManager: '{}' is not a building of this raid",
                          view.GetObject().Path());
    return nullptr;
}

RaidBuildingView* RaidBuildingManager::GetBuildingController(const Castle::BuildingData& data) const {
    RaidBuildingInfo* info = GetBuildingInfo(data);
    return info ? info->BuildingController() : nullptr;
}

std::vector<RaidBuildingInfo*> RaidBuildingManager::GetAllBuildings() const {
    std::vector<RaidBuildingInfo*> out;
    out.reserve(m_Buildings.size());
    for (const auto& b : m_Buildings)
        out.push_back(b.get());
    return out;
}

RaidBuildingInfo* RaidBuildingManager::FirstOfType(Castle::BuildingType type) const {
    for (const auto& b : m_Buildings)
        if (b->BuildingData().Type == type) return b.get();
    return nullptr;
}

RaidBuildingInfo* RaidBuildingManager::GetCorrectedTarget(RaidBuildingInfo& tapped) const {
    const Castle::BuildingType type = tapped.BuildingData().Type;
    if (type == Castle::BuildingType::DefenseWall) return &tapped;
    // Looks at unclaimed health, not Hp: a wall at 3 HP with three units on the way no longer
    // draws a fourth.
    if (RaidBuildingInfo* wall = FirstOfType(Castle::BuildingType::DefenseWall); wall && wall->PendingHp > 0)
        return wall;
    // The town hall is refused while a kind at or after GemMine in the enum has unclaimed health,
    // so the order of the enum's values is part of this rule.
    if (type == Castle::BuildingType::Townhall)
        for (const auto& b : m_Buildings)
            if (static_cast<int>(b->BuildingData().Type) >= static_cast<int>(Castle::BuildingType::GemMine) &&
                b->PendingHp > 0)
                return nullptr;
    return &tapped;
}

bool RaidBuildingManager::TryRequestAttack(const RaidBuildingView& tapped, RaidBuildingView*& target) {
    target = nullptr;
    RaidBuildingInfo* info = GetBuildingInfo(tapped);
    RaidBuildingInfo* corrected = info ? GetCorrectedTarget(*info) : nullptr;
    if (!corrected) return false;
    target = corrected->BuildingController();
    if (corrected->PendingHp <= 0) return false;
    corrected->PendingHp -= 1;
    return true;
}

// Returning at zero health keeps later hits from repeating the destruction notices. Damage past
// zero is dropped: 3 HP less 5 leaves 0.
void RaidBuildingManager::Attack(const RaidBuildingView& building, float damage) {
    RaidBuildingInfo* info = GetBuildingInfo(building);
    if (!info || info->Hp() <= 0) return;
    info->SetHp(std::max(0.0f, info->Hp() - damage));
    // A listener may end the raid and clear the buildings: keep what the notices need.
    const bool standing = info->Hp() > 0;
    const Castle::BuildingData& data = info->BuildingData();
    platform::Handle<RaidBuildingView> view(info->BuildingController());
    info->OnHpChanged().Raise();
    if (standing) {
        if (view) view->NotifyDamage();
        return;
    }
    // The handle is tested before each notice because a listener of the previous one may have
    // destroyed the view.
    if (view) view->NotifyDestroyed();
    if (view) view->NotifyDown();
    m_OnBuildingDestroyed.Raise(data);
}

void RaidBuildingManager::ClearBuildings() {
    m_OnBuildingsCleared.Raise();
    for (const auto& b : m_Buildings)
        if (RaidBuildingView* view = b->BuildingController()) view->GetEngine().Destroy(&view->GetObject());
    m_Buildings.clear();
}

} // namespace Raid
