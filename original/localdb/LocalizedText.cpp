/*
 * Finds its label once, on the first Refresh, and rewrites the label's text on every later one.
 */
#include "original/localdb/LocalizedText.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace Original {

void LocalizedText::Initialize() {
    _text = GetComponent<platform::ui::Text>();
    if (!_text.Get()) {
        platform::log::Errorf("LocalizedText on '{}': the object has no label", GetObject().Path());
        SetEnabled(false);
    }
}

std::string LocalizedText::Resolve() const {
    auto& texts = platform::services::Localization::Get();
    std::string text = prefix + (!key.empty() && texts.Has(key) ? texts.Translate(key) : defaultEnglish);
    // Only the ASCII letters change, the prefix included. Bytes of multi-byte UTF-8 characters lie
    // outside a to z, so "é" stays as it is and the text remains valid.
    if (upperCase)
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void LocalizedText::Refresh() {
    if (!_isInitialized) {
        Initialize();
        _isInitialized = true;
    }
    if (platform::ui::Text* label = _text.Get()) label->SetText(Resolve());
}

} // namespace Original
