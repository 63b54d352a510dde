// Translation rows: a read by key, a write that adds a missing row first, a language code that
// names no column, and outside text that stays data.
#include "original/localdb/LocalizationTable.h"
#include "tests/original/localdb/BotTables.h"
#include "tests/support/LogCapture.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using namespace Original;

namespace {

// Each test gets a new fixture and with it a new in-memory database, which lives exactly as long
// as its connection. Row counts therefore start from 0 every time.
class LocalizationTableTest : public ::testing::Test {
protected:
    void SetUp() override { localdb_test::MakeLocalizationTable(db); }
    int Rows() { return db.execAndGet("SELECT COUNT(*) FROM Localization").getInt(); }
    SQLite::Database db{":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE};
    testing_support::LogCapture logs;
};

// The first read must not create the row; the first write does. The two later writes have to find
// that same row, hence a count of 1. The column that was not written reads as "", and used_num is
// still 1 after three writes.
TEST_F(LocalizationTableTest, AWriteAddsTheMissingRowThenSetsTheColumnOfTheCode) {
    EXPECT_FALSE(LocalizationTable::Get(db, "level-x"));
    ASSERT_TRUE(LocalizationTable::Update(db, "level-x", "zh-Hans", "第{0}关"));
    ASSERT_TRUE(LocalizationTable::Update(db, "level-x", "en", "LEVEL {0}"));
    ASSERT_TRUE(LocalizationTable::Update(db, "level-x", "description", "the start screen's title"));
    const std::optional<Db::Localization> row = LocalizationTable::Get(db, "level-x");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->en, "LEVEL {0}");
    EXPECT_EQ(row->zhHans, "第{0}关");
    EXPECT_EQ(row->zhHant, "");
    EXPECT_EQ(row->description, "the start screen's title");
    EXPECT_EQ(row->used_num, 1);
    EXPECT_EQ(Rows(), 1);
}

// A column name cannot be bound as an SQL parameter, so the code is matched against a fixed list.
// The match comes before the missing row is added: a refused code leaves 0 rows, not an empty one.
TEST_F(LocalizationTableTest, ACodeOutsideTheListWritesNothing) {
    EXPECT_FALSE(LocalizationTable::Update(db, "level-x", "en; DROP TABLE Localization", "x"));
    EXPECT_FALSE(LocalizationTable::Update(db, "level-x", "zhHans", "x")) << "column names are not codes";
    EXPECT_TRUE(logs.Contains("MySQL error: no Localization column", platform::log::Level::Error));
    EXPECT_EQ(Rows(), 0);
}

// Spliced into the statement, this key would turn the condition into one that is true for every
// row, and the write or read would hit the wrong text. Two separate rows with their own texts show
// that both values were bound.
TEST_F(LocalizationTableTest, KeysAndTextsFromOutsideStayData) {
    const std::string key = "x' OR '1'='1";
    const std::string text = "'); DROP TABLE Localization; --";
    ASSERT_TRUE(LocalizationTable::Update(db, key, "fr", text));
    ASSERT_TRUE(LocalizationTable::Update(db, "other", "fr", "autre"));
    EXPECT_EQ(LocalizationTable::Get(db, key)->fr, text);
    EXPECT_EQ(LocalizationTable::Get(db, "other")->fr, "autre");
    EXPECT_EQ(Rows(), 2);
}

} // namespace
