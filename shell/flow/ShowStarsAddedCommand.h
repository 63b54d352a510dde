#pragma once
// Flies one star icon per earned star from the meta tab's button to the currency bar, half a
// second apart, then clears the earned-star count.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "shell/flow/CommandQueue.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/GameScope.h"
#include "shell/player/CurrencyData.h"

namespace Zun::Command {

class ShowStarsAddedCommand final : public InjectedCommand<ShowStarsAddedCommand>,
                                    public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(ShowStarsAddedCommand, d) {
        d.Field(&ShowStarsAddedCommand::_gameInfo);
        d.Field(&ShowStarsAddedCommand::_screens);
        d.Field(&ShowStarsAddedCommand::_currencyConfigData);
        d.Field(&ShowStarsAddedCommand::_signalHub);
    }

public:
    explicit ShowStarsAddedCommand(int starsCount) : _starsCount(starsCount) {}

    bool CanBeRemoved() const override { return true; }
    bool CanExecute() const override { return true; }
    platform::async::Task<> Execute(platform::async::CancellationToken token) override;

private:
    void FlyOne();

    int _starsCount;
    Game::GameInfo* _gameInfo = nullptr;
    Game::Flow::IFlowScreens* _screens = nullptr;
    Data::CurrencyConfigData* _currencyConfigData = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
};

} // namespace Zun::Command
