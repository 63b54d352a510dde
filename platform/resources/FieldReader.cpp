/*
 * Reads the fields of one JSON object into C++ values for a component or asset reader, and reports
 * problems to a shared ReadContext instead of throwing. The read methods go through Take, which
 * records the key as consumed; Finish, called last, then reports the keys nobody asked for. A
 * missing field leaves the caller's value as it was, and so does a malformed one, though that is
 * reported as well. Object references are handed to the context, while asset references are loaded
 * at once through the store.
 */
#include "platform/resources/FieldReader.h"

#include "platform/log/Format.h"
#include "platform/resources/AssetStore.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/LayerNames.h"
#include "platform/resources/ValueForms.h"

#include <nlohmann/json.hpp>

namespace platform::resources {
namespace {

using json = nlohmann::json;
using detail::Form;

// Keeps a large value from flooding a message: text over 40 characters is cut to 37 plus "...", so
// it is 40 long again.
std::string Shown(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

} // namespace

// The object and the context are held by pointer and must outlive the reader. The place and owner
// serve the messages: where the field is, and what it belongs to.
FieldReader::FieldReader(const nlohmann::json& object, Place place, std::string owner, ReadContext& context)
    : m_Object(&object), m_Place(std::move(place)), m_Owner(std::move(owner)), m_Context(&context) {}

// Does not mark the key as consumed, so a field that is tested here but not read is still reported
// by Finish.
bool FieldReader::Has(std::string_view key) const {
    return m_Object->contains(std::string(key));
}

// The key is recorded even when the field is absent, and once however often it is read. Null means
// absent; a field written as null gives a pointer to a JSON null, which callers must handle
// themselves.
const nlohmann::json* FieldReader::Take(std::string_view key) {
    if (std::ranges::find(m_Consumed, key) == m_Consumed.end()) m_Consumed.emplace_back(key);
    auto it = m_Object->find(std::string(key));
    return it == m_Object->end() ? nullptr : &*it;
}

void FieldReader::WrongType(std::string_view key, const nlohmann::json& value, std::string_view expected) {
    m_Context->Fail(m_Place.Key(key), Format("wrong type for '{}' in {}: expected {}, got {}", key, m_Owner,
                                             expected, Shown(value)));
}

// Parses into a temporary, so a value that fails halfway cannot leave `out` partly changed. The
// default the caller put in `out` stays when the field is absent or wrong.
template <class T> void FieldReader::ReadOne(std::string_view key, T& out) {
    const json* v = Take(key);
    if (!v) return;
    T value{};
    if (Form<T>::Parse(*v, value))
        out = std::move(value);
    else
        WrongType(key, *v, Form<T>::expected);
}

// All or nothing: the first bad item is reported with its index and `out` keeps its old contents.
// A good list replaces the old contents rather than adding to them, so [] empties `out`.
template <class T> void FieldReader::ReadList(std::string_view key, std::vector<T>& out) {
    const json* v = Take(key);
    if (!v) return;
    if (!v->is_array()) return WrongType(key, *v, std::string("a list of ") + Form<T>::expected);
    std::vector<T> values;
    values.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        T value{};
        if (!Form<T>::Parse((*v)[i], value)) {
            m_Context->Fail(m_Place.Key(key).Index(i),
                            Format("wrong type for '{}' item {} in {}: expected {}, got {}", key, i, m_Owner,
                                   Form<T>::expected, Shown((*v)[i])));
            return;
        }
        values.push_back(std::move(value));
    }
    out = std::move(values);
}

// The type of `out` selects the Form<T> that parses the value and words the error. A new
// single-value type needs a Form and an overload here.
void FieldReader::Read(std::string_view key, bool& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, int& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, float& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, double& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, std::string& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, Vec2& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, Vec3& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, Color& out) {
    ReadOne(key, out);
}
void FieldReader::Read(std::string_view key, Quat& out) {
    ReadOne(key, out);
}
// The list overloads share the Form of their item type, so an item follows the same rules as a
// single field of that type.
void FieldReader::Read(std::string_view key, std::vector<bool>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<int>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<float>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<double>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<std::string>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<Vec2>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<Vec3>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<Color>& out) {
    ReadList(key, out);
}
void FieldReader::Read(std::string_view key, std::vector<Quat>& out) {
    ReadList(key, out);
}

// Null covers both an absent field and a wrong type, but only the wrong type is reported. The
// string belongs to the JSON document, so the pointer must not outlive it.
const std::string* FieldReader::TakeString(std::string_view key) {
    const json* v = Take(key);
    if (!v) return nullptr;
    if (v->is_string()) return &v->get_ref<const std::string&>();
    WrongType(key, *v, "a string");
    return nullptr;
}

// An empty list in the content gives an empty vector, which differs from nullopt for an absent or
// bad field. The pointers lead into the JSON document, as in TakeString.
std::optional<std::vector<const std::string*>> FieldReader::TakeStrings(std::string_view key) {
    const json* v = Take(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        WrongType(key, *v, "a list of strings");
        return std::nullopt;
    }
    std::vector<const std::string*> out;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_string()) {
            m_Context->Fail(m_Place.Key(key).Index(i),
                            Format("wrong type for '{}' item {} in {}: expected a string, got {}", key, i,
                                   m_Owner, Shown(item)));
            return std::nullopt;
        }
        out.push_back(&item.get_ref<const std::string&>());
    }
    return out;
}

