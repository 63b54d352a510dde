#pragma once
// Screens with a typed property record: Properties holds the last record accepted. Opening with
// no record keeps the previous one; a record of another type is refused with an error and the
// screen stays closed. UIScreen<> takes any record.
#include "framework/ui/UIScreenBase.h"

#include <memory>
#include <type_traits>

namespace Corvane::UIFramework {

template <class TProps = IScreenProperties> class UIScreen : public UIScreenBase {
    static_assert(std::is_base_of_v<IScreenProperties, TProps>,
                  "screen properties derive from IScreenProperties");

public:
    std::shared_ptr<TProps> Properties;

    void Open(std::shared_ptr<IScreenProperties> properties,
              std::function<void()> onTransitionCompleteCallback) override {
        if (properties) {
            std::shared_ptr<TProps> typed = std::dynamic_pointer_cast<TProps>(properties);
            if (!typed) {
                LogWrongProperties(*properties, ScreenTypeOf<TProps>());
                return;
            }
            Properties = std::move(typed);
        }
        BeginOpen(std::move(onTransitionCompleteCallback));
    }
};

} // namespace Corvane::UIFramework
