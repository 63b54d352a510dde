/*
 * Stores a material's parameters as a short list of id and value pairs, with names turned into ids
 * by one table shared by the whole process. Setters go through Set, which keeps the kind of value
 * an id first received, and getters go through Find and fall back when the id is missing or holds
 * another kind. The table has a mutex; the materials themselves have none.
 */
#include "platform/render/Material.h"

#include "platform/log/Log.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace platform::render {
namespace {

std::atomic<uint32_t> g_NextMaterialId{1};

// Names never leave the table, so ids stay valid for the whole process.
struct PropertyTable {
    std::mutex mutex;
    // The order must match kColor, kEdgeColor, kMainTex and kEmissionColor, as an id is a position
    // here. A deque keeps references to its elements valid when names are appended, which
    // PropertyName relies on when it returns one after unlocking.
    std::deque<std::string> names{"_Color", "_EdgeColor", "_MainTex", "_EmissionColor"};
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

template <class T> const char* KindName() {
    if constexpr (std::is_same_v<T, Color>)
        return "colour";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else
        return "texture";
}

} // namespace

Material::Material(std::string name, ShaderKind shader)
    : m_Name(std::move(name)), m_Id(g_NextMaterialId.fetch_add(1)), m_Shader(shader) {
    // These defaults change nothing in the shader: white multiplies by one, an edge alpha of 0
    // gives the edge no weight, and black emission adds nothing.
    m_Properties = {{kColor, Color{1, 1, 1, 1}},
                    {kEdgeColor, Color{0, 0, 0, 0}},
                    {kMainTex, TextureId{0}},
                    {kEmissionColor, Color{0, 0, 0, 0}}};
}

// The constructor draws the new id and sets default properties, which are then overwritten. A new
// member must be copied here as well.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(m_Name, m_Shader);
    copy->m_Blend = m_Blend;
    copy->m_Queue = m_Queue;
    copy->m_TwoSided = m_TwoSided;
    copy->m_Properties = m_Properties;
    return copy;
}

// An unknown name is added, even when the caller only wants to read. The first name beyond the
// four built-in ones gets id 4.
int Material::PropertyToId(std::string_view name) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    t.names.emplace_back(name);
    return static_cast<int>(t.names.size() - 1);
}

const std::string& Material::PropertyName(int id) {
    static const std::string unknown = "<unknown property>";
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)] : unknown;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : m_Properties)
        if (p.id == id) return &p;
    return nullptr;
}

template <class T> void Material::Set(int id, T value, const char* kind) {
    for (Property& p : m_Properties) {
        if (p.id != id) continue;
        if (!std::holds_alternative<T>(p.value)) {
            // The visit is only there to find the held type, so that the message can name it.
            std::visit(
                [&](const auto& held) {
                    log::Errorf("Material '{}': cannot set {} '{}', it holds a {}", m_Name, kind,
                                PropertyName(id), KindName<std::decay_t<decltype(held)>>());
                },
                p.value);
            return;
        }
        p.value = value;
        return;
    }
    m_Properties.push_back({id, value});
}

void Material::SetColor(int id, Color c) {
    Set(id, c, "colour");
}
void Material::SetFloat(int id, float v) {
    Set(id, v, "float");
}
void Material::SetTexture(int id, TextureId t) {
    Set(id, t, "texture");
}

Color Material::GetColor(int id, Color fallback) const {
    const Property* p = Find(id);
    // A value of another kind answers the fallback too, without a log entry.
    return p && std::holds_alternative<Color>(p->value) ? std::get<Color>(p->value) : fallback;
}

float Material::GetFloat(int id, float fallback) const {
    const Property* p = Find(id);
    return p && std::holds_alternative<float>(p->value) ? std::get<float>(p->value) : fallback;
}

TextureId Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && std::holds_alternative<TextureId>(p->value) ? std::get<TextureId>(p->value) : 0;
}

} // namespace platform::render
