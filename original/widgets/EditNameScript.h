#pragma once
// Editing the player's name: a label shows the stored name; StartEdit opens a one-line field
// that takes typed text (Backspace erases, Enter saves, Back cancels) and SaveField stores it.
// Names are cut to a few characters, control characters are dropped and an empty name falls back
// to the default one.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <string_view>

namespace platform::ui {
class Text;
}

namespace Original::Widgets {

// A one-line text entry that reads the keyboard while its object is active.
class NameField final : public platform::Component {
public:
    static constexpr size_t kMaxCharacters = 16;

    platform::Handle<platform::ui::Text> text;

    const std::string& Value() const { return m_Value; }
    void SetValue(std::string_view value);
    // Typed text: control characters dropped, cut at the limit.
    void Type(std::string_view typed);
    void Erase();
    bool Submitted() const { return m_Submitted; }
    bool Cancelled() const { return m_Cancelled; }

    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    std::string m_Value;
    bool m_Submitted = false;
    bool m_Cancelled = false;
};

class EditNameScript final : public platform::Component {
public:
    platform::Handle<NameField> field;
    platform::Handle<platform::ui::Text> userLabel;
    // The button that opens the field (the editor binds StartEdit to it) and the one that saves.
    platform::Handle<platform::Object> editButton;
    platform::Handle<platform::Object> saveButton;

    // Leading and trailing spaces cut; what is left is what the field holds.
    static std::string CleanName(std::string_view name);
    bool Editing() const;

    void StartEdit();
    void SaveField();
    void CancelEdit();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowStored();
    int m_EditToken = 0;
    int m_SaveToken = 0;
};

} // namespace Original::Widgets
