/*
 * Keeps one non-owning pointer, set only while it is empty; when its bridge is destroyed, another
 * living one is not promoted.
 */
#include "shell/boot/SingletonBridge.h"

namespace {
SingletonBridge*& First() {
    static SingletonBridge* first = nullptr;
    return first;
}
} // namespace

SingletonBridge::SingletonBridge() {
    if (!First()) First() = this;
}

SingletonBridge::~SingletonBridge() {
    if (First() == this) First() = nullptr;
}

SingletonBridge* SingletonBridge::Instance() {
    return First();
}
