#pragma once
// Shortcuts to the publisher SDK facade for the raid and castle services: rewarded videos and
// custom events, with none of the facade's optional arguments.
#include "platform/sdk/SdkRecords.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Project {

class AdsManager {
public:
    AdsManager() = delete;
    static bool IsRvAvailable();
    // onComplete hears whether the reward was earned.
    static void ShowRv(std::function<void(bool)> onComplete, std::string_view rewardedType);
};

class AnalyticsManager {
public:
    AnalyticsManager() = delete;
    // A custom event with its parameters; no event type, providers or context properties.
    static void TrackCustomEvent(std::string_view eventId,
                                 const std::map<std::string, platform::sdk::Properties>& parameters);
};

} // namespace Project
