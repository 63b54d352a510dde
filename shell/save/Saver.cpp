/*
 * Stores one text per slot key, either as a file or as a preferences entry. The public Saver
 * methods check the key and then call the matching protected hook, so the hooks can build names
 * from the key without checking it again. A load tells a missing text from one that exists but
 * cannot be read; the caller can move the latter away with SetAside, which puts it under a
 * time-stamped name.
 */
#include "shell/save/Saver.h"

#include "framework/util/TimeUtils.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"

#include <cctype>
#include <filesystem>

namespace Pelquor::Core::Save {
namespace {

// "20240101T120000Z": names of set-aside copies sort by time.
std::string Stamp() {
    std::string text = Qor::TimeUtils::GetFormattedNow(); // MM/dd/yyyy HH:mm:ss
    // Cuts by fixed positions: "01/02/2024 12:00:05" becomes "20240102T120005Z". Year first is
    // what makes the names sort by time.
    return text.substr(6, 4) + text.substr(0, 2) + text.substr(3, 2) + "T" + text.substr(11, 2) +
           text.substr(14, 2) + text.substr(17, 2) + "Z";
}

std::filesystem::path SlotFile(std::string_view key) {
    return platform::storage::DataFolder::Path() / key;
}

bool CheckKey(std::string_view key) {
    if (Saver::IsValidKey(key)) return true;
    platform::log::Errorf("Save slot key '{}' refused: only letters, digits, '-' and '_' are allowed", key);
    return false;
}

} // namespace

bool Saver::IsValidKey(std::string_view key) {
    if (key.empty()) return false;
    // The cast matters because isalnum is undefined for negative char values, which bytes above
    // 127 can give.
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

bool Saver::Save(std::string_view saveKey, std::string_view rawSave) {
    std::string failure;
    if (Save(saveKey, rawSave, failure)) return true;
    // An empty failure is what a refused key leaves, and CheckKey has logged that already.
    if (!failure.empty()) platform::log::Error(failure);
    return false;
}

bool Saver::Save(std::string_view saveKey, std::string_view rawSave, std::string& failure) {
    failure.clear();
    return CheckKey(saveKey) && OnSave(saveKey, rawSave, failure);
}

bool Saver::TryLoad(std::string_view saveKey, std::string& rawSave) {
    std::string problem;
    return Load(saveKey, rawSave, problem) == LoadResult::Loaded;
}

LoadResult Saver::Load(std::string_view saveKey, std::string& rawSave, std::string& problem) {
    rawSave.clear();
    problem.clear();
    if (!CheckKey(saveKey)) return LoadResult::Missing;
    return OnTryLoad(saveKey, rawSave, problem);
}

void Saver::Clear(std::string_view saveKey) {
    if (CheckKey(saveKey)) OnClear(saveKey);
}

std::string Saver::SetAside(std::string_view saveKey, std::string_view why) {
    return CheckKey(saveKey) ? OnSetAside(saveKey, why) : "";
}

bool FileOnDiskSaver::OnSave(std::string_view key, std::string_view raw, std::string& failure) {
    return platform::storage::WriteFileAtomically(SlotFile(key), raw, failure);
}

LoadResult FileOnDiskSaver::OnTryLoad(std::string_view key, std::string& raw, std::string& problem) {
    std::filesystem::path file = SlotFile(key);
    if (int removed = platform::storage::RemoveLeftoverTemps(file); removed > 0)
        platform::log::Infof("Removed {} temp file(s) that an interrupted write of '{}' left", removed,
                             file.string());
    std::error_code error;
    std::optional<std::string> text = platform::storage::ReadFile(file, error, kReadLimit);
    if (text) {
        raw = std::move(*text);
        return LoadResult::Loaded;
    }
    // Only this error counts as missing; with others, such as denied permission, a new record
    // could replace text that still exists.
    if (error == std::errc::no_such_file_or_directory) return LoadResult::Missing;
    problem = platform::storage::DescribeReadError(error, kReadLimit);
    return LoadResult::Unreadable;
}

void FileOnDiskSaver::OnClear(std::string_view key) {
    std::error_code ec;
    std::filesystem::remove(SlotFile(key), ec);
}

std::string FileOnDiskSaver::OnSetAside(std::string_view key, std::string_view why) {
    std::filesystem::path from = SlotFile(key);
    // A key cannot contain a dot, so a name such as "slot1.corrupt-20240102T120005Z" never matches
    // another slot.
    std::string name = std::string(key) + "." + std::string(why) + "-" + Stamp();
    std::filesystem::path to = from.parent_path() / name;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken. A rename
    // could replace an existing file, so taken names get "-2", then "-3" and so on.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(to, ec)); ++n)
        to = from.parent_path() / (name + "-" + std::to_string(n));
    std::filesystem::rename(from, to, ec);
    if (ec) {
        platform::log::Errorf("Save slot file '{}' could not be set aside: {}", from.string(), ec.message());
        return {};
    }
    return to.string();
}

bool PreferencesSaver::OnSave(std::string_view key, std::string_view raw, std::string&) {
    // The store keeps the value and retries a failed write of its file itself.
    platform::storage::PlayerPrefs::SetString(key, raw);
    return true;
}

LoadResult PreferencesSaver::OnTryLoad(std::string_view key, std::string& raw, std::string&) {
    // This back end answers only Missing or Loaded, never Unreadable.
    if (!platform::storage::PlayerPrefs::HasKey(key)) return LoadResult::Missing;
    raw = platform::storage::PlayerPrefs::GetString(key);
    return LoadResult::Loaded;
}

void PreferencesSaver::OnClear(std::string_view key) {
    platform::storage::PlayerPrefs::DeleteKey(key);
}

std::string PreferencesSaver::OnSetAside(std::string_view key, std::string_view why) {
    std::string name = std::string(key) + "." + std::string(why) + "-" + Stamp();
    // The copy is stored before the key is deleted, so the text is not without a name in between.
    platform::storage::PlayerPrefs::SetString(name, platform::storage::PlayerPrefs::GetString(key));
    platform::storage::PlayerPrefs::DeleteKey(key);
    return name;
}

} // namespace Pelquor::Core::Save
