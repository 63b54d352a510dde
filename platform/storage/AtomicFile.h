#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// A read takes only a regular file (a FIFO, a device or a socket could block or never end) and
// only up to a size limit, so a file put in the way cannot hang the game or exhaust its memory.
//
// A write goes to a temp file next to the target ("<name>.tmp-<pid>-<n>"), which is flushed and
// fsynced, then renamed over the target, and the folder is fsynced. A crash at any point leaves
// either the old file or the new one, never a mix; at worst a temp file is left behind, which
// nothing reads (RemoveLeftoverTemps clears them).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::storage {

// Why a read gave nothing, beyond the OS's own reasons.
enum class ReadProblem { NotARegularFile = 1, TooLarge = 2 };
std::error_code make_error_code(ReadProblem problem);

// What a read takes unless told otherwise.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;

// The whole file, or nothing. A missing file is not an error; any other failure is logged with
// the path and the reason.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t limit = kDefaultReadLimit);
// The same without logging: `error` says why nothing came back (an errno code, or ReadProblem;
// a folder is std::errc::is_a_directory).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code& error,
                                    std::size_t limit = kDefaultReadLimit);
// The reason of a failed read for messages ("it is larger than the limit of 1048576 bytes").
std::string DescribeReadError(const std::error_code& error, std::size_t limit = kDefaultReadLimit);

// Replaces `path` with `bytes` atomically. On failure logs an error naming the path and the OS
// reason, removes the temp file, returns false and leaves the old file as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same without logging: on failure `failure` says what went wrong, naming the path.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& failure);

// The two halves of WriteFileAtomically, public so that tests can stop between them (a crash).
// WriteTemp writes and fsyncs a new temp file next to `target` and returns its path.
std::optional<std::filesystem::path> WriteTemp(const std::filesystem::path& target, std::string_view bytes);
// CommitTemp renames `temp` over `target` and fsyncs the folder. If the rename fails, the temp
// file is removed and the target is untouched. A failed folder sync after a successful rename
// is only a warning: the new file is in place, it may just not survive a power loss.
bool CommitTemp(const std::filesystem::path& temp, const std::filesystem::path& target);

// True when `name` is a temp file name that WriteTemp uses for a target named `targetName`.
bool IsTempFileFor(std::string_view name, std::string_view targetName);
// True when `name` is a temp file name of WriteTemp for any target ("x.tmp-12-0").
bool IsTempFileName(std::string_view name);
// Removes the temp files that interrupted writes of `target` left next to it; returns how many.
// Only for start-up: it would also remove the temp file of a write in progress elsewhere.
int RemoveLeftoverTemps(const std::filesystem::path& target);
// The same for every target in `folder`: only while no other process writes there (the data
// folder once its lock is held).
int RemoveLeftoverTempsIn(const std::filesystem::path& folder);

} // namespace platform::storage

template <> struct std::is_error_code_enum<platform::storage::ReadProblem> : std::true_type {};
