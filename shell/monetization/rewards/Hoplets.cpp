/*
 * Runs the ticket store on top of the player's currency balance. Granting, spending and setting
 * all end in Change, and OnNbHopletsUpdated is raised from the model's currency event, not by
 * those methods, so ticket changes made elsewhere are announced too.
 */
#include "shell/monetization/rewards/Hoplets.h"

#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/TransactionInfo.h"

namespace Hoplets {

const HopletsConfiguration& HopletsSettings::GetConfig() {
    if (!m_Configuration) m_Configuration = Brindle::GetItemOrDefault<HopletsConfiguration>();
    return *m_Configuration;
}

bool HopletsData::LoadFromPreviousStorage() {
    const std::string text = platform::storage::PlayerPrefs::GetString(kPreviousStorageKey);
    if (text.empty()) return false;
    // The false argument turns off parse exceptions: broken text yields a discarded value, which
    // fails the object test just as an array would.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        platform::log::Errorf("HopletsData: the stored \"{}\" is not a JSON object; ignored",
                              kPreviousStorageKey);
        return false;
    }
    // A missing key falls back to 0 or false. OwnedAmount lands only in this record; the currency
    // balance is not touched here.
    OwnedAmount = json.value("OwnedAmount", 0);
    WereHopletsPurchased = json.value("WereHopletsPurchased", false);
    IntroductionShown = json.value("IntroductionShown", false);
    PacksShown = json.value("PacksShown", false);
    return true;
}

HopletsManager::HopletsManager(PlayerModel& playerModel, const Data::CurrencyData& ticket,
                               HopletsSettings& settings)
    : m_PlayerModel(playerModel), m_Ticket(ticket), m_Settings(settings) {
    m_CurrencyToken = m_PlayerModel.OnCurrencyChanged().Add([this](const Data::CurrencyData& currency) {
        // Compared by address, so m_Ticket must be the same object the model reports.
        if (&currency == &m_Ticket) OnNbHopletsUpdated.Raise(NbHopletsOwned());
    });
}

HopletsManager::~HopletsManager() {
    // The listener captures this, so it is removed here, and the player model must outlive the
    // manager.
    m_PlayerModel.OnCurrencyChanged().Remove(m_CurrencyToken);
}

int HopletsManager::NbHopletsOwned() const {
    return m_PlayerModel.GetCurrencyValue(m_Ticket);
}

void HopletsManager::Change(int delta) {
    TransactionInfo info(TransactionPlacement::hoplit);
    m_PlayerModel.ChangeCurrency(m_Ticket, delta, info);
}

void HopletsManager::Increment(int amount) {
    // Marks every grant made through Increment, rewards included. SetAmount leaves the flag alone.
    m_Data.WereHopletsPurchased = true;
    Change(amount);
}

bool HopletsManager::Consume(int amount) {
    if (NbHopletsOwned() < amount) return false;
    Change(-amount);
    return true;
}

void HopletsManager::SetAmount(int amount) {
    // Sent as a difference: with 7 owned, setting 5 changes the balance by -2.
    Change(amount - NbHopletsOwned());
}

void HopletsManager::OnNoAdsPurchaseSuccessful() {
    if (HopletsActive() && NbHopletsWithNoAds() > 0) Increment(NbHopletsWithNoAds());
}

} // namespace Hoplets
