/*
 * Forwards rewarded-video and custom-event calls to the Brindle facade. The video calls pass
 * straight through, while event parameters are first gathered from the map into one properties
 * object.
 */
#include "shell/boot/ProjectShortcuts.h"

#include "shell/monetization/Brindle.h"

namespace Project {

bool AdsManager::IsRvAvailable() {
    return Brindle::IsRewardedVideoAvailable();
}

void AdsManager::ShowRv(std::function<void(bool)> onComplete, std::string_view rewardedType) {
    Brindle::ShowRewardedVideo(std::move(onComplete), rewardedType);
}

void AnalyticsManager::TrackCustomEvent(std::string_view eventId,
                                        const std::map<std::string, platform::sdk::Properties>& parameters) {
    // Starting from object() means an empty map still sends an object.
    platform::sdk::Properties properties = platform::sdk::Properties::object();
    for (const auto& [key, value] : parameters)
        properties[key] = value;
    Brindle::TrackCustomEvent(eventId, properties);
}

} // namespace Project
