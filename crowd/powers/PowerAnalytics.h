#pragma once
// What the power system reports to analytics: the unlock design events (with the install-day
// count and the level number) and hero level-ups. The original game's analytics front takes
// this over when it exists (Set); until then the design events go straight to the second
// analytics service and level-ups are logged.
#include "shell/player/TransactionInfo.h"

#include <optional>
#include <string_view>

namespace Powers {

class IPowerAnalytics {
public:
    virtual ~IPowerAnalytics() = default;
    // The days since install (0 on the install day), or none without a day tracker.
    virtual std::optional<int> InstallDay() const = 0;
    // A design event of the second analytics service; no value when none is known.
    virtual void DesignEvent(std::string_view eventId, std::optional<double> value) = 0;
    // QvAnalyticsManager.Upgrade(heroes, power type name, new level, price, currency, balance).
    virtual void HeroUpgrade(std::string_view powerTypeName, int level, int price,
                             TransactionCurrency currency, int balance) = 0;

    // The front that is set, else the built-in one.
    static IPowerAnalytics& Get();
    // Null gives the built-in one back.
    static void Set(IPowerAnalytics* front);
};

} // namespace Powers
