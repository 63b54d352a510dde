#pragma once
// An append-only file of lines (the analytics JSON lines), kept whole through crashes, full
// disks and read-only folders:
// - opening it cuts off a last line without its newline (a write cut short by a crash), with a
//   warning, so the next line never joins a torn one;
// - a line is written whole or not at all: a short write is truncated back;
// - lines that cannot be written wait in memory, in order (the oldest are dropped, and counted,
//   beyond kMaxPending), and are retried with a growing delay (WriteRetry); the failure is
//   logged once when it starts and once when it ends.
// Only a regular file is written; anything else in the way is a failure like any other.
#include "platform/storage/WriteRetry.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::storage {

class AppendLog {
public:
    static constexpr std::size_t kMaxPending = 10000;

    // `what` names the file's content in messages ("Analytics").
    explicit AppendLog(std::string what) : m_What(std::move(what)) {}
    AppendLog(const AppendLog&) = delete;
    AppendLog& operator=(const AppendLog&) = delete;
    // Tries the lines that wait once more; an error counts those that are lost.
    ~AppendLog();

    // Appends to `file` from now on (what waits is written there).
    void SetFile(std::filesystem::path file);
    const std::filesystem::path& File() const { return m_File; }

    // Appends one line (without its newline) at `now` (seconds, for the retry delay). True when it
    // is on disk; false when it waits in memory.
    bool Append(std::string line, double now);
    // Writes what waits, whatever the delay; true when nothing waits.
    bool Flush(double now);

    std::size_t Pending() const { return m_Pending.size(); }
    std::int64_t Dropped() const { return m_Dropped; }
    bool Failing() const { return m_Retry.Failing(); }

private:
    bool Open(std::string& failure);
    void Close();
    bool CutTornLine(std::string& failure);
    bool WriteLine(const std::string& line, std::string& failure);
    bool WritePending(double now);

    std::string m_What;
    std::filesystem::path m_File;
    int m_Fd = -1;
    std::deque<std::string> m_Pending;
    std::int64_t m_Dropped = 0;
    std::int64_t m_DroppedReported = 0;
    WriteRetry m_Retry;
};

} // namespace platform::storage
