// The one-time import of the earlier app's "player.data": carried over once, never twice, and
// a damaged or foreign file is a warning and nothing imported.
#include "framework/util/NrbfRecord.h"
#include "tests/shell/player/QvPlayerDataTestSupport.h"

#include <fstream>
#include <iterator>

using platform::log::Level;
using platform::storage::PlayerPrefs;
using player_test::QvPlayerDataTest;
using Q = QvPlayerData;

namespace {

// Puts a record or raw bytes where the player data looks, starts it, then checks the level, the
// gems, the log and the bytes left on disk. The file has to be in place before Start, because the
// import happens while the player data is being made. Expected files come from the same writer as
// the input, so one changed member or name shows up as a byte difference.
Qor::NrbfRecord Record(int32_t level, int32_t coins, bool transferred) {
    return {"OldApp, Version=1.0.0.0",
            "PlayerData",
            {{"Level", level}, {"Coins", coins}, {"transferred", transferred}}};
}

class ImportTest : public QvPlayerDataTest {
protected:
    std::filesystem::path File() const { return DataDir() / "player.data"; }
    void Write(std::span<const uint8_t> bytes) const {
        // Truncating drops a longer earlier file, and the stream closes on return, so the whole
        // record is on disk before Start reads it.
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const Qor::NrbfRecord& record) const { Write(Qor::WriteNrbfRecord(record)); }
    // A file that can't be opened gives an empty vector, the same as an empty file, which is why
    // the missing-file case asks exists() instead.
    std::vector<uint8_t> Bytes() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::optional<Qor::NrbfRecord> Read() const {
        std::vector<uint8_t> bytes = Bytes();
        std::string error;
        return Qor::ReadNrbfRecord(bytes, error);
    }
};

} // namespace

TEST_F(ImportTest, TheEarlierAppsProgressIsCarriedOverOnce) {
    Write(Record(12, 300, false));
    // Starts as true so that a save callback that is never called fails the check below.
    bool fileMarkedWhenSaved = true;
    Start([&] {
        // Variant equality compares the held type as well as the value, so the flag must be a
        // bool; an Int32 of 1 would not match.
        fileMarkedWhenSaved = Read()->Find("transferred")->value == std::variant<int32_t, bool>(true);
    });
    EXPECT_EQ(Q::levelIndex(), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(Q::coins(), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
    EXPECT_EQ(Q::totalCoinsEverCollected(), 300);
    EXPECT_TRUE(Transactions().empty()); // tagged Unknown: not reported
    EXPECT_TRUE(logs.Contains("CheckTransferFromLudreksApp() level:12 coins:300"));
    // The slot with the gems is written before the file says it was carried over.
    EXPECT_FALSE(fileMarkedWhenSaved);
    // The file is rewritten with only the flag changed, the library name kept.
    auto again = Read();
    ASSERT_TRUE(again);
    auto expected = Qor::WriteNrbfRecord(Record(12, 300, true));
    EXPECT_EQ(Bytes(), expected);

    // The next start finds the flag and changes nothing, even with the gems spent meanwhile.
    Q::SpendGems(100, TransactionInfo::Unknown());
    // Leaves 200 gems against the file's 300, so a second carry-over would change the balance and
    // be noticed.
    logs.Clear();
    Start();
    EXPECT_TRUE(logs.Contains("CheckTransferFromLudreksApp() level:12 coins:300"));
    EXPECT_TRUE(logs.Contains("   Already transferred"));
    EXPECT_EQ(Q::coins(), 200);
    EXPECT_EQ(Q::levelIndex(), 12);
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(ImportTest, ProgressAheadOfTheFileIsKept) {
    PlayerPrefs::SetInt("level", 20);
    // The gems go straight into the model before any player data exists, so the total of collected
    // gems stays 0 below.
    model.ChangeCurrency(gem, 500, TransactionInfo::Null());
    Write(Record(12, 300, false));
    Start();
    EXPECT_EQ(Q::levelIndex(), 20);
    EXPECT_EQ(Q::coins(), 500);
    EXPECT_EQ(Q::totalCoinsEverCollected(), 0);
    // The flag is set even though neither value was taken from the file.
    EXPECT_EQ(Bytes(), Qor::WriteNrbfRecord(Record(12, 300, true)));
}

TEST_F(ImportTest, AMissingDamagedOrForeignFileImportsNothing) {
    auto withCoinsAs = [](std::variant<int32_t, bool> coins) {
        Qor::NrbfRecord r = Record(12, 300, false);
        // Index 1 is Coins in the order Record lists its members.
        r.members[1].value = coins;
        return Qor::WriteNrbfRecord(r);
    };
    auto withExtraMember = [] {
        Qor::NrbfRecord r = Record(12, 300, false);
        r.members.push_back({"Gems", int32_t{5}});
        return Qor::WriteNrbfRecord(r);
    };
    auto truncated = Qor::WriteNrbfRecord(Record(12, 300, false));
    truncated.resize(truncated.size() / 2);
    Qor::NrbfRecord foreign = Record(12, 300, false);
    foreign.className = "SaveGame";
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes; // none: no file
        const char* warning;                       // null: none expected
    };
    // The last two are well-formed files whose level is below 1: they count as no data without a
    // warning, and their 300 coins are not taken either.
    const Case cases[] = {
        {"no file", std::nullopt, nullptr},
        {"garbage", std::vector<uint8_t>{1, 2, 3, 4, 5}, "is not a readable record"},
        {"truncated", truncated, "is not a readable record"},
        {"another class", Qor::WriteNrbfRecord(foreign), "holds a record of class 'SaveGame'"},
        {"a member of the wrong type", withCoinsAs(true), "member 'Coins' is missing or not Int32"},
        {"an extra member", withExtraMember(), "4 members"},
        {"level 0", Qor::WriteNrbfRecord(Record(0, 300, false)), nullptr},
        {"a negative level", Qor::WriteNrbfRecord(Record(-3, 300, false)), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File());
        if (c.bytes) Write(*c.bytes);
        logs.Clear();
        // The model is not emptied between cases, so gems let in by one case would also fail those
        // after it.
        Start();
        EXPECT_EQ(Q::levelIndex(), 0);
        EXPECT_EQ(Q::coins(), 0);
        EXPECT_TRUE(logs.Contains("CheckTransferFromLudreksApp() - no playerdata found"));
        if (c.warning)
            EXPECT_TRUE(logs.Contains(c.warning, Level::Warning));
        else
            EXPECT_EQ(logs.Count(Level::Warning), 0);
        EXPECT_EQ(logs.Count(Level::Error), 0);
        // The file is left as it was.
        if (c.bytes)
            EXPECT_EQ(Bytes(), *c.bytes);
        else
            EXPECT_FALSE(std::filesystem::exists(File()));
    }
}
