/*
 * Turns parsed template JSON into live object trees. BuildRoots resolves the outer path and
 * BuildTemplate the nested ones; both hand a file's nodes to BuildNode, which creates or
 * instantiates the object, applies its properties and components, then recurses into its children.
 * Errors are recorded in the shared ReadContext and building goes on where it can, so one pass may
 * report several problems. A tree can therefore come back non-null with a child or component left
 * out: the context, not the pointer, tells whether the build succeeded.
 */
#include "platform/resources/TemplateBuilder.h"

#include "platform/core/Engine.h"
#include "platform/log/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/JsonFile.h"

#include <algorithm>

namespace platform::resources {
namespace {

constexpr const char* kNode = "object node";

// A template's root is named after the file unless it says otherwise: "UI/Shop" gives "Shop".
std::string_view LastPart(std::string_view path) {
    // Without a slash the whole path is the name. A path that ends in a slash gives an empty name,
    // which BuildNode refuses unless the node names itself.
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

void TemplateBuilder::BuildRoots(std::string_view path, Object* parent, bool allowScene,
                                 std::vector<Object*>& roots) {
    std::optional<Resources::Source> source = m_Resources.Resolve(path, Place(), m_Context);
    if (!source) return;
    // A factory is told only the parent, so the hold that BuildNode puts on a root is not applied
    // to what it builds.
    if (source->factory) {
        if (Object* built = FromFactory(*source->factory, parent, Place(), path)) roots.push_back(built);
        return;
    }
    const ContentDocument& document = *source->document;
    const nlohmann::json& json = document.json;
    Place place(document.display);
    if (!json.is_object()) {
        m_Context.Fail(place, "a template must be a JSON object: one object node, or {\"objects\": [nodes]}");
        return;
    }
    // Pushed before any node is read, so that a node leading back to this file is caught in
    // BuildTemplate. The path after aliases is stored, which makes two names of one file compare
    // equal.
    m_Chain.push_back(source->path);
    if (json.contains("objects")) {
        if (!allowScene) {
            m_Context.Fail(
                place.Key("objects"),
                Format("'{}' is a scene file with a list of objects, not a single template", path));
        } else {
            FieldReader scene(json, place, "scene", m_Context);
            // Each listed node is a root with itself as scope and no default name, so one without
            // "name" or "template" is an error. A node that fails is left out and the rest are
            // still built.
            if (auto nodes = scene.Sections("objects"))
                for (FieldReader& node : *nodes)
                    if (Object* root = BuildNode(node, parent, true, nullptr, {})) roots.push_back(root);
            scene.Finish();
        }
    } else {
        FieldReader node(json, place, kNode, m_Context);
        if (Object* root = BuildNode(node, parent, true, nullptr, LastPart(source->path)))
            roots.push_back(root);
    }
    m_Chain.pop_back();
}

Object* TemplateBuilder::FromFactory(const Resources::Factory& factory, Object* parent, const Place& from,
                                     std::string_view path) {
    Object* built = factory(parent);
    if (!built) {
        m_Context.Fail(from, Format("the factory for template '{}' built nothing", path));
        return nullptr;
    }
    // A parentless build may land under the scene loader's holder: only a given parent is checked.
    if (parent && built->Parent() != parent) {
        m_Context.Fail(from,
                       Format("the factory for template '{}' built '{}' outside the parent it was given",
                              path, built->Path()));
        // Destroyed here because null is returned: the stray object never reaches `roots`, where
        // the caller looks for what to clean up.
        m_Resources.GetEngine().DestroyImmediate(built);
        return nullptr;
    }
    return built;
}

// `from` is the "template" field that asked, so errors about the path point at the asking file,
// while errors inside the template point at its own.
Object* TemplateBuilder::BuildTemplate(std::string_view path, Object* parent, bool hold, const Place& from) {
    std::optional<Resources::Source> source = m_Resources.Resolve(path, from, m_Context);
    if (!source) return nullptr;
    if (source->factory) return FromFactory(*source->factory, parent, from, path);
    // Only files still being built are in the chain, so using one template twice side by side is
    // fine. With A building B and B asking for A, the message ends "A -> B -> A".
    if (std::ranges::find(m_Chain, source->path) != m_Chain.end()) {
        std::string chain;
        for (const auto& p : m_Chain)
            chain += p + " -> ";
        m_Context.Fail(from, Format("template cycle: {}{}", chain, source->path));
        return nullptr;
    }
    const ContentDocument& document = *source->document;
    Place place(document.display);
    if (!document.json.is_object() || document.json.contains("objects")) {
        m_Context.Fail(from,
                       Format("'{}' is not a template of one object node (see {})", path, document.display));
        return nullptr;
    }
    m_Chain.push_back(source->path);
    FieldReader node(document.json, place, kNode, m_Context);
    // The null scope makes the nested root its own scope, separate from that of the file that
    // asked for it.
    Object* root = BuildNode(node, parent, hold, nullptr, LastPart(source->path));
    m_Chain.pop_back();
    return root;
}

Object* TemplateBuilder::BuildNode(FieldReader& node, Object* parent, bool hold, Object* scope,
                                   std::string_view defaultName) {
    Engine& engine = m_Resources.GetEngine();
    Object* object = nullptr;
    if (node.Has("template")) {
        // The node instantiates another template there; its own fields then override that root.
        std::string path;
        // A higher count after Read means the value was already reported, and a second message
        // would repeat it. An unchanged count with an empty path means the file holds an empty
        // string.
        int errors = m_Context.ErrorCount();
        node.Read("template", path);
        if (path.empty()) {
            if (m_Context.ErrorCount() == errors)
                m_Context.Fail(node.Where().Key("template"), "an empty template path");
            return nullptr;
        }
        object = BuildTemplate(path, parent, hold, node.Where().Key("template"));
        if (!object) return nullptr;
    } else {
        std::string name(defaultName);
        node.Read("name", name);
        if (name.empty()) {
            m_Context.Fail(node.Where(), "an object node needs a \"name\" or a \"template\"");
            return nullptr;
        }
        // Children arrive with `hold` false, since the hold on the root covers the tree below it.
        object = hold ? engine.CreateHeldObject(name, parent) : engine.CreateObject(name, parent);
    }
    // A file's root has no scope yet and becomes it for every node below. A child that
    // instantiates another template still reads its own "components" against this file's root, not
    // the nested one's.
    Object* ownScope = scope ? scope : object;
    node.SetOwner(Format("{} '{}'", kNode, object->Name()));
    ReadProperties(node, *object);
    ReadComponents(node, *object, ownScope);
    // Under a "template" node these children are added to the ones the template already built. A
    // null result is ignored because its error is in the context.
    if (auto children = node.Sections("children"))
        for (FieldReader& child : *children)
            BuildNode(child, object, false, ownScope, {});
    node.Finish();
    return object;
}

// Each value starts as the object's current one, so a missing field changes nothing. This makes a
// "template" node an override: given only "position", the nested root keeps its rotation, scale,
// tag and layer.
void TemplateBuilder::ReadProperties(FieldReader& node, Object& object) {
    std::string name = object.Name();
    node.Read("name", name);
    object.SetName(name);
    bool active = object.ActiveSelf();
    node.Read("active", active);
    object.SetActive(active);
    std::string tag = object.Tag();
    node.Read("tag", tag);
    object.SetTag(tag);
    int layer = object.Layer();
    node.ReadLayer("layer", layer);
    object.SetLayer(layer);

    Transform& t = object.GetTransform();
    Vec3 position = t.LocalPosition();
    node.Read("position", position);
    t.SetLocalPosition(position);
    Quat rotation = t.LocalRotation();
    node.Read("rotation", rotation);
    t.SetLocalRotation(rotation);
    Vec3 scale = t.LocalScale();
    node.Read("scale", scale);
    t.SetLocalScale(scale);
}

void TemplateBuilder::ReadComponents(FieldReader& node, Object& object, Object* scope) {
    std::optional<std::vector<FieldReader>> components = node.Sections("components");
    if (!components) return;
    for (FieldReader& fields : *components) {
        std::string type;
        // The same test as for "template", but here the field may also be missing, which leaves
        // `type` empty without an error from Read.
        int errors = m_Context.ErrorCount();
        fields.Read("type", type);
        if (type.empty()) {
            if (m_Context.ErrorCount() == errors)
                m_Context.Fail(fields.Where(), "a component needs a \"type\"");
            continue;
        }
        const auto* entry = ComponentRegistry::Instance().FindComponent(type);
        if (!entry) {
            m_Context.Fail(fields.Where().Key("type"), Format("unknown component type '{}'", type));
            continue;
        }
        fields.SetOwner(type);
        bool enabled = true;
        fields.Read("enabled", enabled);
        // Set just around create, which reads the component's fields, and cleared afterwards so
        // that this object and scope do not carry over to later reads.
        m_Context.SetOwner(&object, scope);
        Component* component = entry->create(object, fields);
        m_Context.SetOwner(nullptr, nullptr);
        // Only false is applied; otherwise the component keeps the state create left it in.
        if (!enabled) component->SetEnabled(false);
        fields.Finish();
    }
}

} // namespace platform::resources
