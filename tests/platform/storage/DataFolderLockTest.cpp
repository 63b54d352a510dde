// One copy of the game per data folder: the lock is taken once, a second taker is told who holds
// it, and it is free again when its holder goes (however it ends: the OS drops it).
#include "platform/storage/DataFolderLock.h"

#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/OrdinaryUser.h"

#include <sys/wait.h>

using platform::storage::DataFolderLock;

namespace {

class DataFolderLockTest : public storage_test::TempDirTest {};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedAndToldWhoHoldsIt) {
    {
        DataFolderLock first = DataFolderLock::Acquire(m_Dir);
        ASSERT_EQ(first.Result(), DataFolderLock::Outcome::Held);
        EXPECT_EQ(ReadRaw(m_Dir / "ordwyn.lock"), std::to_string(::getpid()) + "\n");

        DataFolderLock second = DataFolderLock::Acquire(m_Dir);
        EXPECT_EQ(second.Result(), DataFolderLock::Outcome::HeldElsewhere);
        EXPECT_NE(
            second.Message().find("another copy of the game is using the data folder '" + m_Dir.string()),
            std::string::npos)
            << second.Message();
        EXPECT_NE(second.Message().find("process " + std::to_string(::getpid()) + " holds"),
                  std::string::npos);
    }
    // The holder has gone: the folder is free, the stale file does not block.
    EXPECT_EQ(DataFolderLock::Acquire(m_Dir).Result(), DataFolderLock::Outcome::Held);
}

TEST_F(DataFolderLockTest, AHolderKilledOutrightLeavesNoLock) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock = DataFolderLock::Acquire(m_Dir);
        ::_exit(lock.Result() == DataFolderLock::Outcome::Held ? 0 : 1); // no destructor runs
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(DataFolderLock::Acquire(m_Dir).Result(), DataFolderLock::Outcome::Held);
}

TEST_F(DataFolderLockTest, AReadOnlyFolderGivesNoLockButDoesNotStopTheGame) {
    std::filesystem::permissions(
        m_Dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                   std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    {
        testing_support::AsOrdinaryUser user;
        DataFolderLock lock = DataFolderLock::Acquire(m_Dir);
        EXPECT_EQ(lock.Result(), DataFolderLock::Outcome::Unavailable);
        EXPECT_NE(lock.Message().find("cannot be opened"), std::string::npos) << lock.Message();
    }
    std::filesystem::permissions(m_Dir, std::filesystem::perms::owner_all);
}

} // namespace
