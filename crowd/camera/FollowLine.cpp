/*
 * Reduces the unit heights to one line: find front and rear, blend them, then apply the caps. The
 * caps come last, so the blend cannot lift the line above an open zone or the marker.
 */
#include "crowd/camera/FollowLine.h"

#include <algorithm>
#include <cmath>

namespace Crowd {

LineResult FollowedLine(std::span<const float> ys, std::span<const ZoneCap> zones,
                        std::optional<float> marker, const LineRules& rules) {
    LineResult r;
    float maxY = -std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < ys.size(); ++i) {
        const float y = ys[i];
        // Strictly greater, so of equal heights the first unit is the front.
        if (y > maxY) {
            maxY = y;
            r.front = static_cast<int>(i);
        }
        if (y < r.lowest && y > LineRules::kRearFloor) r.lowest = y;
    }
    // Without a rear (every unit below the floor) there is nothing to blend with.
    if (rules.hasDug && std::isfinite(r.lowest) && std::isfinite(maxY)) {
        // With a front at 30 and a rear at 10, the rear is pulled up to 19; the blend gives 24.5,
        // or 27.8 once the final battle has started.
        if (maxY - r.lowest > LineRules::kMaxSpread) r.lowest = maxY - LineRules::kMaxSpread;
        const bool lastOpen = !zones.empty() && (!zones.back().present || !zones.back().conquered);
        if (lastOpen) maxY = rules.finalBattleStarted ? 0.8f * maxY + 0.2f * r.lowest : (maxY + r.lowest) / 2;
    }
    for (size_t i = 0; i < zones.size(); ++i) {
        const ZoneCap& zone = zones[i];
        if (!zone.present || zone.conquered) continue;
        const float offset = i + 1 == zones.size() ? rules.finalBattleZoneYOffset : rules.battleZoneYOffset;
        maxY = std::min(maxY, zone.y + offset);
    }
    if (marker) maxY = std::min(maxY, *marker);
    r.line = maxY;
    return r;
}

} // namespace Crowd
