/*
 * Keeps an entry's flag, index and colour text in step across memory, PlayerPrefs, its widgets and
 * the debug options. The setters write to the store and, for flag and colour, refresh the widgets;
 * Init reloads those two through them before listing the entry. Taps are forwarded to the panel,
 * so SetPanel has to come first. The debug options hold callbacks into this component until
 * OnDestroy removes them.
 */
#include "shell/debug/AdminButtonScript.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/debug/HtmlColor.h"

#include <algorithm>

using platform::storage::PlayerPrefs;

void AdminButtonScript::Init() {
    if (settingName.empty())
        platform::log::Errorf("AdminButtonScript on '{}' has no settingName; its keys are bare suffixes",
                              GetObject().Name());
    // Only a stored 1 means on; another number reads as off and is rewritten as 0.
    SetChanged(PlayerPrefs::GetInt(Key(kChangedSuffix), 0) == 1);
    _index = PlayerPrefs::GetInt(Key(kIndexSuffix), 0);
    if (fieldImage) SetColorString(PlayerPrefs::GetString(Key(kColorSuffix), ""));
    ListInDebugOptions();
}

void AdminButtonScript::SetChanged(bool on) {
    _changed = on;
    PlayerPrefs::SetInt(Key(kChangedSuffix), on ? 1 : 0);
    if (platform::Object* icon = overrideIcon.Get()) icon->SetActive(on);
    if (platform::ui::RectTransform* rect = textRect.Get()) {
        platform::Vec2 offset = rect->OffsetMax();
        // The inset is negated to become an offset: with minX 40, switching on sets x to -40 and
        // leaves y alone.
        offset.x = on ? -minX : -maxX;
        rect->SetOffsetMax(offset);
    }
}

void AdminButtonScript::SetIndex(int newIndex) {
    _index = newIndex;
    PlayerPrefs::SetInt(Key(kIndexSuffix), newIndex);
}

void AdminButtonScript::SetColorString(std::string_view text) {
    _colorString = std::string(text);
    PlayerPrefs::SetString(Key(kColorSuffix), _colorString);
    if (platform::ui::Text* input = field.Get()) input->SetText(_colorString);
    GetColor();
}

platform::Color AdminButtonScript::GetColor() {
    std::optional<platform::Color> parsed = Pelquor::Debug::ParseHtmlColor("#" + _colorString);
    if (!parsed) return {0, 0, 0, 0};
    color = *parsed;
    if (platform::ui::Image* swatch = fieldImage.Get()) swatch->SetColor(color);
    return color;
}

void AdminButtonScript::SetColor(std::string_view text) {
    SetColorString(text);
    // Re-applying a failed parse would store transparent black as "000000" and lose the colour.
    if (!Pelquor::Debug::ParseHtmlColor("#" + _colorString)) {
        platform::log::Errorf(
            "AdminButtonScript '{}': colour text '{}' is not RRGGBB hexadecimal; colour kept", settingName,
            _colorString);
        return;
    }
    // GetColor returns a Color, so this picks the other overload and does not recurse; the typed
    // text is then replaced by what ToHtmlStringRGB gives.
    SetColor(GetColor());
}

void AdminButtonScript::SetColor(platform::Color newColor) {
    color = newColor;
    if (platform::ui::Image* swatch = fieldImage.Get()) swatch->SetColor(color);
    // The new text is parsed back through GetColor, so on success `color` ends as the parsed
    // value, not necessarily newColor exactly.
    SetColorString(Pelquor::Debug::ToHtmlStringRGB(color));
}

void AdminButtonScript::ButtonTapped() {
    if (!panel) {
        platform::log::Errorf("AdminButtonScript '{}' tapped without a panel", settingName);
        return;
    }
    panel->ButtonTapped(*this);
}

void AdminButtonScript::ResetButtonTapped() {
    if (!panel) {
        platform::log::Errorf("AdminButtonScript '{}' reset without a panel", settingName);
        return;
    }
    panel->ResetButtonTapped(*this);
}

void AdminButtonScript::OnDestroy() {
    RemoveFromDebugOptions();
}

void AdminButtonScript::ListInDebugOptions() {
    RemoveFromDebugOptions(); // Init may run again
    auto& options = platform::services::DebugOptions::Instance();
    std::string category(kDebugCategory);
    // The callbacks capture this, so the ids must be kept for removal before the component goes.
    debugEntries.push_back(options.AddToggle(
        category, settingName, [this] { return _changed; }, [this](bool on) { SetChanged(on); }));
    // The highest index is one less than the count: 5 gives 4, while 0 gives 0 instead of -1.
    debugEntries.push_back(options.AddInt(
        category, settingName + " index", [this] { return _index; }, [this](int i) { SetIndex(i); }, 0,
        std::max(0, indexCount - 1)));
    if (fieldImage)
        debugEntries.push_back(options.AddReadout(category, settingName + " colour", [this] {
            return _colorString.empty() ? std::string("(none)") : "#" + _colorString;
        }));
    // Ids of -1 are discarded here, so removal is never asked for one.
    std::erase(debugEntries, -1);
}

void AdminButtonScript::RemoveFromDebugOptions() {
    if (debugEntries.empty()) return;
    // When FindService answers null there is nothing to remove from, and the ids are just dropped.
    if (auto* options = platform::Engine::Get().FindService<platform::services::DebugOptions>())
        for (platform::services::DebugEntryId id : debugEntries)
            options->Remove(id);
    debugEntries.clear();
}
