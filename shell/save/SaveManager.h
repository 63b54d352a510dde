#pragma once
// Keeps the registered save slots and writes the changed ones: every frame when
// autoSaveOnChange is set, else once per autoSaveTime seconds of unscaled time when autoSave
// is set, and always when the application quits.
//
// Nothing is written that would not read back: a record whose text does not parse back to the
// same JSON (a number that is not finite) is not written, and the stored text stays. A write
// that fails (a full disk, a read-only folder) keeps the slot dirty and is retried with a growing
// delay; the failure is logged once, and so is the write that works again. A stored text that
// cannot be read (permission denied, not a regular file) is not taken for a missing one: it is
// set aside, or, when it cannot be moved, left alone and never written over.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/storage/WriteRetry.h"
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
        // The stored text could be neither read nor set aside: it is never written over.
        bool Blocked = false;
        platform::storage::WriteRetry retry;
        std::string lastFailure;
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
    // True while some slot's writes fail (its changes wait in memory).
    bool WriteFailing() const;
    // The write pass: every dirty slot, in registration order; a slot whose writes fail waits
    // for its retry delay unless `force` is set.
    void SaveDirty(bool force = false);

private:
    void AutoSave();
    void SaveAtQuit();
    bool Load(SaveInfo& info);
    void WriteSlot(SaveInfo& info);
    // Records why the slot is not written; `message` is logged for the first failure of a run.
    void Failed(SaveInfo& info, std::string failure, const std::string& message);

    float nextSaveTime = 0;
    // Unscaled seconds this manager has run: the clock of the retry delays.
    double m_Now = 0;
    std::vector<std::shared_ptr<SaveInfo>> savables;
    platform::Engine::SystemId m_System = 0;
    int m_QuitListener = 0;
};

} // namespace Pelquor::Core::Save
