/*
 * Queues lines in memory and moves them to a file, oldest first. Append puts its line in m_Pending
 * before anything else; WritePending then opens the file if needed, writes from the front and
 * drops a line from the queue once it is written whole. The descriptor is opened lazily and kept
 * between calls, while SetFile and a failed attempt close it, so the next attempt passes through
 * Open and its check of the last line again. Nothing here locks, so threads that share a log must
 * take turns.
 */
#include "platform/storage/AppendLog.h"

#include "platform/log/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform::storage {
namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

} // namespace

// Without a file name there is nowhere to flush to, so waiting lines go straight to the count of
// lost ones. The time passed to Flush does not matter for whether it tries, since Flush does not
// ask m_Retry if an attempt is due.
AppendLog::~AppendLog() {
    if (!m_Pending.empty() && !m_File.empty()) Flush(0);
    if (!m_Pending.empty())
        log::Errorf("{}: {} line(s) could not be written to '{}' and are lost", m_What, m_Pending.size(),
                    m_File.string());
    Close();
}

// Lines still queued are kept and go to the new file. The retry state starts afresh, so a delay
// earned by the old file does not hold back the first write to this one.
void AppendLog::SetFile(std::filesystem::path file) {
    Close();
    m_File = std::move(file);
    m_Retry = WriteRetry{};
}

void AppendLog::Close() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
}

bool AppendLog::Open(std::string& failure) {
    if (m_Fd >= 0) return true;
    std::error_code ignored;
    std::filesystem::create_directories(m_File.parent_path(), ignored);
    // Read access too, to look at the last line; non-blocking, so that a FIFO cannot stall the open.
    int fd = ::open(m_File.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        failure = Format("cannot open it: {}", Reason(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure = "it is not a regular file";
        ::close(fd);
        return false;
    }
    // Stored before the check because CutTornLine works on m_Fd; if the check fails, Close puts it
    // back to -1 and the next attempt opens again.
    m_Fd = fd;
    if (!CutTornLine(failure)) {
        Close();
        return false;
    }
    return true;
}

// Leaves the file empty or ending in a newline. For "a\nb\nxy" the size is 6 and keep becomes 4,
// so "xy" is cut; a file without a single newline has keep 0 and is emptied.
bool AppendLog::CutTornLine(std::string& failure) {
    struct stat info {};
    if (::fstat(m_Fd, &info) != 0) {
        failure = Format("cannot inspect it: {}", Reason(errno));
        return false;
    }
    off_t size = info.st_size;
    if (size == 0) return true;
    // Back from the end to the last newline; what follows it is a line cut short.
    std::vector<char> chunk(4096);
    off_t end = size;
    off_t keep = 0;
    while (end > 0) {
        // Chunks are taken from the end backwards: a size of 10000 gives 5904 to 10000, then 1808
        // to 5904, then 0 to 1808, stopping at the first chunk that holds a newline.
        off_t start = end > static_cast<off_t>(chunk.size()) ? end - static_cast<off_t>(chunk.size()) : 0;
        ssize_t got = ::pread(m_Fd, chunk.data(), static_cast<size_t>(end - start), start);
        if (got != end - start) {
            failure = Format("cannot read its end: {}", got < 0 ? Reason(errno) : std::string("short read"));
            return false;
        }
        off_t i = got;
        while (i > 0 && chunk[static_cast<size_t>(i - 1)] != '\n')
            --i;
        // Here i is one past the newline found, so start + i keeps that newline; i at 0 means this
        // chunk has none.
        if (i > 0) {
            keep = start + i;
            break;
        }
        end = start;
    }
    if (keep == size) return true;
    if (::ftruncate(m_Fd, keep) != 0) {
        failure = Format("its last line is cut short and cannot be removed: {}", Reason(errno));
        return false;
    }
    log::Warningf("{}: '{}' ended in a line cut short ({} bytes, from an interrupted write); it was removed",
                  m_What, m_File.string(), size - keep);
    return true;
}

bool AppendLog::WriteLine(const std::string& line, std::string& failure) {
    // The size before the write is the point to truncate back to if the line gets in only partly.
    struct stat info {};
    if (::fstat(m_Fd, &info) != 0) {
        failure = Format("cannot inspect it: {}", Reason(errno));
        return false;
    }
    std::string text = line + '\n';
    std::string_view rest = text;
    while (!rest.empty()) {
        ssize_t written = ::write(m_Fd, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            failure = Reason(error);
            // Whole lines or none: take back what part of this one got in.
            if (rest.size() != text.size() && ::ftruncate(m_Fd, info.st_size) != 0)
                failure += "; the part written could not be taken back";
            return false;
        }
        rest.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool AppendLog::WritePending(double now) {
    std::string failure;
    bool ok = Open(failure);
    while (ok && !m_Pending.empty()) {
        // The line leaves the queue after its write succeeds, so a failure keeps it at the front
        // and the order holds.
        if (!WriteLine(m_Pending.front(), failure)) {
            ok = false;
            break;
        }
        m_Pending.pop_front();
    }
    if (!ok) {
        // The descriptor may be what is broken: open afresh at the next attempt.
        Close();
        if (m_Retry.Failed(now))
            log::Errorf("{} cannot be written to '{}' ({}); the lines wait in memory and writing is retried",
                        m_What, m_File.string(), failure);
        return false;
    }
    if (int failures = m_Retry.Succeeded()) {
        std::string dropped = m_Dropped > m_DroppedReported
                                  ? Format("; {} older line(s) did not fit in memory and are lost",
                                           m_Dropped - m_DroppedReported)
                                  : std::string();
        // Remembers what was told, so the next recovery reports new losses alone: with 12 dropped
        // and 5 reported, the message says 7.
        m_DroppedReported = m_Dropped;
        log::Warningf("{} is written to '{}' again, after {} failed attempt(s){}", m_What, m_File.string(),
                      failures, dropped);
    }
    return true;
}

bool AppendLog::Append(std::string line, double now) {
    m_Pending.push_back(std::move(line));
    if (m_Pending.size() > kMaxPending) {
        m_Pending.pop_front();
        ++m_Dropped;
    }
    if (m_File.empty() || !m_Retry.Due(now)) return false;
    return WritePending(now);
}

bool AppendLog::Flush(double now) {
    if (m_Pending.empty()) return true;
    if (m_File.empty()) return false;
    return WritePending(now);
}

} // namespace platform::storage
