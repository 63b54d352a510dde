#pragma once
// A course object re-armed on every level build (by its section or by the level end).
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Init() = 0;
};
