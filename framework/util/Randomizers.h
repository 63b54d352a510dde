#pragma once
// Random picks from lists: plain, weighted, and without repetition. Only ArrayRandomizer draws
// from the seeded generator (level builds depend on it); the others are cosmetic.
#include "framework/util/QvRandom.h"
#include "platform/core/Random.h"

#include <span>
#include <utility>
#include <vector>

// Fisher-Yates in place, from the engine's general generator.
class ListExtensions {
public:
    template <class T> static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

namespace Qor::Ordwyn::Utils {
class ListExtensions {
public:
    // A uniform element, or T{} for an empty list.
    template <class T> static T GetRandomElement(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list.size())))];
    }
};
} // namespace Qor::Ordwyn::Utils

class IWeighted {
public:
    virtual ~IWeighted() = default;
    virtual float Weight() const = 0;
};

class WeightedRandomizer {
public:
    // Probability proportional to weight; the list must not be empty.
    template <class T> static T* GetWeightedRandom(std::span<T* const> items) {
        return Pick(items, platform::Random::Range(0.0f, Total(items)));
    }
    // The pick for a given draw r in [0, total]: ties go to the earlier item.
    template <class T> static T* Pick(std::span<T* const> items, float r) {
        if (items.empty()) return nullptr;
        for (T* item : items) {
            r -= item->Weight();
            if (r <= 0) return item;
        }
        return items.back();
    }
    template <class T> static float Total(std::span<T* const> items) {
        float total = 0;
        for (T* item : items)
            total += item->Weight();
        return total;
    }
};

// Draws every element once per cycle in a seeded random order (an incremental Fisher-Yates).
template <class T> class ArrayRandomizer {
public:
    explicit ArrayRandomizer(std::vector<T> array) : _array(std::move(array)) {}

    const T& GetRandomElement() {
        if (_sequentialIndex >= static_cast<int>(_array.size())) NewDraft();
        int j = QvRandom::Range(_sequentialIndex, static_cast<int>(_array.size()));
        std::swap(_array[static_cast<size_t>(_sequentialIndex)], _array[static_cast<size_t>(j)]);
        return _array[static_cast<size_t>(_sequentialIndex++)];
    }
    void NewDraft() { _sequentialIndex = 0; }
    const T& GetElement(int index) const { return _array[static_cast<size_t>(index)]; }
    size_t Size() const { return _array.size(); }

private:
    std::vector<T> _array;
    int _sequentialIndex = 0;
};
