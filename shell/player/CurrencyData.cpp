/*
 * Finds a currency by a linear scan that skips null entries; a miss puts the same message in the
 * log and in the exception.
 */
#include "shell/player/CurrencyData.h"

#include "platform/log/Format.h"
#include "platform/log/Log.h"

#include <stdexcept>

namespace Data {

const CurrencyData& CurrencyConfigData::GetCurrencyById(std::string_view id) const {
    for (const CurrencyData* currency : currencies)
        if (currency && currency->Uid() == id) return *currency;
    std::string message = platform::Format("No currency '{}' in the currency config", id);
    platform::log::Error(message);
    throw std::out_of_range(message);
}

} // namespace Data
