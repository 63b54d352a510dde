/*
 * Tells the registry how to fill an admin button entry from content: one callback reads its
 * references and plain values by field name and reports those it cannot accept.
 */
#include "shell/debug/ShellDebugTypes.h"

#include "platform/resources/FieldReader.h"
#include "shell/debug/AdminButtonScript.h"

using platform::resources::FieldReader;

void RegisterShellDebugTypes(platform::resources::ComponentRegistry& registry) {
    registry.Register<AdminButtonScript>("AdminButtonScript", [](AdminButtonScript& c, FieldReader& f) {
        f.ReadRef("overrideIcon", c.overrideIcon);
        f.ReadRef("field", c.field);
        f.ReadRef("fieldImage", c.fieldImage);
        f.Read("settingName", c.settingName);
        // Tested after the read, so it sees the loaded value; reporting does not leave the
        // callback, and the fields below are still read.
        if (c.settingName.empty())
            f.Error("settingName", "an entry needs the setting name its keys start with");
        f.ReadRef("label", c.label);
        f.ReadRef("textRect", c.textRect);
        f.Read("maxX", c.maxX);
        f.Read("minX", c.minX);
        f.Read("color", c.color);
        f.Read("value", c.value);
        f.Read("indexCount", c.indexCount);
        if (c.indexCount < 1) f.Error("indexCount", "an entry offers at least one value");
    });
}
