/*
 * Gives player tests a clean starting point and a way to read back what was reported. Setup runs
 * the SDK fixture first and then clears the preferences; teardown clears them before the SDK goes
 * down, so nothing stays in the shared store. The assets are built in memory with just a uid,
 * which is enough for a model to key its records. Transactions reads the analytics file anew on
 * each call, so tests compare counts before and after a change.
 */
#pragma once
// The SDK fixture with fresh preferences, the five currencies and two buildings, and the item
// transactions the analytics file holds.
#include "framework/toolbox/UniqueDataAsset.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/CurrencyData.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <string>
#include <vector>

namespace player_test {

struct Building : Qor::Toolbox::UniqueDataAsset {
    explicit Building(std::string uid) { UidField(*this) = std::move(uid); }
};

inline Data::CurrencyData MakeCurrency(std::string uid) {
    Data::CurrencyData currency;
    Qor::Toolbox::UniqueDataAsset::UidField(currency) = std::move(uid);
    return currency;
}

class PlayerTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        platform::storage::PlayerPrefs::Reset();
    }
    void TearDown() override {
        platform::storage::PlayerPrefs::Reset();
        SdkTest::TearDown();
    }
    // The "params" of every item transaction sent so far.
    std::vector<nlohmann::json> Transactions() {
        std::vector<nlohmann::json> out;
        // The file appears with the first event, so its absence means that nothing was sent and is
        // not an error.
        if (!std::filesystem::exists(Sdk().AnalyticsFile())) return out;
        for (const nlohmann::json& line : ReadJsonLines(Sdk().AnalyticsFile()))
            if (line.value("event", "") == "item_transaction") out.push_back(line.at("params"));
        return out;
    }

    Data::CurrencyData coin = MakeCurrency("coin");
    Data::CurrencyData gem = MakeCurrency("gem");
    Data::CurrencyData star = MakeCurrency("star");
    Data::CurrencyData unit = MakeCurrency("unit");
    Data::CurrencyData hoplit = MakeCurrency("hoplit");
    Building mine{"coin-mine"};
    Building townhall{"townhall"};
};

} // namespace player_test
