#pragma once
// The level's coin counter. A pick-up counts towards the level's collected coins (cohort
// "Counter187", banked multiplied at the level end) or adds a gem at once (other cohorts).
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::ui {
class Text;
}
namespace Data {
class CurrencyData;
}
class Coin;
class PlayerModel;

class CoinManager final : public platform::Component {
public:
    // The scene's counter, or none.
    static CoinManager* Instance() { return instance; }

    // The counter label, or none.
    platform::Handle<platform::ui::Text> _coinCounter;
    int collected = 0;
    int collectedLate = 0;
    // The end multiplier of the level's coins, at least 1 through the operations here.
    float multiplier = 1;

    // At every level set-up: counters to 0, multiplier 1.
    void Init();
    // Banks ceil((collected + late) x multiplier) gems and empties the counters.
    void SaveCoins();
    void SetCollectedCoins(int value);
    void SetMultiplier(float value);
    void OnUpdateCoin();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline CoinManager* instance = nullptr;

    void OnCoinPickedUp(Coin& coin);
    void OnCurrencyChanged(const Data::CurrencyData& currency);

    Qor::Event<Coin&>::Token _coinToken = 0;
    Qor::Event<>::Token _coinsToken = 0;
    Qor::Event<>::Token _collectedToken = 0;
    Qor::Event<const Data::CurrencyData&>::Token _currencyToken = 0;
    PlayerModel* _model = nullptr;
};
