/*
 * Plays the earned stars as a timed row of icons. Execute waits, then calls FlyOne, once per star;
 * FlyOne looks up the star's sprite and sends a signal that carries the start and end keys of the
 * flight. The earned count is cleared after the loop.
 */
#include "shell/flow/ShowStarsAddedCommand.h"

#include "platform/async/Waits.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"
#include "shell/flow/DooberSignals.h"

namespace Zun::Command {

// With a count of 3, icons leave at about 0.5, 1.0 and 1.5 scaled seconds.
platform::async::Task<> ShowStarsAddedCommand::Execute(platform::async::CancellationToken token) {
    for (int i = 0; i < _starsCount && !token.IsCancellationRequested(); ++i) {
        // The wait itself is not cancelled: the icon of a cancelled wait still flies.
        co_await platform::async::DelayScaled(0.5);
        FlyOne();
    }
    // Reached after cancellation too, so stars that did not fly are also cleared.
    if (_gameInfo) _gameInfo->StarsEarned = 0;
}

void ShowStarsAddedCommand::FlyOne() {
    if (!_signalHub || !_currencyConfigData) return;
    using Game::Flow::FlowScreen;
    if (_screens && !_screens->IsOpen(FlowScreen::CurrencyHudScreenZun)) {
        platform::log::Warning("ShowStarsAddedCommand: the currency bar is not open; the star does not fly");
        return;
    }
    const Data::CurrencyData& star = _currencyConfigData->GetCurrencyById("star");
    platform::ui::Sprite sprite;
    // A sprite missing from the atlas leaves the default one, and the signal is still sent.
    if (auto found =
            platform::Engine::Get().Service<platform::ui::UiService>().Sprites().Find(star.DooberSprite))
        sprite = *found;
    Qor::UI::DooberPayload payload(sprite, {60, 60}, Home::NavBarButtonKey{Home::NavBarState::ZunMeta},
                                   Home::CurrencyHudZunKey{});
    _signalHub->Get<Castle::Signals::DooberSignal>().Dispatch(payload);
}

} // namespace Zun::Command
