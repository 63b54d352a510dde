#pragma once
// Storage back ends of the save slots: one raw text per slot key. A key becomes a file or
// preference name, so only letters, digits, '-' and '_' are accepted.
#include <cstddef>
#include <string>
#include <string_view>

namespace Pelquor::Core::Save {

// What a load found. A text that exists but cannot be read is not a missing one: a new record
// must never be written over it.
enum class LoadResult { Loaded, Missing, Unreadable };

class Saver {
public:
    // The largest slot text that is read.
    static constexpr std::size_t kReadLimit = std::size_t{16} << 20;

    virtual ~Saver() = default;
    // False (and an error logged) when the key is refused or the text could not be stored.
    bool Save(std::string_view saveKey, std::string_view rawSave);
    // The same without logging a failed store: `failure` says why (a refused key is still logged).
    bool Save(std::string_view saveKey, std::string_view rawSave, std::string& failure);
    bool TryLoad(std::string_view saveKey, std::string& rawSave);
    // Loaded fills `rawSave`; Unreadable says why in `problem` (a refused key is Missing, logged).
    LoadResult Load(std::string_view saveKey, std::string& rawSave, std::string& problem);
    void Clear(std::string_view saveKey);
    // Keeps a text that could not be read under a new name ("<key>.<why>-<time>"), so nothing is
    // lost when the slot is written again; returns that name (empty when nothing could be kept).
    std::string SetAside(std::string_view saveKey, std::string_view why = "corrupt");

    static bool IsValidKey(std::string_view saveKey);

protected:
    virtual bool OnSave(std::string_view saveKey, std::string_view rawSave, std::string& failure) = 0;
    virtual LoadResult OnTryLoad(std::string_view saveKey, std::string& rawSave, std::string& problem) = 0;
    virtual void OnClear(std::string_view saveKey) = 0;
    virtual std::string OnSetAside(std::string_view saveKey, std::string_view why) = 0;
};

// One file per slot in the persistent data folder, named after the key (no extension), written
// atomically. Only a regular file of at most kReadLimit bytes is read; anything else in its
// place is Unreadable. Loading a slot first removes the temp files a crashed write left.
class FileOnDiskSaver final : public Saver {
protected:
    bool OnSave(std::string_view saveKey, std::string_view rawSave, std::string& failure) override;
    LoadResult OnTryLoad(std::string_view saveKey, std::string& rawSave, std::string& problem) override;
    void OnClear(std::string_view saveKey) override;
    std::string OnSetAside(std::string_view saveKey, std::string_view why) override;
};

// One string per slot in the preferences store, under the key itself.
class PreferencesSaver final : public Saver {
protected:
    bool OnSave(std::string_view saveKey, std::string_view rawSave, std::string& failure) override;
    LoadResult OnTryLoad(std::string_view saveKey, std::string& rawSave, std::string& problem) override;
    void OnClear(std::string_view saveKey) override;
    std::string OnSetAside(std::string_view saveKey, std::string_view why) override;
};

} // namespace Pelquor::Core::Save
