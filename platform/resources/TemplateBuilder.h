#pragma once
// Builds the object trees that template files describe (the format is in content/README.md).
// Used by Resources, which owns the result: on failure the context has failed, and whatever was
// built is still in `roots` for the caller to destroy.
#include "platform/core/Object.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/ReadContext.h"
#include "platform/resources/Resources.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::resources {

class TemplateBuilder {
public:
    TemplateBuilder(Resources& resources, ReadContext& context)
        : m_Resources(resources), m_Context(context) {}

    // Every root `path` describes, built held under `parent`. A scene file ({"objects": [...]})
    // is refused unless `allowScene`.
    void BuildRoots(std::string_view path, Object* parent, bool allowScene, std::vector<Object*>& roots);

private:
    // The tree of template `path` under `parent`, its root held when `hold`; null on error.
    Object* BuildTemplate(std::string_view path, Object* parent, bool hold, const Place& from);
    // `scope` is the root of the template file the node is in; null for that root itself.
    Object* BuildNode(FieldReader& node, Object* parent, bool hold, Object* scope,
                      std::string_view defaultName);
    void ReadProperties(FieldReader& node, Object& object);
    void ReadComponents(FieldReader& node, Object& object, Object* scope);
    Object* FromFactory(const Resources::Factory& factory, Object* parent, const Place& from,
                        std::string_view path);

    Resources& m_Resources;
    ReadContext& m_Context;
    std::vector<std::string> m_Chain; // templates being built, outermost first, for cycles
};

} // namespace platform::resources
