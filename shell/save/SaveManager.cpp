/*
 * Collects change events from slot owners and turns them into delayed writes. TryLoad registers a
 * slot, subscribes to its owner and fills the record from storage; a change event later only sets
 * IsDirty. The end-of-frame system runs AutoSave, which decides when a pass is due, SaveDirty
 * picks the slots, and WriteSlot turns the record into text and hands it to the saver. The flag is
 * cleared only after a successful store, so a failed write stays pending until a later pass or the
 * forced one at quit.
 */
#include "shell/save/SaveManager.h"

#include "platform/log/Log.h"

namespace Pelquor::Core::Save {
namespace {

// The text of a record, or the reason it cannot be stored: it must read back as the same JSON.
bool Serialize(const nlohmann::json& record, std::string& text, std::string& problem) {
    try {
        text = record.dump();
    } catch (const nlohmann::json::exception& e) {
        problem = std::string("it cannot be written as JSON: ") + e.what();
        return false;
    }
    nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
    // The library writes NaN and infinity as null, so such a record parses well but compares
    // unequal.
    if (back.is_discarded() || back != record) {
        problem = "it holds a value that would not read back (a number that is not finite)";
        return false;
    }
    return true;
}

} // namespace

void SaveManager::OnEnable() {
    // After every update of the frame.
    m_System = GetEngine().AddSystem(platform::FramePhase::EndOfFrame, [this] { AutoSave(); });
    m_QuitListener = GetEngine().AddQuitListener([this] { SaveAtQuit(); });
}

void SaveManager::OnDisable() {
    // Both callbacks hold this, so they must be gone before the manager is.
    GetEngine().RemoveSystem(m_System);
    GetEngine().RemoveQuitListener(m_QuitListener);
}

void SaveManager::TryLoad(const std::string& saveKey, ISavable& newSavable,
                          const std::function<void(bool)>& onComplete) {
    auto info = std::make_shared<SaveInfo>();
    // A plain pointer that later write passes follow, so the owner has to stay alive as long as
    // the manager writes the slot.
    info->Savable = &newSavable;
    info->SaveKey = saveKey;
    // The owner may outlive this manager: its handler must not reach a freed slot.
    std::weak_ptr<SaveInfo> weak = info;
    info->changedToken = newSavable.OnChanged().Add([weak] {
        if (auto slot = weak.lock()) slot->IsDirty = true;
    });
    savables.push_back(info);
    bool loaded = Load(*info);
    if (onComplete) onComplete(loaded);
}

bool SaveManager::Load(SaveInfo& info) {
    // The saver answers Missing for a refused key, so without the block a changed slot would be
    // tried again by the write passes.
    if (!Saver::IsValidKey(info.SaveKey)) {
        info.Blocked = true; // refused (logged) below
        info.lastFailure = "its key is refused";
    }
    std::string text, problem;
    LoadResult found = saver->Load(info.SaveKey, text, problem);
    if (found == LoadResult::Missing) return false;
    if (found == LoadResult::Unreadable) {
        std::string keptAs = saver->SetAside(info.SaveKey, "unreadable");
        // Only a failed move blocks the slot. After a successful one the key is free, and later
        // changes are written under it as usual.
        if (keptAs.empty()) {
            info.Blocked = true;
            info.lastFailure = "its stored text could not be read";
            platform::log::Errorf(
                "Save slot '{}' cannot be read ({}) nor set aside; it is left as it is, the "
                "slot starts from defaults and this run's changes to it are not saved",
                info.SaveKey, problem);
        } else {
            platform::log::Errorf("Save slot '{}' cannot be read ({}); it was moved to '{}' and the slot "
                                  "starts from defaults",
                                  info.SaveKey, problem, keptAs);
        }
        return false;
    }
    Save& record = info.Savable->GetSave();
    nlohmann::json before;
    // FillFromJson works in place and can throw halfway, so the present values are copied first
    // and put back in the handler.
    record.ToJson(before);
    try {
        record.FillFromJson(nlohmann::json::parse(text));
        return true;
    } catch (const nlohmann::json::exception& e) {
        // A damaged slot: keep the text aside and the record as its owner built it.
        record.FillFromJson(before);
        std::string keptAs = saver->SetAside(info.SaveKey);
        if (keptAs.empty()) {
            info.Blocked = true;
            info.lastFailure = "its stored text could not be read";
            platform::log::Errorf("Save slot '{}' could not be read ({}) nor set aside; it is left as it is, "
                                  "starting from defaults, and this run's changes to it are not saved",
                                  info.SaveKey, e.what());
        } else {
            platform::log::Errorf(
                "Save slot '{}' could not be read ({}); kept as '{}', starting from defaults", info.SaveKey,
                e.what(), keptAs);
        }
        return false;
    }
}

void SaveManager::Clear() {
    // Blocked slots are passed over, so their stored text survives a clear.
    for (auto& info : savables)
        if (!info->Blocked) saver->Clear(info->SaveKey);
}

bool SaveManager::IsDirty() const {
    for (const auto& info : savables)
        if (info->IsDirty) return true;
    return false;
}

bool SaveManager::WriteFailing() const {
    for (const auto& info : savables)
        if (info->retry.Failing()) return true;
    return false;
}

void SaveManager::SaveDirty(bool force) {
    for (auto& info : savables) {
        // A blocked slot keeps its dirty flag, which is how SaveAtQuit comes to report its changes
        // as lost.
        if (!info->IsDirty || info->Blocked) continue;
        if (!force && !info->retry.Due(m_Now)) continue;
        WriteSlot(*info);
    }
}

void SaveManager::WriteSlot(SaveInfo& info) {
    nlohmann::json out;
    info.Savable->GetSave().ToJson(out);
    std::string text, failure;
    if (!Serialize(out, text, failure)) {
        Failed(info, failure,
               "Save slot '" + info.SaveKey + "' is not written: " + failure +
                   "; the stored text stays as it was");
        return;
    }
    // A slot whose write fails stays dirty and is written again by a later pass.
    if (!saver->Save(info.SaveKey, text, failure)) {
        Failed(info, failure,
               failure + "; save slot '" + info.SaveKey + "' is kept in memory and writing it is retried");
        return;
    }
    info.IsDirty = false;
    info.lastFailure.clear();
    if (int failures = info.retry.Succeeded())
        platform::log::Warningf("Save slot '{}' is written again, after {} failed attempt(s)", info.SaveKey,
                                failures);
}

void SaveManager::Failed(SaveInfo& info, std::string failure, const std::string& message) {
    if (info.retry.Failed(m_Now)) platform::log::Error(message);
    info.lastFailure = std::move(failure);
}

void SaveManager::SaveAtQuit() {
    // Forced, because there is no later pass to wait for; retry delays are ignored.
    SaveDirty(true);
    for (const auto& info : savables) {
        if (!info->IsDirty) continue;
        platform::log::Errorf("Save slot '{}' could not be written before quitting ({}): this run's changes "
                              "to it are lost",
                              info->SaveKey, info->lastFailure);
    }
}

void SaveManager::AutoSave() {
    // The clock advances before any pass, so Due and Failed see this frame's time.
    m_Now += GetEngine().GetTime().UnscaledDeltaTime();
    if (autoSaveOnChange) {
        SaveDirty();
        return;
    }
    if (!autoSave) return;
    // The countdown starts at 0, so the first timed frame runs a pass. With autoSaveTime 5 and
    // frames of one second, the next five frames count 5 down to 0 and the sixth writes.
    if (nextSaveTime > 0) {
        nextSaveTime -= GetEngine().GetTime().UnscaledDeltaTime();
        return;
    }
    nextSaveTime = static_cast<float>(autoSaveTime);
    SaveDirty();
}

} // namespace Pelquor::Core::Save
