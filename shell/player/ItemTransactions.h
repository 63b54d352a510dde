#pragma once
// Reports currency changes to analytics as item transactions, with the drop rules: the shared
// tags Null, Unit and Cheat are never reported, and neither is a record whose placement is NULL
// or cheat (so NotUsed and Unknown are dropped too). A "NULL" sub-placement is sent as absent.
#include "shell/player/TransactionInfo.h"

#include <optional>

namespace ItemTransactions {

// Out when the asked change is 0 or less, In otherwise.
platform::sdk::TransactionType TypeOf(int delta);

// The record to send for a change of `units` (≥ 0) leaving `balance` at level `levelNumber`, or
// nothing when the change is not reported. Stamps the tag's level.
std::optional<platform::sdk::ItemTransactionParameters> Build(const TransactionInfo& info,
                                                              TransactionItem item,
                                                              platform::sdk::TransactionType type, int units,
                                                              int balance, int levelNumber);
// Builds and sends through Brindle; true when something was sent.
bool Report(const TransactionInfo& info, TransactionItem item, platform::sdk::TransactionType type, int units,
            int balance, int levelNumber);

} // namespace ItemTransactions
