/*
 * Collects the places where units die and turns them back into living units on request. Awake
 * subscribes to the death event and binds this object as the level's revive records; OnDestroy
 * undoes both. ReviveGuy reads one side's list from the front, asks the level to add a unit at
 * each place, and then empties that list.
 */
#include "original/offers/ReviveManager.h"

#include "crowd/units/GuyController.h"
#include "level/build/LevelManager.h"
#include "level/run/CrowdVisibilityManager.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace Original {

namespace {
const ReviveDatas kDefaultDatas{};
} // namespace

ReviveManager* ReviveManager::Instance() {
    return s_instance.Get();
}

const ReviveDatas& ReviveManager::Datas() const {
    return reviveDatas ? *reviveDatas : kDefaultDatas;
}

void ReviveManager::Awake() {
    s_instance = this;
    Clear();
    m_DieToken = Crowd::IGuyController::OnCharacterDie().Add([this](Crowd::IGuyController& guy) {
        // Adding at the front keeps the newest death at index 0, which ReviveGuy relies on when it
        // takes the first entries.
        if (guy.InHole()) return;
        (guy.IsGood() ? latestGoodGuyPosition : latestBadGuyPosition).push_front(guy.Position());
    });
    Level::IReviveRecords::Bind(this);
}

void ReviveManager::OnDestroy() {
    Crowd::IGuyController::OnCharacterDie().Remove(m_DieToken);
    // Unbinds only while this object is still the bound one, so a successor's records stay in use.
    if (Level::IReviveRecords::Instance() == this) Level::IReviveRecords::Bind(nullptr);
    if (s_instance.Get() == this) s_instance.Reset();
}

void ReviveManager::Clear() {
    latestGoodGuyPosition.clear();
    latestBadGuyPosition.clear();
}

int ReviveManager::ReviveGuy(bool reviveGoodGuy) {
    std::deque<platform::Vec3>& positions = reviveGoodGuy ? latestGoodGuyPosition : latestBadGuyPosition;
    const ReviveDatas& datas = Datas();
    // The limit is raised to 0 before the cast, because a negative int would become a huge size_t.
    // With 14 deaths and a limit of 10, the ten newest are used.
    const size_t n = std::min(positions.size(), static_cast<size_t>(std::max(0, datas.maximumCharacter)));
    int revived = 0;
    LevelManager* level = LevelManager::instance;
    if (!level && n > 0) platform::log::Error("ReviveManager: no level builder to revive units into");
    for (size_t i = 0; level && i < n; ++i) {
        const platform::Vec3& at = positions[i];
        Crowd::IGuyController* guy = reviveGoodGuy ? level->AddGoodGuy(at, Crowd::GoodGuyType::GoodGuy)
                                                   : level->AddBadGuy(at.x, at.y, at.z);
        // A place where the level adds no unit is skipped and not counted, so the result can be
        // lower than n.
        if (!guy) continue;
        ++revived;
        if (datas.invincibleDuration >= 0)
            if (auto* unit = dynamic_cast<Crowd::GuyController*>(guy))
                unit->SetInvincible(datas.invincibleDuration);
    }
    positions.clear();
    if (CrowdVisibilityManager* visibility = CrowdVisibilityManager::Instance()) visibility->ResetTimer();
    return revived;
}

} // namespace Original
