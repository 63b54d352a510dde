/*
 * Routes a reward config to whatever handles it: RewardsManager picks a provider by the config's
 * runtime class, RewardsEmitter picks receivers by the kind that RewardType() reports. The manager
 * owns its providers, while the emitter keeps plain pointers, so a receiver has to call
 * RemoveListener before it is destroyed. TrackingManager holds no state and passes its calls on to
 * Brindle.
 */
#include "shell/monetization/rewards/RewardsManager.h"

#include "shell/monetization/Brindle.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace _Game::Common::Rewards {

RewardsManager::RewardsManager(Hoplets::HopletsManager& hopletsManager) {
    AddProvider(std::make_unique<HopletsRewardProvider>(hopletsManager));
    AddProvider(std::make_unique<::Rewards::NoAdsRewardProvider>());
}

void RewardsManager::AddProvider(std::unique_ptr<IRewardProvider> provider) {
    // Kept in a local because the error text needs it after the pointer has been moved. On a
    // duplicate the first provider stays registered.
    const std::type_index type = provider->DataType();
    if (!m_RewardProviders.emplace(type, std::move(provider)).second)
        throw std::logic_error(std::string("RewardsManager: a second provider for ") + type.name());
}

IRewardProvider& RewardsManager::ProviderFor(const IRewardConfig& config) const {
    // typeid yields the dynamic class and the match is exact, so a config derived from a
    // registered class needs its own provider.
    auto it = m_RewardProviders.find(typeid(config));
    if (it == m_RewardProviders.end())
        throw std::logic_error("RewardsManager: no provider for " + config.TypeName());
    return *it->second;
}

void RewardsManager::GiveReward(const IRewardConfig& config, EGameLocation location, int rewardMultiplier) {
    ProviderFor(config).GiveReward(config, location, rewardMultiplier);
}

bool RewardsManager::IsOwned(const IRewardConfig& config) {
    return ProviderFor(config).IsOwned(config);
}

void RewardsEmitter::AddListener(ERewardConfigType type, UI::IRewardReceiver& receiver) {
    m_Receivers[type].push_back(&receiver);
}

void RewardsEmitter::RemoveListener(ERewardConfigType type, UI::IRewardReceiver& receiver) {
    if (auto it = m_Receivers.find(type); it != m_Receivers.end()) std::erase(it->second, &receiver);
}

void RewardsEmitter::EmitParticles(const IRewardConfig& config, platform::Vec3 position) {
    auto it = m_Receivers.find(config.RewardType());
    if (it == m_Receivers.end()) return;
    // A receiver removed during the loop is still called from this copy, so it must outlive the
    // loop; one added meanwhile waits for the next emission.
    const std::vector<UI::IRewardReceiver*> receivers = it->second; // a receiver may leave while told
    for (UI::IRewardReceiver* receiver : receivers)
        receiver->ReceiveParticles(position, config.Amount());
}

void TrackingManager::TrackCustomEvent(std::string_view eventName,
                                       const platform::sdk::Properties& properties) {
    Brindle::TrackCustomEvent(eventName, nullptr, {}, DefaultProviders, properties);
}

void TrackingManager::OnGameStarted(const platform::sdk::GameStartedParameters& parameters) {
    Brindle::OnGameStarted(parameters);
}

void TrackingManager::OnGameFinished(const platform::sdk::GameFinishedParameters& parameters) {
    Brindle::OnGameFinished(parameters);
}

} // namespace _Game::Common::Rewards
