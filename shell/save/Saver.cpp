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
    return text.substr(6, 4) + text.substr(0, 2) + text.substr(3, 2) + "T" + text.substr(11, 2) +
           text.substr(14, 2) + text.substr(17, 2) + "Z";
}

std::filesystem::path SlotFile(std::string_view key) {
    return platform::storage::DataFolder::Path() / key;
}

} // namespace

bool Saver::IsValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

static bool CheckKey(std::string_view key) {
    if (Saver::IsValidKey(key)) return true;
    platform::log::Errorf("Save slot key '{}' refused: only letters, digits, '-' and '_' are allowed", key);
    return false;
}

bool Saver::Save(std::string_view saveKey, std::string_view rawSave) {
    return CheckKey(saveKey) && OnSave(saveKey, rawSave);
}

bool Saver::TryLoad(std::string_view saveKey, std::string& rawSave) {
    rawSave.clear();
    return CheckKey(saveKey) && OnTryLoad(saveKey, rawSave);
}

void Saver::Clear(std::string_view saveKey) {
    if (CheckKey(saveKey)) OnClear(saveKey);
}

std::string Saver::SetAside(std::string_view saveKey) {
    return CheckKey(saveKey) ? OnSetAside(saveKey) : "";
}

bool FileOnDiskSaver::OnSave(std::string_view key, std::string_view raw) {
    return platform::storage::WriteFileAtomically(SlotFile(key), raw);
}

bool FileOnDiskSaver::OnTryLoad(std::string_view key, std::string& raw) {
    std::error_code ec;
    std::filesystem::path file = SlotFile(key);
    if (!std::filesystem::exists(file, ec)) return false;
    std::optional<std::string> text = platform::storage::ReadFile(file);
    if (!text) return false;
    raw = std::move(*text);
    return true;
}

void FileOnDiskSaver::OnClear(std::string_view key) {
    std::error_code ec;
    std::filesystem::remove(SlotFile(key), ec);
}

std::string FileOnDiskSaver::OnSetAside(std::string_view key) {
    std::filesystem::path from = SlotFile(key);
    std::string name = std::string(key) + ".corrupt-" + Stamp();
    std::filesystem::path to = from.parent_path() / name;
    for (int n = 2; std::filesystem::exists(to); ++n)
        to = from.parent_path() / (name + "-" + std::to_string(n));
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        platform::log::Errorf("Save slot file '{}' could not be set aside: {}", from.string(), ec.message());
        return {};
    }
    return to.string();
}

bool PreferencesSaver::OnSave(std::string_view key, std::string_view raw) {
    platform::storage::PlayerPrefs::SetString(key, raw);
    return true;
}

bool PreferencesSaver::OnTryLoad(std::string_view key, std::string& raw) {
    if (!platform::storage::PlayerPrefs::HasKey(key)) return false;
    raw = platform::storage::PlayerPrefs::GetString(key);
    return true;
}

void PreferencesSaver::OnClear(std::string_view key) {
    platform::storage::PlayerPrefs::DeleteKey(key);
}

std::string PreferencesSaver::OnSetAside(std::string_view key) {
    std::string name = std::string(key) + ".corrupt-" + Stamp();
    platform::storage::PlayerPrefs::SetString(name, platform::storage::PlayerPrefs::GetString(key));
    platform::storage::PlayerPrefs::DeleteKey(key);
    return name;
}

} // namespace Pelquor::Core::Save
