/*
 * Lets providers of different reward kinds be used through one untyped interface, while each
 * provider's own code sees its exact config class. BaseRewardProvider joins the two: it takes the
 * untyped call, checks the config's class in Typed and forwards to the typed overload. A concrete
 * provider must write the typed GiveReward, and overrides the typed IsOwned only when its reward
 * can be owned.
 */
#pragma once
// Providers grant one reward kind each, found by the config class they serve.
#include "shell/monetization/rewards/RewardConfigs.h"

#include <stdexcept>
#include <string>
#include <typeindex>

namespace Hoplets {
class HopletsManager;
}

namespace _Game::Common::Rewards {

class IRewardProvider {
public:
    virtual ~IRewardProvider() = default;
    virtual void GiveReward(const IRewardConfig& config, EGameLocation location, int rewardMultiplier) = 0;
    // The config class served, which can be matched against the typeid of a config object.
    virtual std::type_index DataType() const = 0;
    virtual bool IsOwned(const IRewardConfig& config) = 0;
};

template <class T> class BaseRewardProvider : public IRewardProvider {
public:
    // Final, so a provider cannot bypass the class check. Typed returns a const T&, which makes
    // the inner call pick the typed overload and not this one again.
    void GiveReward(const IRewardConfig& config, EGameLocation location, int rewardMultiplier) final {
        GiveReward(Typed(config), location, rewardMultiplier);
    }
    std::type_index DataType() const final { return typeid(T); }
    bool IsOwned(const IRewardConfig& config) final { return IsOwned(Typed(config)); }

    virtual void GiveReward(const T& config, EGameLocation location, int rewardMultiplier) = 0;
    // The default suits rewards that can be given again and again, such as tickets.
    virtual bool IsOwned(const T& config) {
        static_cast<void>(config);
        return false;
    }

private:
    // A config of another class throws instead of granting the wrong reward.
    static const T& Typed(const IRewardConfig& config) {
        const T* typed = dynamic_cast<const T*>(&config);
        if (!typed)
            throw std::invalid_argument("reward provider of " + std::string(typeid(T).name()) + " given a " +
                                        config.TypeName());
        return *typed;
    }
};

class HopletsRewardProvider final : public BaseRewardProvider<HopletsRewardConfig> {
public:
    // Keeps a reference, so the manager must outlive the provider.
    explicit HopletsRewardProvider(Hoplets::HopletsManager& hopletsManager)
        : m_HopletsManager(hopletsManager) {}
    using BaseRewardProvider::GiveReward;
    // Declaring this overload would hide the untyped one from callers of this class; the using
    // line above keeps both visible.
    void GiveReward(const HopletsRewardConfig& config, EGameLocation location, int rewardMultiplier) override;

private:
    Hoplets::HopletsManager& m_HopletsManager;
};

} // namespace _Game::Common::Rewards

namespace Rewards {

// Ads off: owned while the SDK's premium state is on.
class NoAdsRewardProvider final
    : public _Game::Common::Rewards::BaseRewardProvider<_Game::Common::Rewards::NoAdsRewardConfig> {
public:
    using BaseRewardProvider::GiveReward;
    using BaseRewardProvider::IsOwned;
    void GiveReward(const _Game::Common::Rewards::NoAdsRewardConfig& config,
                    _Game::Common::Rewards::EGameLocation location, int rewardMultiplier) override;
    bool IsOwned(const _Game::Common::Rewards::NoAdsRewardConfig& config) override;
};

} // namespace Rewards
