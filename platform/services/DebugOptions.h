#pragma once
// The debug options registry: game code adds entries by category (buttons, toggles, numbers
// with a range, text readouts) and the debug panel shows them. F1 (Key::DebugPanel from the
// window) opens and closes the panel; on a touch screen a third finger held down with two
// others does, which a mouse cannot do. Everything here works headless; DebugPanelImGui draws
// it in a window.
#include "platform/core/Engine.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

using DebugEntryId = int;

enum class DebugEntryKind { Button, Toggle, Int, Float, Readout };

struct DebugEntry {
    DebugEntryId id = 0;
    std::string category;
    std::string label;
    DebugEntryKind kind = DebugEntryKind::Button;
    std::function<void()> press;
    std::function<bool()> getToggle;
    std::function<void(bool)> setToggle;
    std::function<double()> getNumber;
    std::function<void(double)> setNumber;
    double min = 0, max = 0;
    std::function<std::string()> readout;
};

class DebugOptions final : public EngineService {
public:
    explicit DebugOptions(Engine& engine);
    ~DebugOptions() override;

    // The running engine's registry.
    static DebugOptions& Instance();

    // Each answers the entry's id, or -1 with an error for an empty name or a bad range. An
    // entry with the category and label of an existing one replaces it and keeps its id.
    DebugEntryId AddButton(std::string category, std::string label, std::function<void()> onPress);
    DebugEntryId AddToggle(std::string category, std::string label, std::function<bool()> get,
                           std::function<void(bool)> set);
    DebugEntryId AddInt(std::string category, std::string label, std::function<int()> get,
                        std::function<void(int)> set, int min, int max);
    DebugEntryId AddFloat(std::string category, std::string label, std::function<float()> get,
                          std::function<void(float)> set, float min, float max);
    DebugEntryId AddReadout(std::string category, std::string label, std::function<std::string()> text);
    void Remove(DebugEntryId id);
    int RemoveCategory(std::string_view category);

    // Categories in the order they first appeared; entries in the order they were added.
    std::vector<std::string_view> Categories() const;
    std::span<const DebugEntry> Entries() const { return m_Entries; }
    const DebugEntry* Find(std::string_view category, std::string_view label) const;

    // What the panel (or a test) does with an entry; false for an unknown id or another kind.
    bool Press(DebugEntryId id);
    bool SetToggle(DebugEntryId id, bool value);
    // Clamped to the entry's range; rounded for an int.
    bool SetNumber(DebugEntryId id, double value);
    bool Toggle(DebugEntryId id) const;
    double Number(DebugEntryId id) const;
    std::string Readout(DebugEntryId id) const;

    bool IsOpen() const { return m_Open; }
    void SetOpen(bool open);
    void ToggleOpen() { SetOpen(!m_Open); }

    // How the panel scales: with the window's height (matched fully on height), or at constant
    // pixel size.
    enum class PanelScale { ScaleWithScreenSize, ConstantPixelSize };
    PanelScale GetPanelScale() const { return m_PanelScale; }
    void SetPanelScale(PanelScale scale) { m_PanelScale = scale; }

    // Touch fingers as the window reports them: the third finger down toggles the panel.
    void FingerDown(int64_t fingerId);
    void FingerUp(int64_t fingerId);

private:
    DebugEntryId Add(DebugEntry entry, const char* what);
    DebugEntry* Get(DebugEntryId id, DebugEntryKind kind, const char* what);
    const DebugEntry* Get(DebugEntryId id) const;

    Engine& m_Engine;
    Engine::SystemId m_System = 0;
    std::vector<DebugEntry> m_Entries;
    DebugEntryId m_NextId = 1;
    bool m_Open = false;
    PanelScale m_PanelScale = PanelScale::ScaleWithScreenSize;
    std::vector<int64_t> m_Fingers;
};

} // namespace platform::services
