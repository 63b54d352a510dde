#pragma once
// The engine's persistent key-value store of int, float and string values, backed by one JSON
// file that is rewritten atomically whenever a value actually changes.
//
// A key holds one type. Setting it with another type replaces the value; reading it as another
// type gives the default (an int is not readable as a float). Keys are any UTF-8 strings.
//
// The file (floats are written as the exact double of the float, so they read back bit for bit;
// NaN and the infinities are the strings "NaN", "Infinity" and "-Infinity"):
//   {"version": 1, "values": {"coins": {"int": 3}, "volume": {"float": 0.5}, "name": {"string": "x"}}}
//
// Loading never fails: a missing file is an empty store; a damaged one (bad JSON, wrong shape, a
// bad value) is renamed to "<name>.corrupt-<UTC time>", an error names the file and the problem,
// and the store starts empty. If the damaged file cannot be set aside (or cannot be read), the
// store keeps its changes in memory only and never writes over it.
//
// A write that fails (a full disk, a read-only folder) keeps the values in memory and is retried
// with a growing delay (WriteRetry) at later changes, at RetryIfDue and at Save; the failure is
// logged once, and so is the first write that works again.
//
// The file is read only when it is a regular file of at most kReadLimit bytes; anything else is
// damaged (set aside as above).
//
// Not thread-safe: use it from the main thread. Two stores on the same file do not see each
// other's changes; the last write wins.
#include "platform/storage/WriteRetry.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform::storage {

class PreferencesStore {
public:
    static constexpr std::size_t kReadLimit = std::size_t{16} << 20;
    // Seconds on a monotonic clock; the retry delays are measured on it.
    using Clock = std::function<double()>;

    explicit PreferencesStore(std::filesystem::path file);
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each writes the file when the stored value changes. A key or string that is not valid
    // UTF-8 is refused with a logged error.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes what a failed write left unsaved (the engine's flush), whatever the retry delay.
    // True when the file holds the current values.
    bool Save();
    // Writes what a failed write left unsaved once its retry delay has run out (called every
    // frame); true when nothing is left unsaved.
    bool RetryIfDue();
    // Replaces the clock of the retry delays (tests step their own).
    void SetClock(Clock clock) { m_Clock = std::move(clock); }

    const std::filesystem::path& File() const { return m_File; }
    size_t Size() const { return m_Values.size(); }
    bool HasUnsavedChanges() const { return m_Dirty; }
    // True while writes fail (the changes wait in memory).
    bool WriteFailing() const { return m_Retry.Failing(); }
    // How many times this store has written its file (tests check that no-op sets write nothing).
    int WriteCount() const { return m_WriteCount; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void SetAside(std::string_view problem);
    void Put(std::string_view key, Value value);
    void Changed();
    bool Write();
    double Now() const;
    std::string Serialize() const;

    std::filesystem::path m_File;
    std::map<std::string, Value, std::less<>> m_Values;
    bool m_Dirty = false;
    // The file could be neither read nor set aside: never write over it.
    bool m_Blocked = false;
    int m_WriteCount = 0;
    WriteRetry m_Retry;
    Clock m_Clock;
};

} // namespace platform::storage
