#pragma once
// Storage back ends of the save slots: one raw text per slot key. A key becomes a file or
// preference name, so only letters, digits, '-' and '_' are accepted.
#include <string>
#include <string_view>

namespace Pelquor::Core::Save {

class Saver {
public:
    virtual ~Saver() = default;
    // False (and an error logged) when the key is refused or the text could not be stored.
    bool Save(std::string_view saveKey, std::string_view rawSave);
    bool TryLoad(std::string_view saveKey, std::string& rawSave);
    void Clear(std::string_view saveKey);
    // Keeps a text that could not be read under a new name, so nothing is lost when the slot is
    // written again; returns that name (empty when nothing could be kept).
    std::string SetAside(std::string_view saveKey);

    static bool IsValidKey(std::string_view saveKey);

protected:
    virtual bool OnSave(std::string_view saveKey, std::string_view rawSave) = 0;
    virtual bool OnTryLoad(std::string_view saveKey, std::string& rawSave) = 0;
    virtual void OnClear(std::string_view saveKey) = 0;
    virtual std::string OnSetAside(std::string_view saveKey) = 0;
};

// One file per slot in the persistent data folder, named after the key (no extension), written
// atomically.
class FileOnDiskSaver final : public Saver {
protected:
    bool OnSave(std::string_view saveKey, std::string_view rawSave) override;
    bool OnTryLoad(std::string_view saveKey, std::string& rawSave) override;
    void OnClear(std::string_view saveKey) override;
    std::string OnSetAside(std::string_view saveKey) override;
};

// One string per slot in the preferences store, under the key itself.
class PreferencesSaver final : public Saver {
protected:
    bool OnSave(std::string_view saveKey, std::string_view rawSave) override;
    bool OnTryLoad(std::string_view saveKey, std::string& rawSave) override;
    void OnClear(std::string_view saveKey) override;
    std::string OnSetAside(std::string_view saveKey) override;
};

} // namespace Pelquor::Core::Save
