/*
 * Keeps a list of debug entries that act through callbacks, together with the open state of the
 * panel. The Add methods wrap the callbacks into an entry and store it under an id; Press,
 * SetToggle and SetNumber look that id up, check its kind and call back, while the getters read
 * the current value on demand. The panel flips on a key polled each frame or when a third finger
 * goes down.
 */
#include "platform/services/DebugOptions.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::services {
namespace {
DebugEntry MakeEntry(std::string category, std::string label, DebugEntryKind kind) {
    DebugEntry e;
    e.category = std::move(category);
    e.label = std::move(label);
    e.kind = kind;
    return e;
}
} // namespace

DebugOptions::DebugOptions(Engine& engine) : m_Engine(engine) {
    // After PreUpdate, where the input service turns the window's F1 into Key::DebugPanel.
    m_System = engine.AddSystem(FramePhase::Update, [this] {
        // The input service is looked up on each update, so the key is simply ignored while there
        // is none.
        if (auto* input = m_Engine.FindService<input::Input>();
            input && input->GetKeyDown(input::Key::DebugPanel))
            ToggleOpen();
    });
}

DebugOptions::~DebugOptions() {
    // The update callback captured this, so it has to be gone before the object is.
    m_Engine.RemoveSystem(m_System);
}

DebugOptions& DebugOptions::Instance() {
    return Engine::Get().Service<DebugOptions>();
}

// Category and label together identify an entry. Adding the same pair again replaces its kind,
// callbacks and range but keeps its id and its place in the list, so ids held by callers go on
// working. A refused entry gives -1.
DebugEntryId DebugOptions::Add(DebugEntry entry, const char* what) {
    if (entry.category.empty() || entry.label.empty()) {
        log::Errorf("DebugOptions.{}: empty category or label ('{}' / '{}')", what, entry.category,
                    entry.label);
        return -1;
    }
    auto same = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const DebugEntry& e) {
        return e.category == entry.category && e.label == entry.label;
    });
    if (same != m_Entries.end()) {
        // Copied before the move below, which overwrites the stored entry, id included.
        entry.id = same->id;
        *same = std::move(entry);
        return same->id;
    }
    // The counter goes up with each new entry, so an id left over from a removed entry does not
    // come to mean another one.
    entry.id = m_NextId++;
    m_Entries.push_back(std::move(entry));
    return m_Entries.back().id;
}

DebugEntryId DebugOptions::AddButton(std::string category, std::string label, std::function<void()> onPress) {
    DebugEntry e = MakeEntry(std::move(category), std::move(label), DebugEntryKind::Button);
    e.press = std::move(onPress);
    return Add(std::move(e), "AddButton");
}

DebugEntryId DebugOptions::AddToggle(std::string category, std::string label, std::function<bool()> get,
                                     std::function<void(bool)> set) {
    DebugEntry e = MakeEntry(std::move(category), std::move(label), DebugEntryKind::Toggle);
    e.getToggle = std::move(get);
    e.setToggle = std::move(set);
    return Add(std::move(e), "AddToggle");
}

DebugEntryId DebugOptions::AddInt(std::string category, std::string label, std::function<int()> get,
                                  std::function<void(int)> set, int min, int max) {
    // SetNumber clamps to this range, and std::clamp requires a minimum that is not above the
    // maximum.
    if (min > max) {
        log::Errorf("DebugOptions.AddInt '{}/{}': the range {}..{} is empty", category, label, min, max);
        return -1;
    }
    DebugEntry e = MakeEntry(std::move(category), std::move(label), DebugEntryKind::Int);
    // Int and Float entries share callbacks on double, so one SetNumber and one Number serve both.
    // A missing getter reads as 0, and a missing setter does nothing.
    e.getNumber = [g = std::move(get)] { return g ? static_cast<double>(g()) : 0.0; };
    e.setNumber = [s = std::move(set)](double v) {
        // Rounds to the nearest whole number, where a plain cast would turn 2.9 into 2.
        if (s) s(static_cast<int>(std::lround(v)));
    };
    e.min = min;
    e.max = max;
    return Add(std::move(e), "AddInt");
}

DebugEntryId DebugOptions::AddFloat(std::string category, std::string label, std::function<float()> get,
                                    std::function<void(float)> set, float min, float max) {
    // Written as a negation so that a NaN bound, for which each comparison is false, is refused as
    // well.
    if (!(min <= max)) {
        log::Errorf("DebugOptions.AddFloat '{}/{}': the range {}..{} is empty", category, label, min, max);
        return -1;
    }
    DebugEntry e = MakeEntry(std::move(category), std::move(label), DebugEntryKind::Float);
    e.getNumber = [g = std::move(get)] { return g ? static_cast<double>(g()) : 0.0; };
    e.setNumber = [s = std::move(set)](double v) {
        if (s) s(static_cast<float>(v));
    };
    e.min = min;
    e.max = max;
    return Add(std::move(e), "AddFloat");
}

DebugEntryId DebugOptions::AddReadout(std::string category, std::string label,
                                      std::function<std::string()> text) {
    DebugEntry e = MakeEntry(std::move(category), std::move(label), DebugEntryKind::Readout);
    e.readout = std::move(text);
    return Add(std::move(e), "AddReadout");
}

