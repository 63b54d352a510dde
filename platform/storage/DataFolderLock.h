#pragma once
// One running copy of the game per data folder: an exclusive lock (flock) on the file
// "ordwyn.lock" in the folder, held while the object lives. The OS drops the lock when the
// process ends in any way (kill -9 included), so a stale lock file never blocks a start; the file
// holds the holder's process id, for the message a second copy shows.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::storage {

class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "ordwyn.lock";

    enum class Outcome {
        Held,          // this process holds the folder
        HeldElsewhere, // another process holds it: do not run on it
        Unavailable,   // no lock can be taken (a read-only folder); nothing else can write there either
    };

    // Tries once, without waiting.
    static DataFolderLock Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    Outcome Result() const { return m_Outcome; }
    // Why the lock is not held, for the user (empty when it is).
    const std::string& Message() const { return m_Message; }
    const std::filesystem::path& File() const { return m_File; }

private:
    DataFolderLock() = default;
    void Release();

    int m_Fd = -1;
    Outcome m_Outcome = Outcome::Unavailable;
    std::string m_Message;
    std::filesystem::path m_File;
};

} // namespace platform::storage
