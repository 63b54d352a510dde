#pragma once
// Keeps the registered save slots and writes the changed ones: every frame when
// autoSaveOnChange is set, else once per autoSaveTime seconds of unscaled time when autoSave
// is set, and always when the application quits.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "shell/save/Save.h"
#include "shell/save/Saver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pelquor::Core::Save {

class SaveManager : public platform::Component {
public:
    struct SaveInfo {
        ISavable* Savable = nullptr;
        bool IsDirty = false;
        std::string SaveKey;
        Qor::Event<>::Token changedToken = 0;
    };

    bool autoSaveOnChange = false;
    bool autoSave = true;
    int autoSaveTime = 5;
    std::shared_ptr<Saver> saver = std::make_shared<FileOnDiskSaver>();

    void OnEnable() override;
    void OnDisable() override;

    // Registers the slot and fills the owner's record from what is stored; onComplete (when
    // given) hears whether a stored record was read, before this returns.
    void TryLoad(const std::string& saveKey, ISavable& newSavable,
                 const std::function<void(bool)>& onComplete = {});
    void Clear();
    bool IsDirty() const;
    // The write pass: every dirty slot, in registration order.
    void SaveDirty();

private:
    void AutoSave();
    bool Load(SaveInfo& info);

    float nextSaveTime = 0;
    std::vector<std::shared_ptr<SaveInfo>> savables;
    platform::Engine::SystemId m_System = 0;
    int m_QuitListener = 0;
};

} // namespace Pelquor::Core::Save
