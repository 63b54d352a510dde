#pragma once
// The player's state of the newer meta and every currency balance of both modes, kept in the
// "player" save slot. Every mutation raises its own event, then OnChanged exactly once (the save
// manager marks the slot dirty on it). Changes of "coin" and "gem" are reported to analytics as
// item transactions (see ItemTransactions for what is dropped).
//
// Buildings are castle data assets, known here only by their uid base.
// Main thread only; events are raised synchronously, in the order listed per operation.
#include "framework/toolbox/UniqueDataAsset.h"
#include "framework/util/Event.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerSave.h"
#include "shell/player/TransactionInfo.h"
#include "shell/save/Save.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class PlayerModel final : public Pelquor::Core::Save::ISavable {
public:
    using BuildingData = Qor::Toolbox::UniqueDataAsset;
    static constexpr std::string_view kSaveKey = "player";

    PlayerModel();
    PlayerModel(const PlayerModel&) = delete;
    PlayerModel& operator=(const PlayerModel&) = delete;

    Qor::Event<>& OnChanged() override { return m_OnChanged; }
    Qor::Event<const Data::CurrencyData&>& OnCurrencyChanged() { return m_OnCurrencyChanged; }
    // (generator building, currency)
    Qor::Event<const BuildingData&, const Data::CurrencyData&>& OnPendingCurrencyChanged() {
        return m_OnPendingCurrencyChanged;
    }
    Qor::Event<const BuildingData&>& OnBuildingUpgraded() { return m_OnBuildingUpgraded; }
    Qor::Event<const BuildingData&>& OnBuildingHpChanged() { return m_OnBuildingHpChanged; }

    Pelquor::Core::Save::Save& GetSave() override { return m_Save; }
    const Game::PlayerSave& Record() const { return m_Save; }
    bool IsNewPlayer() const { return false; }
    // Called once after the slot was loaded; nothing to do.
    void Initialize(bool isNewPlayer) { static_cast<void>(isNewPlayer); }

    // Balance = max(0, balance + delta); OnCurrencyChanged, OnChanged; then "coin" and "gem"
    // are reported with `info`: Out when delta ≤ 0, In otherwise, units = how far the balance moved.
    void ChangeCurrency(const Data::CurrencyData& currency, int delta, const TransactionInfo& info);
    int GetCurrencyValue(const Data::CurrencyData& currency) const;

    // Builds (level 1, full health) or raises the level by one; OnBuildingUpgraded, OnChanged.
    void UpgradeBuilding(const BuildingData& building);
    int GetBuildingLevel(const BuildingData& building) const;
    // Null when the building has no entry.
    const IBuildingSave* GetBuilding(const BuildingData& building) const;
    // Sets the health (clamped to 0..1) of a building that has an entry; the events come either way.
    void ChangeNormalizedHp(const BuildingData& building, float value);

    // Creates the entry (stamped, events raised) when there is none.
    const Game::ICurrencyGenSave& GetPendingCurrency(const BuildingData& building,
                                                     const Data::CurrencyData& currency);
    // Value + delta (never below 0), stamped now; an existing entry keeps its currency id.
    // OnPendingCurrencyChanged, OnChanged.
    void ChangePendingCurrency(const BuildingData& building, const Data::CurrencyData& currency, int delta);

    int UnitOverflowCount() const { return m_Save.UnitOverflowCount; }
    void ChangeUnitOverflow(int delta);
    void ClearOverflowCount();

    const std::optional<std::string>& LastRaidedTimestamp() const { return m_Save.LastRaidedTimestamp; }
    // Stamps now (UTC).
    void ChangeRaidedTimestamp();

    // Where reports read the level number; by default the original game's stored level index
    // ("level") + 1.
    void SetLevelNumberSource(std::function<int()> source) { m_LevelNumber = std::move(source); }

private:
    Qor::Event<> m_OnChanged;
    Qor::Event<const Data::CurrencyData&> m_OnCurrencyChanged;
    Qor::Event<const BuildingData&, const Data::CurrencyData&> m_OnPendingCurrencyChanged;
    Qor::Event<const BuildingData&> m_OnBuildingUpgraded;
    Qor::Event<const BuildingData&> m_OnBuildingHpChanged;
    Game::PlayerSave m_Save = Game::PlayerSave::Default();
    std::function<int()> m_LevelNumber;
};
