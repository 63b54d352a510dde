#pragma once
// The revive offer's records: where the level's units died, newest first, one list per side
// (deaths in a hole are left out: there is no ground to stand on). A revive brings back the most
// recent fallen soldiers at those places, briefly invincible, and forgets the rest. The run loop
// clears the records at every tap to start.
#include "level/run/ReviveRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <deque>

namespace Original {

// The revive's tuning, a data asset.
struct ReviveDatas {
    int maximumCharacter = 10;
    // Seconds of invincibility of each revived unit; below 0 none.
    float invincibleDuration = 1;
    // Length of the offer's countdown in seconds.
    float timeToRevive = 5;
};

class ReviveManager final : public platform::Component, public Level::IReviveRecords {
public:
    // The scene's records (each binds itself when it wakes), else none.
    static ReviveManager* Instance();

    const ReviveDatas* reviveDatas = nullptr;
    std::deque<platform::Vec3> latestGoodGuyPosition;
    std::deque<platform::Vec3> latestBadGuyPosition;

    // The tuning, its defaults when none is set.
    const ReviveDatas& Datas() const;
    void Clear() override;
    // Brings back own units (true) or enemies (false); answers how many came back.
    int ReviveGuy(bool reviveGoodGuy);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<ReviveManager> s_instance;
    int m_DieToken = 0;
};

} // namespace Original