// Takes a full Place instead of deriving it from the key, so the caller can point at one item of a
// list.
void FieldReader::UnknownName(const Place& place, std::string_view key, std::string_view name,
                              std::string_view expected) {
    m_Context->Fail(place, Format("unknown value '{}' for '{}' in {}; expected one of: {}", name, key,
                                  m_Owner, expected));
}

namespace {
// A value that parses as an int is judged as a number alone: outside 0..Count-1 it is refused
// without trying the layer names.
std::optional<int> LayerOf(const json& v) {
    int layer = 0;
    if (Form<int>::Parse(v, layer)) {
        if (layer >= 0 && layer < LayerNames::Count) return layer;
        return std::nullopt;
    }
    if (v.is_string()) return LayerNames::Instance().Find(v.get_ref<const std::string&>());
    return std::nullopt;
}
constexpr const char* kLayerForm = "a layer number 0..31 or a known layer name";
} // namespace

void FieldReader::ReadLayer(std::string_view key, int& layer) {
    const json* v = Take(key);
    if (!v) return;
    if (std::optional<int> found = LayerOf(*v))
        layer = *found;
    else
        WrongType(key, *v, kLayerForm);
}

// Bit n stands for layer n, so [0, 3] gives 1 | 8 = 9. Repeating a layer changes nothing and an
// empty list gives 0. One bad item leaves `mask` untouched, since the bits are gathered in a local
// first.
void FieldReader::ReadLayerMask(std::string_view key, uint32_t& mask) {
    const json* v = Take(key);
    if (!v) return;
    if (!v->is_array()) return WrongType(key, *v, "a list of layers");
    uint32_t bits = 0;
    for (size_t i = 0; i < v->size(); ++i) {
        std::optional<int> layer = LayerOf((*v)[i]);
        if (!layer) {
            m_Context->Fail(m_Place.Key(key).Index(i),
                            Format("wrong type for '{}' item {} in {}: expected {}, got {}", key, i, m_Owner,
                                   kLayerForm, Shown((*v)[i])));
            return;
        }
        bits |= uint32_t{1} << *layer;
    }
    mask = bits;
}

// The nested reader has its own list of consumed keys, so Finish on the outer reader does not look
// inside it; call Finish on the section as well. It shares the context, so an error inside counts
// against the whole load. Its owner name grows with the nesting, as in "Shop.price".
std::optional<FieldReader> FieldReader::Section(std::string_view key) {
    const json* v = Take(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        WrongType(key, *v, "an object");
        return std::nullopt;
    }
    return FieldReader(*v, m_Place.Key(key), m_Owner + "." + std::string(key), *m_Context);
}

// Like Section, with one reader per item, named as in "Shop.items[2]"; each needs its own Finish.
// One item that is not an object refuses the whole list.
std::optional<std::vector<FieldReader>> FieldReader::Sections(std::string_view key) {
    const json* v = Take(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        WrongType(key, *v, "a list of objects");
        return std::nullopt;
    }
    std::vector<FieldReader> out;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_object()) {
            m_Context->Fail(m_Place.Key(key).Index(i),
                            Format("wrong type for '{}' item {} in {}: expected an object, got {}", key, i,
                                   m_Owner, Shown(item)));
            return std::nullopt;
        }
        out.emplace_back(item, m_Place.Key(key).Index(i), Format("{}.{}[{}]", m_Owner, key, i), *m_Context);
    }
    return out;
}

namespace {
// Why a reference path cannot be used, or null.
const char* BadReference(const std::string& path) {
    // Tests the form of the path alone; whether it leads to an object is not known here.
    if (path.empty()) return "an empty reference (use null for none)";
    if (path.front() == '/') return "references are relative to their object; drop the leading '/'";
    if (path.back() == '/' || path.find("//") != std::string::npos) return "the path has an empty part";
    return nullptr;
}
} // namespace

// The path is checked here but not looked up: it goes to the context together with `assign` and
// its place, so that a later failure can still name the field.
void FieldReader::DeferRef(std::string_view key, Assign assign) {
    const json* v = Take(key);
    if (!v) return;
    std::string why;
    // Null is handled before the owner test, so clearing a reference is accepted even where there
    // is no owner object.
    if (v->is_null()) {
        assign(nullptr, why);
        return;
    }
    if (!v->is_string()) return WrongType(key, *v, "a relative object path or null");
    if (!m_Context->Owner()) {
        m_Context->Fail(m_Place.Key(key),
                        Format("'{}' in {}: object references only work in templates", key, m_Owner));
        return;
    }
    const std::string& path = v->get_ref<const std::string&>();
    if (const char* bad = BadReference(path)) {
        m_Context->Fail(m_Place.Key(key),
                        Format("bad reference '{}' for '{}' in {}: {}", path, key, m_Owner, bad));
        return;
    }
    m_Context->DeferReference(path, m_Place.Key(key), std::move(assign));
}

