/*
 * Binds the name templates use to QvAnalyticsManager; changing the string breaks that link.
 */
#include "original/analytics/AnalyticsTypes.h"

#include "original/analytics/QvAnalyticsManager.h"

namespace Original {

void RegisterAnalyticsTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<QvAnalyticsManager>("Original.QvAnalyticsManager");
}

} // namespace Original
