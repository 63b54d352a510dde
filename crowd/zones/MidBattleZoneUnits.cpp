/*
 * Keeps units by handle, each paired with the token of a handler on its removal event, so a unit
 * leaving the level drops out of the set by itself. The handlers reach the set through a shared
 * cell, which the destructor empties.
 */
#include "crowd/zones/MidBattleZoneUnits.h"

#include "crowd/units/GuyController.h"

#include <algorithm>

namespace Crowd {

bool MidZoneUnitSet::Add(GuyController& guy) {
    if (Contains(guy)) return false;
    Member member;
    member.guy = &guy;
    // Captures the cell by value instead of the set's address: a handler that outlives the set
    // finds null in it and does nothing.
    member.token = guy.OnRemoved.Add([self = m_Self](GuyController& removed) {
        if (MidZoneUnitSet* set = *self) set->Remove(removed);
    });
    m_Members.push_back(member);
    return true;
}

MidZoneUnitSet::~MidZoneUnitSet() {
    Clear();
    *m_Self = nullptr;
}

void MidZoneUnitSet::Remove(const GuyController& guy) {
    auto it = std::find_if(m_Members.begin(), m_Members.end(),
                           [&guy](const Member& m) { return m.guy.Get() == &guy; });
    if (it == m_Members.end()) return;
    // Unsubscribes before the erase, since the token is lost with the member.
    if (GuyController* live = it->guy.Get()) live->OnRemoved.Remove(it->token);
    m_Members.erase(it);
}

bool MidZoneUnitSet::Contains(const GuyController& guy) const {
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [&guy](const Member& m) { return m.guy.Get() == &guy; });
}

void MidZoneUnitSet::Clear() {
    for (const Member& m : m_Members)
        if (GuyController* live = m.guy.Get()) live->OnRemoved.Remove(m.token);
    m_Members.clear();
}

int MidZoneUnitSet::CollectAlive(std::vector<GuyController*>& alive) const {
    int dead = 0;
    for (const Member& m : m_Members) {
        GuyController* guy = m.guy.Get();
        // An unresolved handle counts as dead: of three members, one gone and one dead, the result
        // is 2 and one unit is appended.
        if (!guy || guy->IsDead())
            ++dead;
        else
            alive.push_back(guy);
    }
    return dead;
}

void MidZoneUnitSet::CollectAll(std::vector<GuyController*>& out) const {
    for (const Member& m : m_Members)
        if (GuyController* guy = m.guy.Get()) out.push_back(guy);
}

} // namespace Crowd
