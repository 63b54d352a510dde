#pragma once
// A small "{}" formatter: this compiler's library has no std::format. Each "{}" takes the next
// argument as written by operator<<; "{{" and "}}" are literal braces.
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

namespace detail {
inline void FormatRest(std::ostringstream& out, std::string_view f) {
    for (size_t i = 0; i < f.size(); ++i) {
        if ((f[i] == '{' || f[i] == '}') && i + 1 < f.size() && f[i + 1] == f[i]) ++i;
        out << f[i];
    }
}

template <class T, class... Rest>
void FormatRest(std::ostringstream& out, std::string_view f, const T& first, const Rest&... rest) {
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '{' && i + 1 < f.size() && f[i + 1] == '}') {
            if constexpr (std::is_same_v<T, bool>)
                out << (first ? "true" : "false");
            else
                out << first;
            FormatRest(out, f.substr(i + 2), rest...);
            return;
        }
        if ((f[i] == '{' || f[i] == '}') && i + 1 < f.size() && f[i + 1] == f[i]) ++i;
        out << f[i];
    }
}
} // namespace detail

template <class... Args> std::string Format(std::string_view f, const Args&... args) {
    std::ostringstream out;
    detail::FormatRest(out, f, args...);
    return out.str();
}

} // namespace platform
