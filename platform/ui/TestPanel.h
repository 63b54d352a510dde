#pragma once
// A small panel for the app's test scene: a label, a fill bar and a button. Each click counts
// on the label and fills the bar by another tenth, starting over once it is full.
#include "platform/core/Handle.h"

namespace platform {
class Engine;
class Object;
} // namespace platform

namespace platform::ui {

class Button;
class Image;
class Text;

struct UiTestPanel {
    Handle<Object> root; // the panel (under its own canvas unless a parent was given)
    Handle<Text> label;
    Handle<Image> fill;
    Handle<Button> button;
};

// `parent` must be a node of a canvas; without one the panel gets a canvas of its own.
UiTestPanel BuildUiTestPanel(Engine& engine, Object* parent = nullptr);

} // namespace platform::ui
