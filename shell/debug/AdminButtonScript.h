#pragma once
// One entry of the creatives panel: an override of one game setting (an active flag, an index
// into a list the panel keeps, and for some entries a colour typed as hexadecimal text). Each
// part is kept in the preferences store under the setting name followed by "Changed", "Index"
// or "Color", so overrides survive restarts. Init also lists the entry in the debug options
// under "Creatives".
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/services/DebugOptions.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

class AdminButtonScript;

// The panel that owns the entries; it toggles and clears overrides and refreshes the labels.
class IAdminPanel {
public:
    virtual ~IAdminPanel() = default;
    virtual void ButtonTapped(AdminButtonScript& entry) = 0;
    virtual void ResetButtonTapped(AdminButtonScript& entry) = 0;
};

class AdminButtonScript final : public platform::Component {
public:
    static constexpr std::string_view kChangedSuffix = "Changed";
    static constexpr std::string_view kIndexSuffix = "Index";
    static constexpr std::string_view kColorSuffix = "Color";
    static constexpr std::string_view kDebugCategory = "Creatives";

    platform::Handle<platform::Object> overrideIcon;  // shown while the override is on
    platform::Handle<platform::ui::Text> field;       // the colour text
    platform::Handle<platform::ui::Image> fieldImage; // the colour swatch; none for entries without colour
    std::string settingName;                          // the preference key stem
    platform::Handle<platform::ui::Text> label;
    platform::Handle<platform::ui::RectTransform> textRect;
    float maxX = 0; // the label's right inset while the override is off
    float minX = 0; // ... and while it is on
    platform::Color color;
    float value = 0; // set in the editor; the entry does not read it
    // How many values the panel offers for this entry: the index range of its debug option.
    int indexCount = 1;

    // Loads the stored state: the flag through SetChanged (stored back, icon and inset updated),
    // the index as it is, and, for an entry with a swatch, the colour text through SetColorString.
    void Init();

    bool changed() const { return _changed; }
    void SetChanged(bool on);
    int index() const { return _index; }
    void SetIndex(int newIndex);
    const std::string& colorString() const { return _colorString; }
    // Stores the text, shows it in `field`, then applies GetColor().
    void SetColorString(std::string_view text);

    // "#" + colorString as an HTML colour: on success kept in `color` and tinting the swatch;
    // (0, 0, 0, 0) when the text does not parse, `color` and the swatch left as they were.
    platform::Color GetColor();
    // Sets the text, then applies it when it parses. Text that does not parse is kept as typed,
    // logged, and changes no colour.
    void SetColor(std::string_view text);
    // Stores the colour, tints the swatch and sets colorString to its RRGGBB text (alpha dropped).
    void SetColor(platform::Color newColor);

    // Hands the entry to the panel (logged when it has none).
    void ButtonTapped();
    void ResetButtonTapped();
    void SetPanel(IAdminPanel* owner) { panel = owner; }

    void OnDestroy() override;

    std::string Key(std::string_view suffix) const { return settingName + std::string(suffix); }

private:
    void ListInDebugOptions();
    void RemoveFromDebugOptions();

    bool _changed = false;
    int _index = 0;
    std::string _colorString;
    IAdminPanel* panel = nullptr; // not owned: the panel owns its entries
    std::vector<platform::services::DebugEntryId> debugEntries;
};
