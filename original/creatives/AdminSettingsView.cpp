/*
 * Drives a panel of rows that can each override a game setting. Awake wires the clicks and, where
 * the panel is available, binds the readers; Start then settles access and prepares the rows.
 * Taps, arrows and typed colours change a row's state, and most paths end in UpdateButtons, which
 * rewrites the rows, passes theme colours to ThemeManager and redraws the theme. A row that is off
 * follows the live game value, while one that is on keeps its own. Game code reads the rows
 * through the static functions, which give nothing unless the panel exists, is available and the
 * row is on.
 */
#include "original/creatives/AdminSettingsView.h"

#include "level/build/ThemeManager.h"
#include "level/run/QvGameManager.h"
#include "original/creatives/CreativesReaders.h"
#include "original/creatives/HideUIScript.h"
#include "original/views/SoundSettingsKeys.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/quality/OptimizeFPS.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace Original {

namespace {

constexpr std::string_view kCreativesMarker = ".creatives";

// A row without an index: it has just two states, and UpdateButtons writes the caption that fits.
struct OnOff {
    AdminSettingsView::Entry entry;
    std::string_view on, off;
};
constexpr std::array<OnOff, 5> kOnOff{
    {{&AdminSettingsView::cameraAngleButton, "LOW CAMERA", "DEFAULT CAMERA"},
     {&AdminSettingsView::UIButton, "UI HIDDEN", "UI VISIBLE"},
     {&AdminSettingsView::fingerButton, "FINGER ON", "NO FINGER"},
     {&AdminSettingsView::fpsButton, "FPS ON", "FPS OFF"},
     {&AdminSettingsView::selfPlayingButton, "Selfplaying ON", "Selfplaying OFF"}}};

using Numeric = AdminSettingsView::Numeric;
// A Numeric left out of this list would get no clicks, no arrows, no Init and no refresh, since
// those loops run over it directly or through AllEntries.
constexpr std::array<Numeric, 12> kNumeric{Numeric::level,     Numeric::attack,     Numeric::defense,
                                           Numeric::addedGuys, Numeric::guySize,    Numeric::badGuySize,
                                           Numeric::guyArmy,   Numeric::badGuyArmy, Numeric::theme,
                                           Numeric::boss,      Numeric::power,      Numeric::quality};

constexpr std::array<AdminSettingsView::Entry, 8> kColors{
    &AdminSettingsView::guyColorButton,        &AdminSettingsView::badGuyColorButton,
    &AdminSettingsView::grassTopColorButton,   &AdminSettingsView::grassEdgeColorButton,
    &AdminSettingsView::bushColorButton,       &AdminSettingsView::floorColorButton,
    &AdminSettingsView::backGroundColorButton, &AdminSettingsView::wallColorButton};

// Paired with kColors by position, so both lists must keep the same order: element 2 is the grass
// top in each.
constexpr std::array<std::string_view, 8> kColorCaptions{
    "GUY COLOR", "BAD GUY COLOR", "GRASS TOP", "GRASS EDGE", "BUSH", "FLOOR", "BACKGROUND", "WALL"};

// Every entry of the panel, numeric ones first.
std::vector<AdminSettingsView::Entry> AllEntries() {
    std::vector<AdminSettingsView::Entry> all;
    for (Numeric n : kNumeric)
        all.push_back(AdminSettingsView::EntryOf(n));
    for (const OnOff& o : kOnOff)
        all.push_back(o.entry);
    all.insert(all.end(), kColors.begin(), kColors.end());
    return all;
}

// Gives a fixed width after the point, so 2 reads "2.00" and 0.75 reads "0.75".
std::string TwoDecimals(float v) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", static_cast<double>(v));
    return text.data();
}

// Left squared, as the caller only compares it with a tiny limit; alpha counts like the other
// channels.
float SquaredDistance(platform::Color a, platform::Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

} // namespace

bool AdminSettingsView::Available() {
    return Game::DeveloperMode::Enabled();
}

// The common gate of the static readers: with no panel in the scene, or where the panel is not
// available, a row counts as off whatever state it holds.
bool AdminSettingsView::ChangedNow(Entry entry) {
    const AdminSettingsView* panel = view();
    if (!panel || !Available()) return false;
    const AdminButtonScript* e = (panel->*entry).Get();
    return e && e->changed();
}

bool AdminSettingsView::SelfPlayingOn() {
    return ChangedNow(&AdminSettingsView::selfPlayingButton);
}

