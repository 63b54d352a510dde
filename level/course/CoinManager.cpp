/*
 * Keeps the level's coin count and its label in step with the player data. Awake subscribes to
 * pick-ups and to both coin totals, and Start adds the player model's currency event. Changes then
 * lead to OnUpdateCoin, which redraws the label and copies the totals into the public fields. The
 * count itself lives in QvPlayerData, so collected and collectedLate are only copies that are as
 * fresh as the last refresh. Init belongs before a level and SaveCoins after it.
 */
#include "level/course/CoinManager.h"

#include "level/course/Coin.h"
#include "platform/log/Format.h"
#include "platform/ui/Text.h"
#include "shell/boot/SingletonBridge.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TransactionInfo.h"

#include <algorithm>

void CoinManager::Awake() {
    instance = this;
    // Each handler removes only its own subscription: other listeners of these shared events
    // (the flying gem icons) keep theirs.
    Coin::OnCoinPickedUp().Remove(_coinToken);
    QvPlayerData::ChangeCoins.Remove(_coinsToken);
    QvPlayerData::ChangeCollectedCoins.Remove(_collectedToken);
    _coinToken = Coin::OnCoinPickedUp().Add([this](Coin& coin) { OnCoinPickedUp(coin); });
    _coinsToken = QvPlayerData::ChangeCoins.Add([this] { OnUpdateCoin(); });
    _collectedToken = QvPlayerData::ChangeCollectedCoins.Add([this] { OnUpdateCoin(); });
}

void CoinManager::Start() {
    SingletonBridge* bridge = SingletonBridge::Instance();
    _model = bridge ? bridge->GetPlayerModel() : nullptr;
    if (_model)
        _currencyToken =
            _model->OnCurrencyChanged().Add([this](const Data::CurrencyData& c) { OnCurrencyChanged(c); });
    OnUpdateCoin();
}

void CoinManager::OnDestroy() {
    Coin::OnCoinPickedUp().Remove(_coinToken);
    QvPlayerData::ChangeCoins.Remove(_coinsToken);
    QvPlayerData::ChangeCollectedCoins.Remove(_collectedToken);
    // The model belongs to the project scope and outlives the game scene.
    if (_model) _model->OnCurrencyChanged().Remove(_currencyToken);
    _model = nullptr;
    // A newer manager may already have taken the slot in its own Awake, and clearing it without
    // this test would lose that one.
    if (instance == this) instance = nullptr;
}

void CoinManager::OnCoinPickedUp(Coin&) {
    if (QvCohorts::IsCounter187())
        QvPlayerData::set_collectedCoins(QvPlayerData::collectedCoins() + 1);
    else
        QvPlayerData::AddGems(1, TransactionInfo(TransactionPlacement::level, TransactionSubPlacement::Null));
}

void CoinManager::OnCurrencyChanged(const Data::CurrencyData& currency) {
    SingletonBridge* bridge = SingletonBridge::Instance();
    const Data::CrossVersionData* cross = bridge ? bridge->CrossVersionData() : nullptr;
    // The event carries whichever currency changed; gems are recognised by the object's address,
    // not by its contents.
    if (cross && cross->GemCurrency == &currency) OnUpdateCoin();
}

void CoinManager::OnUpdateCoin() {
    // With 3 collected, 2 late and coins() at 10 the label reads "x15"; the end multiplier is not
    // part of it. The copies below are taken even when there is no label.
    if (platform::ui::Text* counter = _coinCounter.Get())
        counter->SetText(platform::Format("x{}", QvPlayerData::collectedCoins() +
                                                     QvPlayerData::collectedLateCoins() +
                                                     QvPlayerData::coins()));
    collected = QvPlayerData::collectedCoins();
    collectedLate = QvPlayerData::collectedLateCoins();
}

void CoinManager::Init() {
    multiplier = 1;
    QvPlayerData::set_collectedCoins(0);
    QvPlayerData::set_collectedLateCoins(0);
    OnUpdateCoin();
}

void CoinManager::SaveCoins() {
    QvPlayerData::CollectCollectedCoins(multiplier);
    OnUpdateCoin();
}

void CoinManager::SetCollectedCoins(int value) {
    // A band's reward already contains its factor, so a multiplier left at 3 would scale it a
    // second time in SaveCoins.
    multiplier = 1;
    QvPlayerData::set_collectedCoins(value);
}

void CoinManager::SetMultiplier(float value) {
    // 0.5 becomes 1 and 2.5 stays, so the end of a level cannot shrink the coins.
    multiplier = std::max(value, 1.0f);
}
