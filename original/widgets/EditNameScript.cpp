/*
 * Lets the player edit the stored name in a simple text field. The editor opens by filling and
 * activating the field, which then collects keys in its own Update and only raises flags for
 * submit and cancel. The editor polls those flags in its Update and either saves or closes. The
 * field object's active state is the sole record that editing is under way, and the label is
 * reread from the player data on closing.
 */
#include "original/widgets/EditNameScript.h"

#include "original/widgets/ButtonParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "shell/player/QvPlayerData.h"

namespace Original::Widgets {

namespace {

// Counts code points, not bytes: "é" in two bytes is one. The loop relies on DecodeUtf8 moving `i`
// forward.
size_t CountCharacters(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count)
        platform::ui::DecodeUtf8(s, i);
    return count;
}

} // namespace

// The field.

void NameField::SetValue(std::string_view value) {
    m_Value.clear();
    // Goes through Type so that a stored name meets the same filter and length limit as typed
    // text.
    Type(value);
}

void NameField::Type(std::string_view typed) {
    for (size_t i = 0; i < typed.size();) {
        const size_t start = i;
        const char32_t c = platform::ui::DecodeUtf8(typed, i);
        // Drops control characters, delete and bytes that don't decode, without ending the input.
        if (c < 0x20 || c == 0x7F || c == platform::ui::kReplacementChar) continue;
        // Text over the limit is cut here, and what fitted before it stays.
        if (CountCharacters(m_Value) >= kMaxCharacters) break;
        m_Value.append(typed.substr(start, i - start));
    }
    Refresh();
}

void NameField::Erase() {
    if (m_Value.empty()) return;
    // Back to the start of the last UTF-8 sequence.
    size_t end = m_Value.size() - 1;
    // Continuation bytes have the form 10xxxxxx. For "aé", bytes 61 C3 A9, `end` steps from A9
    // back to C3 and the erase leaves "a".
    while (end > 0 && (static_cast<unsigned char>(m_Value[end]) & 0xC0) == 0x80)
        --end;
    m_Value.erase(end);
    Refresh();
}

// Clears the flags of the previous edit, which would otherwise close the field as soon as it
// opened again.
void NameField::OnEnable() {
    m_Submitted = false;
    m_Cancelled = false;
    Refresh();
}

void NameField::Refresh() {
    // The bar marks the cursor on the label only; it is not part of the value and is not saved.
    if (platform::ui::Text* t = text.Get()) t->SetText(m_Value + "|");
}

void NameField::Update() {
    auto* input = GetEngine().FindService<platform::input::Input>();
    if (!input) return;
    // Typed text is taken before the submit key, so characters arriving in the same frame are part
    // of the saved name.
    if (!input->TypedText().empty()) Type(input->TypedText());
    if (input->GetKeyDown(platform::input::Key::Erase)) Erase();
    if (input->GetKeyDown(platform::input::Key::Submit)) m_Submitted = true;
    if (input->BackPressed()) m_Cancelled = true;
}

// The editor.

std::string EditNameScript::CleanName(std::string_view name) {
    // Trims spaces at both ends and keeps inner ones: "  Ann Lee " has first 2 and last 8, so 7
    // characters remain. A name of spaces alone gives an empty string.
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = name.find_last_not_of(' ');
    return std::string(name.substr(first, last - first + 1));
}

// The listeners hold a handle, not a bare pointer, so a click after this component is gone does
// nothing. The tokens are kept for OnDestroy.
void EditNameScript::Awake() {
    if (platform::ui::Button* b = ButtonOf(editButton))
        m_EditToken = b->OnClick().AddListener([self = platform::Handle<EditNameScript>(this)] {
            if (EditNameScript* e = self.Get()) e->StartEdit();
        });
    if (platform::ui::Button* b = ButtonOf(saveButton))
        m_SaveToken = b->OnClick().AddListener([self = platform::Handle<EditNameScript>(this)] {
            if (EditNameScript* e = self.Get()) e->SaveField();
        });
}

void EditNameScript::OnDestroy() {
    // Without a token no listener was added, so the button isn't looked up.
    if (platform::ui::Button* b = m_EditToken ? ButtonOf(editButton) : nullptr)
        b->OnClick().RemoveListener(m_EditToken);
    if (platform::ui::Button* b = m_SaveToken ? ButtonOf(saveButton) : nullptr)
        b->OnClick().RemoveListener(m_SaveToken);
}

void EditNameScript::Start() {
    ShowStored();
    if (NameField* f = field.Get()) {
        f->SetValue(QvPlayerData::username());
        f->GetObject().SetActive(false);
    }
    if (platform::Object* save = saveButton.Get()) save->SetActive(false);
}

bool EditNameScript::Editing() const {
    const NameField* f = field.Get();
    return f && f->GetObject().ActiveSelf();
}

void EditNameScript::ShowStored() {
    if (platform::ui::Text* t = userLabel.Get()) t->SetText(QvPlayerData::username());
}

void EditNameScript::StartEdit() {
    NameField* f = field.Get();
    if (!f) return;
    // Refilled on each opening, which discards text left from a cancelled edit.
    f->SetValue(QvPlayerData::username());
    f->GetObject().SetActive(true);
    if (platform::Object* save = saveButton.Get()) save->SetActive(true);
}

void EditNameScript::SaveField() {
    NameField* f = field.Get();
    if (!f) return;
    // An empty name stores nothing new: the stored (or default) name stays.
    if (std::string name = CleanName(f->Value()); !name.empty()) QvPlayerData::set_username(name);
    // Closes the editor after the store is updated, so the label shows the new name.
    CancelEdit();
}

void EditNameScript::CancelEdit() {
    if (NameField* f = field.Get()) f->GetObject().SetActive(false);
    if (platform::Object* save = saveButton.Get()) save->SetActive(false);
    ShowStored();
}

void EditNameScript::Update() {
    const NameField* f = field.Get();
    if (!f || !f->GetObject().ActiveSelf()) return;
    // Submit wins when both flags are raised in one frame. Either way the field is deactivated, so
    // the next Update returns early.
    if (f->Submitted())
        SaveField();
    else if (f->Cancelled())
        CancelEdit();
}

} // namespace Original::Widgets
