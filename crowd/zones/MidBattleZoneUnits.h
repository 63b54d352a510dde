#pragma once
// A set of units a mid-track zone keeps (its enemies, or the own units that entered it). Each
// member is watched: its removal from the level (death, off-screen clean-up, level clear) takes
// it out of the set, so a pooled unit handed out again never counts as a member of its old zone.
#include "framework/util/Event.h"
#include "platform/core/Handle.h"

#include <memory>
#include <vector>

namespace Crowd {

class GuyController;

class MidZoneUnitSet {
public:
    MidZoneUnitSet() = default;
    MidZoneUnitSet(const MidZoneUnitSet&) = delete;
    MidZoneUnitSet& operator=(const MidZoneUnitSet&) = delete;
    ~MidZoneUnitSet();

    // Adds the unit once; false when it is already a member.
    bool Add(GuyController& guy);
    void Remove(const GuyController& guy);
    bool Contains(const GuyController& guy) const;
    // Empties the set and stops watching its members.
    void Clear();
    int Size() const { return static_cast<int>(m_Members.size()); }
    void Reserve(size_t count) { m_Members.reserve(count); }

    // Appends the living members to `alive` (not cleared here); returns how many members are
    // dead (or gone).
    int CollectAlive(std::vector<GuyController*>& alive) const;
    // Every member still standing as an object, dead or not.
    void CollectAll(std::vector<GuyController*>& out) const;

private:
    struct Member {
        platform::Handle<GuyController> guy;
        Qor::Event<GuyController&>::Token token = 0;
    };
    std::vector<Member> m_Members;
    // What the members' removal handlers reach the set through. A unit whose handle no longer
    // resolves (destroyed this frame) keeps its handler until the unit goes, so the set is
    // cleared here when it goes first.
    std::shared_ptr<MidZoneUnitSet*> m_Self = std::make_shared<MidZoneUnitSet*>(this);
};

} // namespace Crowd
