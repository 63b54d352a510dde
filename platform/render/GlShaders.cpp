/*
 * Holds the GLSL sources of three programs as vertex and fragment pairs: instanced meshes,
 * particles and the 2D layer. In each pair the out variables of the vertex stage must match the in
 * variables of the fragment stage by name and type. Attribute locations are fixed in the sources,
 * so the code that sets up vertex arrays has to use the same numbers.
 */
#include "platform/render/GlShaders.h"

namespace platform::render::gl {

// The matrix attribute fills locations 4 to 7, which is why the tint sits at 8. Normal example:
// with a scale of (2, 1, 1), the normal (1, 1, 0) is divided by (4, 1, 1) and multiplied by the
// matrix, giving (0.5, 1, 0), still perpendicular to the stretched surface. The 1e-12 floor avoids
// a division by zero when an axis is scaled to nothing.
const std::string_view kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // Rotation times scale: dividing by the squared axis lengths gives the inverse transpose.
    mat3 m = mat3(iModel);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal / s2);
    vWorld = world.xyz;
    vColor = aColor * iTint;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// The order matters: the edge colour is mixed in before tint and texture, so both affect it too;
// emission is added after lighting, so shade does not dim it; fog comes last and leaves alpha
// alone. Normals of back faces are turned round so that they are lit from their own side. Linear
// fog from 10 to 30 at distance 15 gives f = 15 / 20 = 0.75, so three quarters of the surface
// colour remains.
const std::string_view kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 _Color;
uniform vec4 _EdgeColor;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform bool uHasTexture;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFogMode; // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams; // density, start, end
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = _Color;
    // Sides of shapes (normals across the depth axis) take the edge colour.
    float side = smoothstep(0.35, 0.65, 1.0 - abs(n.z));
    base.rgb = mix(base.rgb, _EdgeColor.rgb, side * _EdgeColor.a);
    base *= vColor;
    if (uHasTexture) base *= texture(_MainTex, vUv);
    vec3 rgb = base.rgb;
    if (uLit) {
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    rgb += _EmissionColor.rgb;
    if (uFogMode != 0) {
        float d = length(uCameraPosition - vWorld);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.x * d);
        else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
        rgb = mix(uFogColor, rgb, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// The corner is spread along uRight and uUp and scaled by iCenterSize.w, so the quad faces
// whatever way those two vectors span. The unscaled corner goes on to the fragment stage, which
// makes the disc independent of particle size.
const std::string_view kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCenterSize.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Cuts a soft disc from the quad. Its rim is at corner length 0.5: length 0.35 gives r = 0.7 and
// full alpha, 0.425 gives 0.85 and half, 0.5 gives none.
const std::string_view kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.7, 1.0, r));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Positions are in the units of uScreen with y pointing down, hence the flipped sign for y. On an
// 800 by 600 screen, (200, 150) becomes (-0.5, 0.5). Half size and radius are flat, so the
// vertices of a triangle should carry equal values.
const std::string_view k2DVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec2 aRadiusMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalfSize;
flat out vec2 vRadiusMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vRadiusMode = aRadiusMode;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Mode 0 is plain colour, 1 multiplies by the whole texel and 2 by its alpha only; the thresholds
// lie between those values. For rounded corners, d is the signed distance to the outline: with
// half size (50, 20) and radius 8, the point (50, 0) gives q = (8, -12), d = 0 and half coverage.
// A radius of 0 skips this, leaving the edges unsoftened.
const std::string_view k2DFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalfSize;
flat in vec2 vRadiusMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    float mode = vRadiusMode.y;
    if (mode > 1.5) c.a *= texture(uTexture, vUv).a;
    else if (mode > 0.5) c *= texture(uTexture, vUv);
    float r = vRadiusMode.x;
    if (r > 0.0) {
        vec2 q = abs(vLocal) - vHalfSize + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

} // namespace platform::render::gl
