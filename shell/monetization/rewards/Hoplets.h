#pragma once
// Ad-skip tickets: a ticket takes a rewarded-video reward without the video. The tickets are the
// "hoplit" currency of the player model, so they are saved with the player's other balances and
// every grant carries a transaction tag; this store adds the remote switches and the once-only
// flags of the ticket popups.
#include "framework/util/Event.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class PlayerModel;
namespace Data {
class CurrencyData;
}

namespace Hoplets {

struct HopletsConfiguration {
    static constexpr std::string_view kRemoteKey = "Hoplets.HopletsConfiguration";

    bool HopletsActive = true;
    int NbHopletsWithNoAds = 20;
    int IntroductionPopupLevel = 10;
    int FreeHopletsAmount = 5;
    bool IntroPopupsActive = false;
    bool ShowFirstPurchasePrePopup = true;
    std::vector<std::string> PacksPopupProductIds{"com.quillanr.Zelmora.hopletss",
                                                  "com.quillanr.Zelmora.hopletsxl"};

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(HopletsConfiguration, HopletsActive, NbHopletsWithNoAds,
                                                IntroductionPopupLevel, FreeHopletsAmount, IntroPopupsActive,
                                                ShowFirstPurchasePrePopup, PacksPopupProductIds)
};

// The remote record, fetched once from the publisher facade and kept.
class HopletsSettings {
public:
    const HopletsConfiguration& GetConfig();

private:
    std::shared_ptr<HopletsConfiguration> m_Configuration;
};

// The flags of the ticket popups (the count itself is the currency balance).
class HopletsData {
public:
    static constexpr std::string_view kPreviousStorageKey = "HopletsData";

    int OwnedAmount = 0;
    bool WereHopletsPurchased = false;
    bool IntroductionShown = false;
    bool PacksShown = false;

    void InitFromDefaults() { *this = HopletsData{}; }
    void Override(const HopletsData* other) {
        if (other) *this = *other;
    }
    // The earlier storage's JSON under the preference "HopletsData"; false when empty or unreadable.
    bool LoadFromPreviousStorage();
};

class HopletsManager {
public:
    HopletsManager(PlayerModel& playerModel, const Data::CurrencyData& ticket, HopletsSettings& settings);
    HopletsManager(const HopletsManager&) = delete;
    HopletsManager& operator=(const HopletsManager&) = delete;
    ~HopletsManager();

    Qor::Event<int> OnNbHopletsUpdated;

    bool HopletsActive() { return m_Settings.GetConfig().HopletsActive; }
    bool IntroPopupsActive() { return m_Settings.GetConfig().IntroPopupsActive; }
    int NbHopletsWithNoAds() { return m_Settings.GetConfig().NbHopletsWithNoAds; }
    int FreeHopletsAmount() { return m_Settings.GetConfig().FreeHopletsAmount; }

    int NbHopletsOwned() const;
    bool WereHopletsPurchased() const { return m_Data.WereHopletsPurchased; }
    bool IntroductionShown() const { return m_Data.IntroductionShown; }
    bool PacksShown() const { return m_Data.PacksShown; }
    bool CanSkip() { return HopletsActive() && NbHopletsOwned() > 0; }

    void Increment(int amount);
    // False, and nothing spent, when fewer than `amount` are owned.
    bool Consume(int amount);
    void SetAmount(int amount);
    void OnIntroductionShown() { m_Data.IntroductionShown = true; }
    void OnPacksShown() { m_Data.PacksShown = true; }
    void OnNoAdsPurchaseSuccessful();

    HopletsData& Data() { return m_Data; }

private:
    void Change(int delta);

    PlayerModel& m_PlayerModel;
    const Data::CurrencyData& m_Ticket;
    HopletsSettings& m_Settings;
    HopletsData m_Data;
    int m_CurrencyToken = 0;
};

} // namespace Hoplets
