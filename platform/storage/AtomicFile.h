#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// A write goes to a temp file next to the target ("<name>.tmp-<pid>-<n>"), which is flushed and
// fsynced, then renamed over the target, and the folder is fsynced. A crash at any point leaves
// either the old file or the new one, never a mix; at worst a temp file is left behind, which
// nothing reads (RemoveLeftoverTemps clears them).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::storage {

// The whole file, or nothing. A missing file is not an error; any other failure is logged with
// the path and the OS reason.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// The same without logging: `error` says why nothing came back.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code& error);

// Replaces `path` with `bytes` atomically. On failure logs an error naming the path and the OS
// reason, removes the temp file, returns false and leaves the old file as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The two halves of WriteFileAtomically, public so that tests can stop between them (a crash).
// WriteTemp writes and fsyncs a new temp file next to `target` and returns its path.
std::optional<std::filesystem::path> WriteTemp(const std::filesystem::path& target, std::string_view bytes);
// CommitTemp renames `temp` over `target` and fsyncs the folder. If the rename fails, the temp
// file is removed and the target is untouched. A failed folder sync after a successful rename
// is only a warning: the new file is in place, it may just not survive a power loss.
bool CommitTemp(const std::filesystem::path& temp, const std::filesystem::path& target);

// True when `name` is a temp file name that WriteTemp uses for a target named `targetName`.
bool IsTempFileFor(std::string_view name, std::string_view targetName);
// Removes the temp files that interrupted writes of `target` left next to it; returns how many.
// Only for start-up: it would also remove the temp file of a write in progress elsewhere.
int RemoveLeftoverTemps(const std::filesystem::path& target);

} // namespace platform::storage
