#pragma once
// Where the level's own units died, as the run loop clears it at every tap to start: the
// original game's revive records bind themselves while they exist.
namespace Level {

class IReviveRecords {
public:
    virtual ~IReviveRecords() = default;
    virtual void Clear() = 0;

    static IReviveRecords* Instance() { return s_instance; }
    // Not owned; null when the records go.
    static void Bind(IReviveRecords* records) { s_instance = records; }

private:
    static inline IReviveRecords* s_instance = nullptr;
};

} // namespace Level