void FieldReader::DeferRefs(std::string_view key, const std::function<void(size_t)>& resize,
                            const std::function<Assign(size_t)>& make) {
    const json* v = Take(key);
    if (!v) return;
    if (!v->is_array()) return WrongType(key, *v, "a list of relative object paths");
    // Comes before the items are looked at, so without an owner even an empty list is an error,
    // unlike a null in DeferRef.
    if (!m_Context->Owner()) {
        m_Context->Fail(m_Place.Key(key),
                        Format("'{}' in {}: object references only work in templates", key, m_Owner));
        return;
    }
    // This first pass only validates. Nothing is resized or deferred until the entire list is
    // known to be well formed, so a bad item leaves the target list as it was.
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        const char* bad = item.is_null()     ? nullptr
                          : item.is_string() ? BadReference(item.get_ref<const std::string&>())
                                             : "expected a relative object path or null";
        if (bad) {
            m_Context->Fail(m_Place.Key(key).Index(i), Format("bad reference {} for '{}' item {} in {}: {}",
                                                              Shown(item), key, i, m_Owner, bad));
            return;
        }
    }
    // Must precede make(i), whose assigners refer to slots by index. Null items keep their slot,
    // so positions match the content.
    resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        std::string why;
        if (item.is_null())
            make(i)(nullptr, why);
        else
            m_Context->DeferReference(item.get<std::string>(), m_Place.Key(key).Index(i), make(i));
    }
}

// Three outcomes: nullopt when the field is absent or failed, so the caller keeps its value; an
// engaged optional holding null when the content says null; otherwise the loaded asset.
std::optional<void*> FieldReader::TakeAsset(std::string_view key, std::type_index type) {
    const json* v = Take(key);
    if (!v) return std::nullopt;
    if (v->is_null()) return nullptr;
    if (!v->is_string()) {
        WrongType(key, *v, "a data asset path or null");
        return std::nullopt;
    }
    const std::string& path = v->get_ref<const std::string&>();
    // This may re-enter the store while the asset being read is still unfinished, and a reference
    // cycle comes back as null from there. Having no store at all ends in the same error.
    void* asset = m_Context->Assets() ? m_Context->Assets()->LoadErased(path, type) : nullptr;
    if (!asset) {
        // The store logs the cause; this adds which field asked for it and fails the referring
        // load too, so a broken asset also fails those that depend on it.
        m_Context->Fail(m_Place.Key(key),
                        Format("asset '{}' for '{}' in {} could not be loaded", path, key, m_Owner));
        return std::nullopt;
    }
    return asset;
}

// Unlike TakeAsset, a null item is an error here, so a returned list holds no null pointers.
// Assets loaded before a bad item stay cached in the store, though the list itself is dropped.
std::optional<std::vector<void*>> FieldReader::TakeAssets(std::string_view key, std::type_index type) {
    const json* v = Take(key);
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        WrongType(key, *v, "a list of data asset paths");
        return std::nullopt;
    }
    std::vector<void*> out;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        void* asset = nullptr;
        if (item.is_string() && m_Context->Assets())
            asset = m_Context->Assets()->LoadErased(item.get<std::string>(), type);
        if (!asset) {
            m_Context->Fail(
                m_Place.Key(key).Index(i),
                Format("asset {} for '{}' item {} in {} could not be loaded", Shown(item), key, i, m_Owner));
            return std::nullopt;
        }
        out.push_back(asset);
    }
    return out;
}

// The fallback text keeps a message readable when the type was not registered.
std::string FieldReader::ComponentName(std::type_index type) {
    std::string_view name = ComponentRegistry::Instance().NameOf(type);
    return name.empty() ? std::string("component of the wanted type") : std::string(name);
}

// Lets a reader reject a value that parsed but does not fit. It returns normally, so reading goes
// on and further errors can be reported in the same run.
void FieldReader::Error(std::string_view key, std::string_view message) {
    m_Context->Fail(m_Place.Key(key), Format("'{}' in {}: {}", key, m_Owner, message));
}

// Call after the last read, since a key not taken by then counts as unknown. This catches
// misspellings: with "sped" in the content and a reader asking for "speed", the value keeps its
// default and "sped" is reported. True means no unknown fields, not that the values were valid;
// the context's Failed() tells that.
bool FieldReader::Finish() {
    bool clean = true;
    for (const auto& [key, value] : m_Object->items()) {
        if (std::ranges::find(m_Consumed, key) != m_Consumed.end()) continue;
        m_Context->Fail(m_Place.Key(key), Format("unknown field '{}' in {}", key, m_Owner));
        clean = false;
    }
    return clean;
}

} // namespace platform::resources
