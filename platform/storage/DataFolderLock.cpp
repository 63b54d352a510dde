/*
 * Takes an exclusive flock on a file in the data folder, so that two running copies do not use the
 * same folder. Acquire returns an object in every case: with the descriptor and Outcome::Held on
 * success, else with a message saying why not. The lock lasts as long as the open descriptor,
 * which moves hand over and Release closes. The holder's process id in the file serves the message
 * alone; the lock itself decides who holds the folder.
 */
#include "platform/storage/DataFolderLock.h"

#include "platform/log/Format.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform::storage {
namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

// The process id the holder wrote, or "" when there is none to read.
std::string HolderOf(int fd) {
    // Reads at most 31 bytes from offset 0. Anything but digits, after trailing newlines and
    // spaces are removed, counts as no id, so stray content never reaches the message.
    char text[32] = {};
    ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string pid(text, static_cast<size_t>(got));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    for (char c : pid)
        if (c < '0' || c > '9') return {};
    return pid;
}

} // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
    DataFolderLock lock;
    lock.m_File = folder / kFileName;
    bool writable = true;
    // No O_TRUNC, because the file may belong to a running holder whose id must survive this open.
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
    // lock on after this process ends. O_NOFOLLOW refuses a symbolic link in place of the file.
    int fd = ::open(lock.m_File.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // A read-only folder may still hold the file from an earlier run: a shared open can lock.
        writable = false;
        fd = ::open(lock.m_File.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        lock.m_Message =
            Format("the lock file '{}' cannot be opened: {}", lock.m_File.string(), Reason(errno));
        return lock;
    }
    // LOCK_NB returns at once with EWOULDBLOCK when another holder exists, instead of waiting for
    // it to quit.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int error = errno;
        if (error == EWOULDBLOCK) {
            // The id can be missing, for instance when the holder has locked the file but not yet
            // written to it; the message then speaks of "a process".
            std::string holder = HolderOf(fd);
            lock.m_Outcome = Outcome::HeldElsewhere;
            lock.m_Message =
                Format("another copy of the game is using the data folder '{}' ({} its lock file '{}'); "
                       "quit it first, or give this one another folder with --data-dir",
                       folder.string(),
                       holder.empty() ? std::string("a process holds") : "process " + holder + " holds",
                       lock.m_File.string());
        } else {
            lock.m_Message =
                Format("the lock file '{}' cannot be locked: {}", lock.m_File.string(), Reason(error));
        }
        ::close(fd);
        return lock;
    }
    lock.m_Fd = fd;
    lock.m_Outcome = Outcome::Held;
    if (writable) {
        std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, since a shorter id would leave old digits behind: "987\n" over "12345\n"
        // gives "987\n5\n", which HolderOf rejects. This happens after locking, so a running
        // holder's id is never erased.
        if (::ftruncate(fd, 0) == 0) {
            ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
            static_cast<void>(ignored); // the id only improves a message
        }
    }
    return lock;
}

// The source is left with -1, so its destructor closes nothing and the lock has one owner.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : m_Fd(std::exchange(other.m_Fd, -1)), m_Outcome(other.m_Outcome), m_Message(std::move(other.m_Message)),
      m_File(std::move(other.m_File)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // Gives up the lock held so far before taking over the other; without the self-check
        // above, a self-move would drop its own lock.
        Release();
        m_Fd = std::exchange(other.m_Fd, -1);
        m_Outcome = other.m_Outcome;
        m_Message = std::move(other.m_Message);
        m_File = std::move(other.m_File);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

// May be called repeatedly: -1 marks that there is nothing to close.
void DataFolderLock::Release() {
    if (m_Fd >= 0) ::close(m_Fd); // closing drops the lock; the file stays for the next run
    m_Fd = -1;
}

} // namespace platform::storage
