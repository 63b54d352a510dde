#pragma once
// What the builder and sections need of course objects written elsewhere in the level run
// (pick-up spawners, growth gates); each implements the interface on its component.
#include <optional>

namespace platform {
class Object;
}

// A pick-up spawner of a spawn zone: switched off by use, switched on again by each build.
class ISpawner {
public:
    virtual ~ISpawner() = default;
    virtual platform::Object& SpawnerObject() = 0;
};

// A growth gate: its multiply value when it multiplies the crowd, else none.
class IMultiplyGate {
public:
    virtual ~IMultiplyGate() = default;
    virtual std::optional<float> MultiplyValue() const = 0;
};