std::optional<int> AdminSettingsView::IndexWhileChanged(Entry entry) {
    if (!ChangedNow(entry)) return std::nullopt;
    // No null checks here: ChangedNow has just found both the panel and the row. The same holds
    // for the two readers below.
    return (view()->*entry).Get()->index();
}

std::optional<float> AdminSettingsView::ValueWhileChanged(Entry entry) {
    if (!ChangedNow(entry)) return std::nullopt;
    return (view()->*entry).Get()->value;
}

std::optional<platform::Color> AdminSettingsView::ColorWhileChanged(Entry entry) {
    if (!ChangedNow(entry)) return std::nullopt;
    return (view()->*entry).Get()->color;
}

AdminSettingsView::Entry AdminSettingsView::EntryOf(Numeric entry) {
    switch (entry) {
    case Numeric::level:
        return &AdminSettingsView::levelButton;
    case Numeric::attack:
        return &AdminSettingsView::attackButton;
    case Numeric::defense:
        return &AdminSettingsView::defenseButton;
    case Numeric::addedGuys:
        return &AdminSettingsView::addedGuysButton;
    case Numeric::guySize:
        return &AdminSettingsView::guySizeButton;
    case Numeric::badGuySize:
        return &AdminSettingsView::badGuySizeButton;
    case Numeric::guyArmy:
        return &AdminSettingsView::guyArmyButton;
    case Numeric::badGuyArmy:
        return &AdminSettingsView::badGuyArmyButton;
    case Numeric::theme:
        return &AdminSettingsView::themeButton;
    case Numeric::boss:
        return &AdminSettingsView::bossButton;
    case Numeric::power:
        return &AdminSettingsView::powerButton;
    case Numeric::quality:
        return &AdminSettingsView::qualityButton;
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return &AdminSettingsView::levelButton;
}

void AdminSettingsView::Awake() {
    // Registers this panel for the static readers; a later panel's Awake takes the place over.
    s_view = this;
    ViewScript::Awake();
    // Gives the rows their way back to this panel, which they reach as an IAdminPanel.
    for (Entry e : AllEntries())
        if (AdminButtonScript* entry = (this->*e).Get()) entry->SetPanel(this);
    ConnectButtons();
    // Rows and clicks are wired regardless, but from here on the game would start to read the
    // panel, so that part is skipped where it is not available.
    if (!Available()) return;
    BindCreativesReaders();
    m_ReadersBound = true;
    // Testers open it from the settings; developers also from the debug options.
    m_OpenEntry = platform::services::DebugOptions::Instance().AddButton(
        std::string(AdminButtonScript::kDebugCategory), "Open the creatives panel",
        [self = platform::Handle<AdminSettingsView>(this)] {
            if (AdminSettingsView* panel = self.Get()) panel->Show();
        });
}

void AdminSettingsView::OnDestroy() {
    // Undoes only a binding made by this panel; Awake may have returned before reaching it.
    if (m_ReadersBound) UnbindCreativesReaders();
    m_ReadersBound = false;
    // The lookup may find no service, and -1 means Awake added no button; in either case there is
    // nothing to remove.
    if (auto* options = GetEngine().FindService<platform::services::DebugOptions>();
        options && m_OpenEntry != -1)
        options->Remove(m_OpenEntry);
    m_OpenEntry = -1;
    // If another panel has registered since, its handle must survive this one's end.
    if (s_view.Get() == this) s_view.Reset();
}

bool AdminSettingsView::CreativesAccess() {
    // Decided here rather than read from the settings view, whose start may come later.
    if (!Available()) return false;
    // Start stores a granted access in this flag, so it stands for later panels without checking
    // the other conditions again.
    if (QvGameGlobals::creativesManagerOn) return true;
    const std::string& id = platform::Engine::Get().App().identifier;
    // Either sign is enough: the stored tester setting at 1, or an application identifier that
    // contains the marker anywhere, not just at its end.
    return platform::storage::PlayerPrefs::GetInt(SoundSettingsKeys::testerAccess, 0) == 1 ||
           id.find(kCreativesMarker) != std::string::npos;
}

void AdminSettingsView::Start() {
    // Without access the rows are switched off, so someone who does not qualify plays without
    // overrides.
    if (CreativesAccess())
        QvGameGlobals::creativesManagerOn = true;
    else
        ResetAllButtonTapped();
    InitButtons();
}

void AdminSettingsView::InitButtons() {
    // The rows are all prepared before the refresh, because UpdateButtons reads the state, index
    // and colour of the whole set.
    for (Entry e : AllEntries())
        if (AdminButtonScript* entry = (this->*e).Get()) entry->Init();
    UpdateButtons();
}

void AdminSettingsView::Show() {
    if (!Available()) {
        platform::log::Info("AdminSettingsView: the creatives panel is only offered with the debug options");
        return;
    }
    ViewScript::Show();
    // Live values such as the level or upgrades may have moved on while the panel was hidden, so
    // the rows that are off are filled again.
    UpdateButtons();
}

void AdminSettingsView::ConnectButtons() {
    // The click handlers hold a handle instead of this, so a click that comes after the panel is
    // gone does nothing.
    const platform::Handle<AdminSettingsView> self(this);
    ConnectClick(closeButton, [self] {
        if (AdminSettingsView* panel = self.Get()) panel->Hide();
    });
    ConnectClick(resetAllButton, [self] {
        if (AdminSettingsView* panel = self.Get()) panel->ResetAllButtonTapped();
    });
    // Each row: tapping it switches its override; numeric rows have "Previous" and "Next" arrows.
    const auto row = [&](Entry entry) {
        AdminButtonScript* e = (this->*entry).Get();
        if (!e) return;
        ConnectClick(platform::Handle<platform::Object>(&e->GetObject()), [self, entry] {
            // The row is looked up again at the click, through its member pointer, so one that has
            // gone since is passed over.
            AdminSettingsView* panel = self.Get();
            if (AdminButtonScript* tapped = panel ? (panel->*entry).Get() : nullptr) tapped->ButtonTapped();
        });
    };
    for (Entry e : AllEntries())
        row(e);
    for (Numeric n : kNumeric) {
        AdminButtonScript* e = (this->*EntryOf(n)).Get();
        if (!e) continue;
        for (auto [name, direction] : {std::pair{"Previous", -1}, std::pair{"Next", +1}}) {
            platform::Object* arrow = nullptr;
            // Takes the first direct child with the name; deeper ones are not searched. A row
            // without that arrow simply gets no handler for it.
            for (size_t i = 0; i < e->GetObject().ChildCount() && !arrow; ++i)
                if (e->GetObject().Child(i)->Name() == name) arrow = e->GetObject().Child(i);
            if (!arrow) continue;
            ConnectClick(platform::Handle<platform::Object>(arrow), [self, n, direction] {
                if (AdminSettingsView* panel = self.Get())
                    direction > 0 ? panel->Next(n) : panel->Previous(n);
            });
        }
    }
}

int AdminSettingsView::Index(Numeric entry) const {
    const AdminButtonScript* e = (this->*EntryOf(entry)).Get();
    return e ? e->index() : 0;
}

int AdminSettingsView::CountOf(Numeric entry) const {
    switch (entry) {
    case Numeric::guySize:
    case Numeric::badGuySize:
        return static_cast<int>(guySizeList.size());
    case Numeric::guyArmy:
    case Numeric::badGuyArmy:
        return static_cast<int>(armySizeList.size());
    case Numeric::boss:
        return kThemeCount;
    case Numeric::power:
        return static_cast<int>(Powers::kPowerTypeNames.size());
    case Numeric::theme: {
        // Step divides by this count, so a missing manager or an empty theme list falls back to
        // the fixed count and does not give 0.
        const ThemeManager* themes = ThemeManager::Instance();
        const int n = themes ? static_cast<int>(themes->Themes().size()) : 0;
        return n > 0 ? n : kThemeCount;
    }
    default:
        return 0;
    }
}

void AdminSettingsView::Step(Numeric entry, int direction) {
    AdminButtonScript* e = (this->*EntryOf(entry)).Get();
    if (!e) return;
    // Must come before SetIndex, whose label depends on it: stepping a default army row from index
    // 4 to 5 then reads "GUY ARMY: 40" and not "DEFAULT GUY ARMY".
    e->SetChanged(true);
    // UpdateButtons stores the live value as the index of a row that is off, so the first step
    // goes on from the number on display.
    const int i = e->index();
    int next = i + direction;
    switch (entry) {
    case Numeric::level:
        // Levels have a lower bound only; the index can rise past the levels that exist as far as
        // this panel is concerned.
        next = std::max(0, next);
        break;
    case Numeric::attack:
        // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined
        // when its bounds are reversed.
        next = std::clamp(next, 0, std::max(0, QvGameGlobals::upgradeMaxAttack));
        break;
    case Numeric::defense:
        next = std::clamp(next, 0, std::max(0, QvGameGlobals::upgradeMaxDefense));
        break;
    case Numeric::addedGuys:
        next = std::clamp(next, 0, std::max(0, QvGameGlobals::upgradeMaxAddedGuys));
        break;
    case Numeric::quality:
        next = std::clamp(next, 0, kMaxQuality);
        break;
    default: {
        const int n = CountOf(entry);
        // Wraps both ways, as % keeps the sign in C++: with 10 sizes, a step back from 0 gives -1,
        // then 9, and a step on from 9 gives 0.
        next = ((i + direction) % n + n) % n;
    }
    }
    SetIndex(entry, next);
    if (entry == Numeric::theme) {
        // Switched before the refresh below, which takes the colours of the rows that are off from
        // the manager's current theme.
        if (ThemeManager* themes = ThemeManager::Instance()) themes->SetTheme(next);
    }
    // These two bear on other rows and on the theme shown, so the whole panel is refreshed; for
    // the others SetIndex has already written the one label that changed.
    if (entry == Numeric::level || entry == Numeric::theme) UpdateButtons();
}

std::string AdminSettingsView::Label(Numeric entry, int index) const {
    const AdminButtonScript* e = (this->*EntryOf(entry)).Get();
    const bool changed = e && e->changed();
    // Both lists have ten elements, so 9 is the last; an index beyond either end shows the nearest
    // element.
    const auto size = [&] { return guySizeList[static_cast<size_t>(std::clamp(index, 0, 9))]; };
    const auto army = [&] { return armySizeList[static_cast<size_t>(std::clamp(index, 0, 9))]; };
    switch (entry) {
    case Numeric::level:
        // The index counts from 0, so index 0 reads "LEVEL: 1".
        return "LEVEL: " + std::to_string(index + 1);
    case Numeric::attack:
        return "ATTACK: " + std::to_string(index);
    case Numeric::defense:
        return "DEFENSE: " + std::to_string(index);
    case Numeric::addedGuys:
        return "AddedGuys: " + std::to_string(index);
    case Numeric::guySize:
        return "GUY SCALE: " + TwoDecimals(size());
    case Numeric::badGuySize:
        return "BAD GUY SCALE: " + TwoDecimals(size());
    case Numeric::guyArmy:
        // While the row is off its index is only a placeholder and no army size is in force, so
        // the label says default and gives no number.
        return changed ? "GUY ARMY: " + std::to_string(army()) : "DEFAULT GUY ARMY";
    case Numeric::badGuyArmy:
        return changed ? "Bad Guy Army: " + std::to_string(army()) : "DEFAULT BAD GUY ARMY";
    case Numeric::boss:
        // The double remainder also folds negative indices into 0 to 7: -1 gives 7, and 8 gives 0.
        return changed ? "BOSS: " + std::string(ToString(static_cast<ThemeType>(((index % 8) + 8) % 8)))
                       : "DEFAULT BATTLE";
    case Numeric::power:
        return changed ? "Power: " + std::string(Powers::kPowerTypeNames[static_cast<size_t>(std::clamp(
                                         index, 0, static_cast<int>(Powers::kPowerTypeNames.size()) - 1))])
                       : "No Power";
    case Numeric::quality:
        return "QUALITY: " + std::string(OptimizeFPS::QualityName(
                                 static_cast<OptimizeFPS::Quality>(std::clamp(index, 0, kMaxQuality))));
    case Numeric::theme: {
        const ThemeManager* themes = ThemeManager::Instance();
        const auto list = themes ? themes->Themes() : std::span<const Theme* const>{};
        // The manager's own theme names come first; an empty list or a null slot falls through to
        // the name of the enum value.
        if (!list.empty()) {
            const Theme* theme = list[static_cast<size_t>(
                ((index % static_cast<int>(list.size())) + static_cast<int>(list.size())) %
                static_cast<int>(list.size()))];
            if (theme) return "THEME: " + theme->name;
        }
        return "THEME: " + std::string(ToString(static_cast<ThemeType>(((index % 8) + 8) % 8)));
    }
    }
    return {};
}

// Each change of a numeric row ends here, from an arrow or a refresh, so index, value and label
// stay in step. A row missing from the scene is skipped, and then bossType and powerType keep
// their old values too.
void AdminSettingsView::SetIndex(Numeric entry, int index) {
    AdminButtonScript* e = (this->*EntryOf(entry)).Get();
    if (!e) return;
    e->SetIndex(index);
    // The readers take an entry's value, not its index: it follows the index at every set.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, 9));
    if (entry == Numeric::guySize || entry == Numeric::badGuySize) e->value = guySizeList[at];
    // The count is kept as a float because rows share one value field: index 5 stores 40.0.
    if (entry == Numeric::guyArmy || entry == Numeric::badGuyArmy)
        e->value = static_cast<float>(armySizeList[at]);
    // Written even while the row is off; bossType then holds the current theme and powerType the
    // power numbered 0.
    if (entry == Numeric::boss) bossType = static_cast<ThemeType>(((index % 8) + 8) % 8);
    if (entry == Numeric::power)
        powerType = static_cast<Powers::PowerType>(
            std::clamp(index, 0, static_cast<int>(Powers::kPowerTypeNames.size()) - 1));
    WriteLabel(*e, Label(entry, index));
}

// Supplies what a row displays while it overrides nothing: the player's live progress, the fixed
// defaults for sizes and armies, or the state of the theme and quality managers. UpdateButtons
// stores the result as the row's index.
int AdminSettingsView::IndexShownWhenOff(Numeric entry) const {
    switch (entry) {
    case Numeric::level:
        return QvPlayerData::levelIndex();
    case Numeric::attack:
        return QvPlayerData::attack();
    case Numeric::defense:
        return QvPlayerData::defense();
    case Numeric::addedGuys:
        return QvPlayerData::addedGuys();
    case Numeric::guySize:
    case Numeric::badGuySize:
        return kDefaultSizeIndex;
    case Numeric::guyArmy:
    case Numeric::badGuyArmy:
        return kDefaultArmyIndex;
    case Numeric::boss:
        return static_cast<int>(ThemeManager::theme);
    case Numeric::theme: {
        const ThemeManager* themes = ThemeManager::Instance();
        return themes ? themes->themeID : 0;
    }
    case Numeric::power:
        return 0;
    case Numeric::quality: {
        const OptimizeFPS* governor = OptimizeFPS::instance.Get();
        // Without a governor the row shows Medium.
        return static_cast<int>(governor ? governor->quality : OptimizeFPS::Quality::Medium);
    }
    }
    return 0;
}

void AdminSettingsView::WriteLabel(AdminButtonScript& entry, const std::string& text) const {
    if (platform::ui::Text* label = entry.label.Get()) label->SetText(text);
}

// Brings the whole panel in line with the rows' switches and is safe to repeat, since it derives
// labels and overrides afresh each time. It also reaches beyond the panel: it may set the no-ads
// flag, updates the hidden UI and redraws the theme.
void AdminSettingsView::UpdateButtons() {
    for (Numeric n : kNumeric) {
        // These two are written in a second pass below, so each numeric row is set once per
        // refresh.
        if (n == Numeric::theme || n == Numeric::power) continue;
        const AdminButtonScript* e = (this->*EntryOf(n)).Get();
        if (e) SetIndex(n, e->changed() ? e->index() : IndexShownWhenOff(n));
    }
    // Unit colours fall back to the panel's own two defaults; the other colour rows take theirs
    // from the theme in ApplyThemeColors.
    for (auto [entry, fallback] : {std::pair{&AdminSettingsView::guyColorButton, guyColor},
                                   std::pair{&AdminSettingsView::badGuyColorButton, badGuyColor}})
        if (AdminButtonScript* e = (this->*entry).Get()) e->SetColor(e->changed() ? e->color : fallback);
    for (Numeric n : {Numeric::theme, Numeric::power})
        if (const AdminButtonScript* e = (this->*EntryOf(n)).Get())
            SetIndex(n, e->changed() ? e->index() : IndexShownWhenOff(n));
    ApplyThemeColors();
    for (const OnOff& o : kOnOff)
        if (AdminButtonScript* e = (this->*o.entry).Get())
            WriteLabel(*e, std::string(e->changed() ? o.on : o.off));
    for (size_t i = 0; i < kColors.size(); ++i)
        if (AdminButtonScript* e = (this->*kColors[i]).Get()) WriteLabel(*e, std::string(kColorCaptions[i]));
    // A self-playing build films without ads; kept once set, like a purchase.
    if (SelfPlayingOn()) QvPlayerData::set_no_ads(true);
    HideUIScript::UpdateAll();
    // Has to follow ApplyThemeColors, which writes the overrides that this redraw is meant to
    // show.
    ReapplyTheme();
}

void AdminSettingsView::ApplyThemeColors() {
    const ThemeManager* themes = ThemeManager::Instance();
    // Prefers the data of the theme now loaded; with no manager or no data, the current palette
    // stands in.
    const ThemePalette palette =
        themes && themes->themeData ? themes->themeData->colors : ThemeManager::CurrentPalette();
    // Ties a colour row to its field in the palette and its field in the overrides, so one loop
    // serves them all.
    struct ThemeEntry {
        Entry entry;
        platform::Color ThemePalette::*color;
        std::optional<platform::Color> ThemeManager::ColorOverrides::*override;
    };
    using O = ThemeManager::ColorOverrides;
    for (const ThemeEntry& t :
         {ThemeEntry{&AdminSettingsView::grassTopColorButton, &ThemePalette::grassTop, &O::grassTop},
          ThemeEntry{&AdminSettingsView::grassEdgeColorButton, &ThemePalette::grassEdge, &O::grassEdge},
          ThemeEntry{&AdminSettingsView::bushColorButton, &ThemePalette::bush, &O::bush},
          ThemeEntry{&AdminSettingsView::floorColorButton, &ThemePalette::floor, &O::floor},
          ThemeEntry{&AdminSettingsView::backGroundColorButton, &ThemePalette::floorBackground,
                     &O::floorBackground},
          ThemeEntry{&AdminSettingsView::wallColorButton, &ThemePalette::wall, &O::wall}}) {
        AdminButtonScript* e = (this->*t.entry).Get();
        if (!e) continue;
        // A row that is off takes on the theme's colour, so after a theme change it shows the new
        // one.
        e->SetColor(e->changed() ? e->color : palette.*t.color);
        // An empty optional clears the override, which gives the colour back to the theme once its
        // row is off. Without bound readers the manager's overrides are left untouched.
        if (m_ReadersBound)
            ThemeManager::colorOverrides.*t.override =
                e->changed() ? std::optional<platform::Color>(e->color) : std::nullopt;
    }
    if (m_ReadersBound) ThemeManager::themeOverride = IndexWhileChanged(&AdminSettingsView::themeButton);
}

void AdminSettingsView::ReapplyTheme() const {
    // The level's own theme again, so that colour overrides show at once; survival redraws its
    // theme on some levels, so there the overrides wait for the next level.
    ThemeManager* themes = ThemeManager::Instance();
    if (!themes || QvGameManager::isSurvival) return;
    themes->SetTheme(QvPlayerData::level());
}

void AdminSettingsView::ButtonTapped(AdminButtonScript& entry) {
    // Switching off also drops the choice, because the refresh then stores the default: an army
    // row at index 7 goes back to 4, and switching it on again starts from there.
    entry.SetChanged(!entry.changed());
    UpdateButtons();
}

void AdminSettingsView::ResetButtonTapped(AdminButtonScript& entry) {
    entry.SetChanged(false);
    UpdateButtons();
}

void AdminSettingsView::ResetAllButtonTapped() {
    // Switches the rows off first and refreshes once; going through ResetButtonTapped would redraw
    // the panel and the theme for each row.
    for (Entry e : AllEntries())
        if (AdminButtonScript* entry = (this->*e).Get()) entry->SetChanged(false);
    UpdateButtons();
}

void AdminSettingsView::InputFieldChanged(AdminButtonScript& entry, std::string_view text) {
    // Kept so that text which leaves the colour as it was does not switch the row on.
    const platform::Color before = entry.color;
    entry.SetColor(text);
    // The limit only absorbs rounding: one step of an 8-bit channel is 1/255, about 0.0039, or
    // 0.000015 squared, far above it. A row already on stays on, even if the typed colour matches
    // the old one.
    if (!entry.changed() && SquaredDistance(entry.color, before) >= 1e-10f) entry.SetChanged(true);
    UpdateButtons();
}

void AdminSettingsView::ShowCohortButtonTapped() {
    Brindle::ShowCohortDebugMenu();
}

} // namespace Original
