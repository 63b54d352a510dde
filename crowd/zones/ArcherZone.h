#pragma once
// A block (or ring) of enemy archers on the track. Arming lays the archers out on a grid
// centred on the zone that turns with it (rows from enemyRows, columns from the count; the
// remainder is not spawned), or on the spawn circle when enemyRows is 0 or less. Every frame
// the archers shoot at any own unit within range, whether or not it entered the zone; own
// units charge the archers only after entering one of the zone's engage triggers.
//
// An own unit gets its stats and full health again once, when it joins the zone, and not on
// every pass, so the archers' arrows can wear it down. Heroes are left as they are: their
// multipliers are not rebuilt by SetLevels.
#include "crowd/zones/MidBattleZone.h"

#include <vector>

namespace Crowd {

class ArcherZone final : public MidBattleZone {
public:
    // Grid spacing along the zone's right and up axes.
    float stepX = 0.5f;
    float stepY = 0.5f;

    // Computed by the last grid arming.
    int EnemyCols() const { return m_EnemyCols; }
    // Zone archers found dead by the last pass.
    int BadGuysKilled() const { return m_BadGuysKilled; }

    void Init() override;
    void TargetingPass() override;

protected:
    void OnJoined(GuyController& guy) override;

private:
    void AddArcher(const platform::Vec3& position);

    std::vector<GuyController*> m_AllGoodGuys;
    int m_EnemyCols = 0;
    int m_BadGuysKilled = 0;
};

} // namespace Crowd
