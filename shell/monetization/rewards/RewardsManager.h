#pragma once
// The rewards framework's fronts: the manager grants a config through the provider of its class,
// the emitter fans reward particles out to the on-screen receivers of the config's kind, and the
// tracking manager forwards analytics to the publisher facade.
#include "platform/core/Math.h"
#include "platform/sdk/SdkRecords.h"
#include "shell/monetization/rewards/RewardProviders.h"

#include <map>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace _Game::Common::Rewards {

class IRewardsManager {
public:
    virtual ~IRewardsManager() = default;
    virtual void GiveReward(const IRewardConfig& config, EGameLocation location,
                            int rewardMultiplier = 1) = 0;
    virtual bool IsOwned(const IRewardConfig& config) = 0;
};

class RewardsManager final : public IRewardsManager {
public:
    // With the ticket provider and the no-ads provider.
    explicit RewardsManager(Hoplets::HopletsManager& hopletsManager);

    // A second provider for one config class is a programming error (std::logic_error).
    void AddProvider(std::unique_ptr<IRewardProvider> provider);
    // A config whose class has no provider is a programming error (std::logic_error).
    void GiveReward(const IRewardConfig& config, EGameLocation location, int rewardMultiplier = 1) override;
    bool IsOwned(const IRewardConfig& config) override;

private:
    IRewardProvider& ProviderFor(const IRewardConfig& config) const;
    std::map<std::type_index, std::unique_ptr<IRewardProvider>> m_RewardProviders;
};

namespace UI {
class IRewardReceiver {
public:
    virtual ~IRewardReceiver() = default;
    virtual void ReceiveParticles(platform::Vec3 origin, int amount) = 0;
};
} // namespace UI

class IRewardsEmitter {
public:
    virtual ~IRewardsEmitter() = default;
    virtual void AddListener(ERewardConfigType type, UI::IRewardReceiver& receiver) = 0;
    virtual void RemoveListener(ERewardConfigType type, UI::IRewardReceiver& receiver) = 0;
    virtual void EmitParticles(const IRewardConfig& config, platform::Vec3 position) = 0;
};

class RewardsEmitter final : public IRewardsEmitter {
public:
    void AddListener(ERewardConfigType type, UI::IRewardReceiver& receiver) override;
    void RemoveListener(ERewardConfigType type, UI::IRewardReceiver& receiver) override;
    // Every receiver of the config's kind, in the order added.
    void EmitParticles(const IRewardConfig& config, platform::Vec3 position) override;

private:
    std::map<ERewardConfigType, std::vector<UI::IRewardReceiver*>> m_Receivers;
};

class ITrackingManager {
public:
    virtual ~ITrackingManager() = default;
    virtual void TrackCustomEvent(std::string_view eventName,
                                  const platform::sdk::Properties& properties) = 0;
    virtual void OnGameStarted(const platform::sdk::GameStartedParameters& parameters) = 0;
    virtual void OnGameFinished(const platform::sdk::GameFinishedParameters& parameters) = 0;
};

class TrackingManager final : public ITrackingManager {
public:
    static constexpr platform::sdk::AnalyticsProvider DefaultProviders[] = {
        platform::sdk::AnalyticsProvider::Publisher, platform::sdk::AnalyticsProvider::Attribution};

    // The properties travel as the event's context properties.
    void TrackCustomEvent(std::string_view eventName, const platform::sdk::Properties& properties) override;
    void OnGameStarted(const platform::sdk::GameStartedParameters& parameters) override;
    void OnGameFinished(const platform::sdk::GameFinishedParameters& parameters) override;
};

} // namespace _Game::Common::Rewards
