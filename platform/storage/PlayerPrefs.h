#pragma once
// The application's one preferences store, in the persistent data folder as "preferences.json",
// made on first use.
#include "platform/storage/PreferencesStore.h"

namespace platform::storage {

class PlayerPrefs {
public:
    static PreferencesStore& Store();
    // Forgets the store, so that the next use opens the file in the current data folder
    // (after --data-dir, and between tests).
    static void Reset();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // For the frame loop: retries a failed write once its delay has run out (nothing when the
    // store was never opened).
    static void RetryIfDue();
    // For the quit: a last write of what is unsaved; an error says so when it still fails.
    static void SaveBeforeQuit();
};

} // namespace platform::storage