// An id that matches nothing, such as the -1 of a refused Add, is ignored without a message.
void DebugOptions::Remove(DebugEntryId id) {
    std::erase_if(m_Entries, [id](const DebugEntry& e) { return e.id == id; });
}

int DebugOptions::RemoveCategory(std::string_view category) {
    return static_cast<int>(
        std::erase_if(m_Entries, [&](const DebugEntry& e) { return e.category == category; }));
}

// Categories come in order of first appearance: entries in A, B, A give A, B. The views point at
// the entries' own text, so use them before entries are added, replaced or removed.
std::vector<std::string_view> DebugOptions::Categories() const {
    std::vector<std::string_view> out;
    for (const DebugEntry& e : m_Entries)
        if (std::find(out.begin(), out.end(), e.category) == out.end()) out.emplace_back(e.category);
    return out;
}

// The pointer leads into the entry list; look the entry up again after a change to the list
// instead of keeping it.
const DebugEntry* DebugOptions::Find(std::string_view category, std::string_view label) const {
    for (const DebugEntry& e : m_Entries)
        if (e.category == category && e.label == label) return &e;
    return nullptr;
}

const DebugEntry* DebugOptions::Get(DebugEntryId id) const {
    for (const DebugEntry& e : m_Entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Asking for Int or Float accepts either kind, which is how SetNumber reaches both with one call.
// An entry of the wrong kind is logged like a missing one.
DebugEntry* DebugOptions::Get(DebugEntryId id, DebugEntryKind kind, const char* what) {
    auto* e = const_cast<DebugEntry*>(static_cast<const DebugOptions*>(this)->Get(id));
    bool number = kind == DebugEntryKind::Int || kind == DebugEntryKind::Float;
    if (e &&
        (e->kind == kind || (number && (e->kind == DebugEntryKind::Int || e->kind == DebugEntryKind::Float))))
        return e;
    log::Errorf("DebugOptions.{}: no such entry {}", what, id);
    return nullptr;
}

bool DebugOptions::Press(DebugEntryId id) {
    DebugEntry* e = Get(id, DebugEntryKind::Button, "Press");
    if (!e) return false;
    log::Infof("Debug: {} / {}", e->category, e->label);
    auto press = e->press; // the callback may remove its own entry
    if (press) press();
    return true;
}

bool DebugOptions::SetToggle(DebugEntryId id, bool value) {
    DebugEntry* e = Get(id, DebugEntryKind::Toggle, "SetToggle");
    if (!e) return false;
    log::Infof("Debug: {} / {} = {}", e->category, e->label, value);
    // Copied for the same reason as in Press: the callback may change the list, after which e must
    // not be used.
    auto set = e->setToggle;
    if (set) set(value);
    return true;
}

bool DebugOptions::SetNumber(DebugEntryId id, double value) {
    DebugEntry* e = Get(id, DebugEntryKind::Float, "SetNumber");
    if (!e) return false;
    // NaN would pass through std::clamp unchanged, so it is replaced first. Both infinities also
    // become the minimum, not the nearer bound.
    if (!std::isfinite(value)) value = e->min;
    value = std::clamp(value, e->min, e->max);
    // An Int entry's bounds are whole numbers, so rounding after the clamp cannot leave the range:
    // in 0..10, 7.6 becomes 8 and 12.3 becomes 10. The log then shows the value the setter gets.
    if (e->kind == DebugEntryKind::Int) value = std::round(value);
    log::Infof("Debug: {} / {} = {}", e->category, e->label, value);
    auto set = e->setNumber;
    if (set) set(value);
    return true;
}

// Unlike the setters, the readers log nothing: an unknown id, another kind or a missing getter
// gives false here, 0 from Number and empty text from Readout.
bool DebugOptions::Toggle(DebugEntryId id) const {
    const DebugEntry* e = Get(id);
    return e && e->kind == DebugEntryKind::Toggle && e->getToggle && e->getToggle();
}

double DebugOptions::Number(DebugEntryId id) const {
    const DebugEntry* e = Get(id);
    return e && e->getNumber ? e->getNumber() : 0.0;
}

std::string DebugOptions::Readout(DebugEntryId id) const {
    const DebugEntry* e = Get(id);
    return e && e->readout ? e->readout() : std::string();
}

// Setting the state it already has returns early, so the log shows real changes.
void DebugOptions::SetOpen(bool open) {
    if (open == m_Open) return;
    m_Open = open;
    log::Infof("Debug panel {}", open ? "opened" : "closed");
}

// A repeated down for a finger already held is dropped, so it cannot count twice towards the
// three.
void DebugOptions::FingerDown(int64_t fingerId) {
    if (std::find(m_Fingers.begin(), m_Fingers.end(), fingerId) != m_Fingers.end()) return;
    m_Fingers.push_back(fingerId);
    // Flips at the moment the count reaches three. A fourth finger changes nothing, and going from
    // four back to three does not flip either, but lifting one of three and touching again does.
    if (m_Fingers.size() == 3) ToggleOpen();
}

// Needs a call for each finger that went down, as one never lifted would go on counting. An id
// that is not held is ignored.
void DebugOptions::FingerUp(int64_t fingerId) {
    std::erase(m_Fingers, fingerId);
}

} // namespace platform::services
