#include "shell/save/SaveManager.h"

#include "platform/log/Log.h"

namespace Pelquor::Core::Save {

void SaveManager::OnEnable() {
    // After every update of the frame.
    m_System = GetEngine().AddSystem(platform::FramePhase::EndOfFrame, [this] { AutoSave(); });
    m_QuitListener = GetEngine().AddQuitListener([this] { SaveDirty(); });
}

void SaveManager::OnDisable() {
    GetEngine().RemoveSystem(m_System);
    GetEngine().RemoveQuitListener(m_QuitListener);
}

void SaveManager::TryLoad(const std::string& saveKey, ISavable& newSavable,
                          const std::function<void(bool)>& onComplete) {
    auto info = std::make_shared<SaveInfo>();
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
    std::string text;
    if (!saver->TryLoad(info.SaveKey, text)) return false;
    Save& record = info.Savable->GetSave();
    nlohmann::json before;
    record.ToJson(before);
    try {
        record.FillFromJson(nlohmann::json::parse(text));
        return true;
    } catch (const nlohmann::json::exception& e) {
        // A damaged slot: keep the text aside and the record as its owner built it.
        record.FillFromJson(before);
        std::string keptAs = saver->SetAside(info.SaveKey);
        platform::log::Errorf("Save slot '{}' could not be read ({}); kept as '{}', starting from defaults",
                              info.SaveKey, e.what(), keptAs);
        return false;
    }
}

void SaveManager::Clear() {
    for (auto& info : savables)
        saver->Clear(info->SaveKey);
}

bool SaveManager::IsDirty() const {
    for (const auto& info : savables)
        if (info->IsDirty) return true;
    return false;
}

void SaveManager::SaveDirty() {
    for (auto& info : savables) {
        if (!info->IsDirty) continue;
        nlohmann::json out;
        info->Savable->GetSave().ToJson(out);
        // A slot whose write fails stays dirty and is written again by the next pass.
        if (saver->Save(info->SaveKey, out.dump())) info->IsDirty = false;
    }
}

void SaveManager::AutoSave() {
    if (autoSaveOnChange) {
        SaveDirty();
        return;
    }
    if (!autoSave) return;
    if (nextSaveTime > 0) {
        nextSaveTime -= GetEngine().GetTime().UnscaledDeltaTime();
        return;
    }
    nextSaveTime = static_cast<float>(autoSaveTime);
    SaveDirty();
}

} // namespace Pelquor::Core::Save
