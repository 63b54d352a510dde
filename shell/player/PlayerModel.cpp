#include "shell/player/PlayerModel.h"

#include "framework/util/TimeUtils.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/ItemTransactions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The original game's level index, stored by its player data on every change.
constexpr std::string_view kStoredLevelKey = "level";

} // namespace

PlayerModel::PlayerModel()
    : m_LevelNumber(
          [] { return std::max(0, platform::storage::PlayerPrefs::GetInt(kStoredLevelKey, 0)) + 1; }) {}

void PlayerModel::ChangeCurrency(const Data::CurrencyData& currency, int delta, const TransactionInfo& info) {
    int& balance = m_Save.Currencies[currency.Uid()];
    // Widened so a large delta cannot overflow before the clamp.
    long long next = std::max(0LL, static_cast<long long>(balance) + delta);
    balance = static_cast<int>(std::min<long long>(next, std::numeric_limits<int>::max()));
    int newBalance = balance;
    m_OnCurrencyChanged.Raise(currency);
    m_OnChanged.Raise();
    TransactionItem item = TransactionItem::unknown;
    if (currency.Uid() == "coin")
        item = TransactionItem::coins;
    else if (currency.Uid() == "gem")
        item = TransactionItem::gems;
    else
        return;
    // The report carries the change asked for, also when the clamp at 0 cut the spend short:
    // analytics reads it as the price of what was bought.
    ItemTransactions::Report(info, item, ItemTransactions::TypeOf(delta), delta, newBalance,
                             m_LevelNumber ? m_LevelNumber() : 1);
}

int PlayerModel::GetCurrencyValue(const Data::CurrencyData& currency) const {
    auto it = m_Save.Currencies.find(currency.Uid());
    return it == m_Save.Currencies.end() ? 0 : it->second;
}

void PlayerModel::UpgradeBuilding(const BuildingData& building) {
    BuildingSave& entry = m_Save.Buildings[building.Uid()]; // a new entry is level 0, full health
    ++entry.level;
    m_OnBuildingUpgraded.Raise(building);
    m_OnChanged.Raise();
}

int PlayerModel::GetBuildingLevel(const BuildingData& building) const {
    const IBuildingSave* entry = GetBuilding(building);
    return entry ? entry->Level() : 0;
}

const IBuildingSave* PlayerModel::GetBuilding(const BuildingData& building) const {
    auto it = m_Save.Buildings.find(building.Uid());
    return it == m_Save.Buildings.end() ? nullptr : &it->second;
}

void PlayerModel::ChangeNormalizedHp(const BuildingData& building, float value) {
    // Health is a fraction: outside 0..1 it would show as more than full or below empty; a NaN
    // would pass the clamp and could not be saved.
    if (!std::isfinite(value))
        platform::log::Errorf(
            "PlayerModel.ChangeNormalizedHp({}): the health is not finite; it is left as it was",
            building.Uid());
    else if (auto it = m_Save.Buildings.find(building.Uid()); it != m_Save.Buildings.end())
        it->second.normalizedHp = std::clamp(value, 0.0f, 1.0f);
    m_OnBuildingHpChanged.Raise(building);
    m_OnChanged.Raise();
}

const Game::ICurrencyGenSave& PlayerModel::GetPendingCurrency(const BuildingData& building,
                                                              const Data::CurrencyData& currency) {
    auto it = m_Save.PendingCurrencies.find(building.Uid());
    if (it != m_Save.PendingCurrencies.end()) return it->second;
    ChangePendingCurrency(building, currency, 0);
    return m_Save.PendingCurrencies.at(building.Uid());
}

void PlayerModel::ChangePendingCurrency(const BuildingData& building, const Data::CurrencyData& currency,
                                        int delta) {
    auto [it, added] = m_Save.PendingCurrencies.try_emplace(building.Uid());
    if (added) it->second.currencyId = currency.Uid();
    // Pending output cannot be owed: a collection larger than what waits leaves 0.
    it->second.value = std::max(0, it->second.value + delta);
    it->second.lastRefillTimestamp = Qor::TimeUtils::GetFormattedNow();
    m_OnPendingCurrencyChanged.Raise(building, currency);
    m_OnChanged.Raise();
}

void PlayerModel::ChangeUnitOverflow(int delta) {
    m_Save.UnitOverflowCount += delta;
    m_OnChanged.Raise();
}

void PlayerModel::ClearOverflowCount() {
    m_Save.UnitOverflowCount = 0;
    m_OnChanged.Raise();
}

void PlayerModel::ChangeRaidedTimestamp() {
    m_Save.LastRaidedTimestamp = Qor::TimeUtils::GetFormattedNow();
    m_OnChanged.Raise();
}
