#pragma once
// A label that shows the text of a key: each time it is enabled it writes `prefix` and the key's
// translation (`defaultEnglish` while no language table has the key), upper-cased when asked,
// into the label on its own object. Without a label it logs an error naming its object and
// switches itself off.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::ui {
class Text;
}

namespace Original {

class LocalizedText final : public platform::Component {
public:
    std::string key;
    std::string defaultEnglish;
    bool upperCase = false;
    std::string prefix;

    // The text the label gets.
    std::string Resolve() const;
    void Refresh();

    void OnEnable() override { Refresh(); }

private:
    void Initialize();

    platform::Handle<platform::ui::Text> _text;
    bool _isInitialized = false;
};

} // namespace Original
