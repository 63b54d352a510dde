/*
 * Returns an object's existing component of type T, adding one only when none is found.
 */
#pragma once
#include "platform/core/Object.h"

class SceneObjectExtensions {
public:
    template <class T> static T* GetOrAddComponent(platform::Object& object) {
        if (T* existing = object.GetComponent<T>()) return existing;
        return object.AddComponent<T>();
    }
};
