/*
 * Turns a currency change into an analytics record and sends it if the drop rules let it through.
 * Report relies on Build for those rules and treats an empty result as nothing to send.
 */
#include "shell/player/ItemTransactions.h"

#include "shell/monetization/Brindle.h"

#include <cstdlib>
#include <string>

namespace ItemTransactions {

platform::sdk::TransactionType TypeOf(int delta) {
    return delta <= 0 ? platform::sdk::TransactionType::Out : platform::sdk::TransactionType::In;
}

std::optional<platform::sdk::ItemTransactionParameters> Build(const TransactionInfo& info,
                                                              TransactionItem item,
                                                              platform::sdk::TransactionType type, int units,
                                                              int balance, int levelNumber) {
    // Compared by address, so only the shared instances match, not a tag with equal contents.
    // Returning here also keeps the level stamp off those shared objects.
    if (&info == &TransactionInfo::Null() || &info == &TransactionInfo::Unit() ||
        &info == &TransactionInfo::Cheat())
        return std::nullopt;
    info.level = std::to_string(levelNumber);
    // abs lets callers pass a signed delta: a spend of -50 is recorded as 50, with the direction
    // carried by type.
    platform::sdk::ItemTransactionParameters record =
        info.GetItemTransactionParameters(item, type, std::abs(units), balance);
    if (info.placement == TransactionPlacement::Null || info.placement == TransactionPlacement::cheat)
        return std::nullopt;
    if (record.subPlacement == Name(TransactionSubPlacement::Null)) record.subPlacement.reset();
    return record;
}

bool Report(const TransactionInfo& info, TransactionItem item, platform::sdk::TransactionType type, int units,
            int balance, int levelNumber) {
    std::optional<platform::sdk::ItemTransactionParameters> record =
        Build(info, item, type, units, balance, levelNumber);
    if (!record) return false;
    Brindle::OnItemTransaction(*record);
    return true;
}

} // namespace ItemTransactions
