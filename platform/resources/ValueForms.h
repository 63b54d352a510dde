/*
 * Converts JSON values to engine value types, strictly and without partial results. Each Parse
 * checks the JSON type and range first and writes `out` only when the whole value is accepted, so
 * a refused value leaves the caller's default in place. Vectors, rotations and array colours share
 * Floats, which applies the float rule to each element.
 */
#pragma once
// How each value type is written in content (Form<T>::Parse) and how messages describe that
// form (Form<T>::expected). Only the field reader includes this.
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace platform::resources::detail {

using json = nlohmann::json;

// How each value type is written in content, and what messages say it should look like.
template <class T> struct Form;

template <> struct Form<bool> {
    static constexpr const char* expected = "true or false";
    static bool Parse(const json& v, bool& out) {
        // Numbers and strings are not converted: 1 and "true" are both refused.
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
        return true;
    }
};

template <> struct Form<double> {
    static constexpr const char* expected = "a number";
    static bool Parse(const json& v, double& out) {
        // Whole numbers count too, so 5 reads as 5.0.
        if (!v.is_number()) return false;
        out = v.get<double>();
        return true;
    }
};

template <> struct Form<float> {
    static constexpr const char* expected = "a number";
    static bool Parse(const json& v, float& out) {
        double d = 0;
        // The range is tested on the double, because casting one beyond the float range is
        // undefined. 1e39 is refused, while 0.1 is accepted and rounded to the nearest float.
        if (!Form<double>::Parse(v, d) || std::fabs(d) > FLT_MAX) return false;
        out = static_cast<float>(d);
        return true;
    }
};

template <> struct Form<int> {
    static constexpr const char* expected = "a whole number that fits in 32 bits";
    static bool Parse(const json& v, int& out) {
        if (v.is_number_integer()) {
            // Large unsigned values must be caught before the signed read: 18446744073709551615
            // would become -1 as int64_t and pass the range test below.
            if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{std::numeric_limits<int>::max()})
                return false;
            int64_t i = v.get<int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
            out = static_cast<int>(i);
            return true;
        }
        // 3.0 is fine as an integer; 3.5 is not.
        if (!v.is_number_float()) return false;
        double d = v.get<double>();
        // Tested before the cast, which is undefined outside the int range. Both int limits are
        // exact as doubles, so the comparison does not round; 1e10 is whole but refused.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
};

template <> struct Form<std::string> {
    static constexpr const char* expected = "a string";
    static bool Parse(const json& v, std::string& out) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    }
};

// `out` needs room for maxCount floats. Elements the array lacks keep what the caller put there,
// which is how defaults for z and alpha work. A failure can leave `out` partly written, so callers
// pass a local array.
inline bool Floats(const json& v, size_t minCount, size_t maxCount, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!Form<float>::Parse(v[i], out[i])) return false;
    return true;
}

template <> struct Form<Vec2> {
    static constexpr const char* expected = "[x, y]";
    static bool Parse(const json& v, Vec2& out) {
        float f[2] = {};
        if (!Floats(v, 2, 2, f)) return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <> struct Form<Vec3> {
    static constexpr const char* expected = "[x, y] or [x, y, z]";
    static bool Parse(const json& v, Vec3& out) {
        float f[3] = {};
        // A missing z becomes 0, not the z that `out` had before: [2, 3] gives (2, 3, 0).
        if (!Floats(v, 2, 3, f)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <> struct Form<Quat> {
    static constexpr const char* expected = "Euler degrees [x, y, z]";
    static bool Parse(const json& v, Quat& out) {
        float f[3] = {};
        // All three angles are required; [0, 90] is refused, unlike a two-number Vec3.
        if (!Floats(v, 3, 3, f)) return false;
        out = Quat::Euler({f[0], f[1], f[2]});
        return true;
    }
};

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <> struct Form<Color> {
    static constexpr const char* expected = "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
    static bool Parse(const json& v, Color& out) {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            // Exactly 7 or 9 characters means whole pairs after the '#', so s[i + 1] below stays
            // inside the string.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
            float channel[4] = {1, 1, 1, 1};
            // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0; alpha has no pair and
            // stays 1.
            for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
                int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) return false;
                channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {channel[0], channel[1], channel[2], channel[3]};
            return true;
        }
        // Array channels are used as written, neither divided by 255 nor clamped, so full red is
        // [1, 0, 0].
        float f[4] = {1, 1, 1, 1};
        if (!Floats(v, 3, 4, f)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

} // namespace platform::resources::detail
