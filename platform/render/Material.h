#pragma once
// How a surface looks: a shader kind, a blend mode and named parameters. Names are interned
// to ids once ("_Color" -> kColor); the lit shader reads "_Color" (times vertex colour and
// "_MainTex"), "_EdgeColor" (the sides of shapes, across the depth axis, weighted by its
// alpha), "_EmissionColor" (added after lighting). Other names are kept for game code.
#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::render {

enum class ShaderKind { Lit, Unlit };
enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    // Ids of the parameters every material has; PropertyToId answers them for their names.
    static constexpr int kColor = 0;
    static constexpr int kEdgeColor = 1;
    static constexpr int kMainTex = 2;
    static constexpr int kEmissionColor = 3;

    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    // A copy with a new id (a renderer's own material no longer batches with the original).
    std::shared_ptr<Material> Clone() const;

    static int PropertyToId(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return m_Name; }
    uint32_t Id() const { return m_Id; }
    ShaderKind Shader() const { return m_Shader; }
    void SetShader(ShaderKind shader) { m_Shader = shader; }
    BlendMode Blend() const { return m_Blend; }
    void SetBlend(BlendMode blend) { m_Blend = blend; }
    // Draw order among materials: opaque ones first, then by queue (lower first).
    int RenderQueue() const { return m_Queue; }
    void SetRenderQueue(int queue) { m_Queue = queue; }
    bool TwoSided() const { return m_TwoSided; }
    void SetTwoSided(bool twoSided) { m_TwoSided = twoSided; }

    // Setting a name that holds another kind of value is a logged error and changes nothing.
    void SetColor(int id, Color c);
    void SetColor(std::string_view name, Color c) { SetColor(PropertyToId(name), c); }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToId(name), v); }
    void SetTexture(int id, TextureId t);
    void SetTexture(std::string_view name, TextureId t) { SetTexture(PropertyToId(name), t); }

    // Missing names answer the fallback.
    Color GetColor(int id, Color fallback = {0, 0, 0, 0}) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    float GetFloat(int id, float fallback = 0) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
    TextureId GetTexture(int id) const;
    TextureId GetTexture(std::string_view name) const { return GetTexture(PropertyToId(name)); }
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToId(name)); }

    // Quick reads for the backends.
    Color MainColor() const { return GetColor(kColor); }

private:
    using Value = std::variant<Color, float, TextureId>;
    struct Property {
        int id;
        Value value;
    };
    const Property* Find(int id) const;
    template <class T> void Set(int id, T value, const char* kind);

    std::string m_Name;
    uint32_t m_Id;
    ShaderKind m_Shader;
    BlendMode m_Blend = BlendMode::Opaque;
    int m_Queue = 2000;
    bool m_TwoSided = false;
    std::vector<Property> m_Properties;
};

} // namespace platform::render
