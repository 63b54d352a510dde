/*
 * Splits marked-up text into plain text plus runs that give a style to each range or place a
 * sprite. Parser::Run walks the source once, offering each closed tag to ApplyTag, which changes
 * the style state or appends a sprite; whatever it refuses is kept as visible text. AppendText
 * stamps the style in force on each piece, so a tag affects only the text after it. Sizes and
 * colours are stacks and bold is a counter, so closing a tag restores what was there before.
 * SetPlainText fills the same structure without looking for tags.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <charconv>

namespace platform::ui {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // Only ASCII letters are folded.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Unquote(std::string_view v) {
    // Only a matching pair is removed; a lone or mismatched quote stays and normally makes the
    // value fail to parse.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be a number: "12x" fails, although `out` may already hold 12. Callers
    // should use `out` only on true.
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    // Keeps references to both arguments, so they must outlive the parser.
    Parser(const TextStyle& base, RichText& out) : m_Base(base), m_Out(out) {}

    void Run(std::string_view src) {
        size_t i = 0;
        while (i < src.size()) {
            if (src[i] == '<') {
                size_t close = src.find('>', i + 1);
                size_t nextOpen = src.find('<', i + 1);
                // A tag must close before another '<' opens. In "a < b <b>c" the first '<' meets a
                // second one before any '>', so it is plain text and the real tag still works.
                if (close != std::string_view::npos &&
                    (nextOpen == std::string_view::npos || nextOpen > close) &&
                    ApplyTag(src.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Searching from i + 1 takes a refused '<' into the text and moves at least one
            // character on, which keeps the loop from stalling.
            size_t next = src.find('<', i + 1);
            if (next == std::string_view::npos) next = src.size();
            AppendText(src.substr(i, next - i));
            i = next;
        }
    }

private:
    // The innermost size and colour win. Bold is combined with the base style, so a closing tag
    // cannot remove bold that the base already has.
    TextStyle Current() const {
        TextStyle s = m_Base;
        if (!m_Sizes.empty()) s.size = m_Sizes.back();
        if (!m_Colors.empty()) {
            s.color = m_Colors.back();
            s.colored = true;
        }
        s.bold = m_Base.bold || m_BoldDepth > 0;
        return s;
    }

    void AppendText(std::string_view text) {
        TextStyle style = Current();
        auto begin = static_cast<uint32_t>(m_Out.text.size());
        m_Out.text.append(text);
        auto end = static_cast<uint32_t>(m_Out.text.size());
        if (!m_Out.runs.empty()) {
            RichRun& last = m_Out.runs.back();
            // Text that continues the last run in the same style extends it: "a<b></b>b" gives one
            // run, not two. A sprite in between prevents this and keeps its place in the order.
            if (!last.IsSprite() && last.end == begin && last.style == style) {
                last.end = end;
                return;
            }
        }
        RichRun run;
        run.begin = begin;
        run.end = end;
        run.style = style;
        m_Out.runs.push_back(std::move(run));
    }

    void AppendSprite(int index, std::string_view name) {
        RichRun run;
        // A sprite covers no characters; its empty range only marks where in the text it stands.
        run.begin = run.end = static_cast<uint32_t>(m_Out.text.size());
        run.style = Current();
        run.spriteIndex = index;
        run.spriteName = name;
        m_Out.runs.push_back(std::move(run));
    }

    // Returns false for anything unknown or malformed, which makes Run show the tag as it was
    // typed. Tag names ignore case.
    bool ApplyTag(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') return Close(tag.substr(1));
        if (EqualsIgnoreCase(tag, "b")) {
            ++m_BoldDepth;
            return true;
        }
        if (StartsWithIgnoreCase(tag, "size=")) return OpenSize(Unquote(tag.substr(5)));
        if (StartsWithIgnoreCase(tag, "color=")) {
            Color c;
            if (!ParseColor(Unquote(tag.substr(6)), c)) return false;
            m_Colors.push_back(c);
            return true;
        }
        if (StartsWithIgnoreCase(tag, "sprite=")) {
            int index = -1;
            // The whole value must be a non-negative integer. Named sprites carry -1 instead, so
            // the two kinds stay distinct.
            if (!ParseInt(Unquote(tag.substr(7)), index) || index < 0) return false;
            AppendSprite(index, {});
            return true;
        }
        // A vertical offset is accepted and not drawn: the labels that use it stay on one line.
        if (StartsWithIgnoreCase(tag, "voffset=")) return !Unquote(tag.substr(8)).empty();
        if (StartsWithIgnoreCase(tag, "sprite name=")) {
            std::string_view name = Unquote(tag.substr(12));
            // Quotes or spaces left after unquoting mean more attributes or a broken quote, so the
            // tag is refused instead of looking up a wrong name.
            if (name.empty() || name.find_first_of("\"' ") != std::string_view::npos) return false;
            AppendSprite(-1, name);
            return true;
        }
        return false;
    }

    bool OpenSize(std::string_view v) {
        float current = m_Sizes.empty() ? m_Base.size : m_Sizes.back();
        float size = 0;
        if (v.size() > 1 && v.back() == '%') {
            float pct = 0;
            if (!ParseFloat(v.substr(0, v.size() - 1), pct)) return false;
            // Percentages refer to the base size, not the enclosing one: with base 20, 150% gives
            // 30 even inside size=40, while +4 there gives 44.
            size = m_Base.size * pct / 100.0f;
        } else {
            if (v.size() > 2 && EqualsIgnoreCase(v.substr(v.size() - 2), "px")) v.remove_suffix(2);
            if (v.empty()) return false;
            bool relative = (v.front() == '+' || v.front() == '-');
            float n = 0;
            // std::from_chars does not accept a leading plus, so it is removed; a minus stays and
            // makes n negative, which the sum below relies on.
            if (!ParseFloat(v.front() == '+' ? v.substr(1) : v, n)) return false;
            size = relative ? current + n : n;
        }
        // Zero and negative results are refused, such as -30 inside a size of 20. Written this way
        // round, the test also refuses NaN.
        if (!(size > 0)) return false;
        m_Sizes.push_back(size);
        return true;
    }

    // A closing tag with nothing open returns false and shows as text. Each kind has its own
    // state, so tags may close out of order: a bold tag can end while a size opened inside it goes
    // on.
    bool Close(std::string_view name) {
        if (EqualsIgnoreCase(name, "b") && m_BoldDepth > 0) {
            --m_BoldDepth;
            return true;
        }
        if (EqualsIgnoreCase(name, "size") && !m_Sizes.empty()) {
            m_Sizes.pop_back();
            return true;
        }
        // Opening this tag stores nothing, so there is no open state to check.
        if (EqualsIgnoreCase(name, "voffset")) return true;
        if (EqualsIgnoreCase(name, "color") && !m_Colors.empty()) {
            m_Colors.pop_back();
            return true;
        }
        return false;
    }

    const TextStyle& m_Base;
    RichText& m_Out;
    std::vector<float> m_Sizes;
    std::vector<Color> m_Colors;
    int m_BoldDepth = 0;
};

} // namespace

bool ParseColor(std::string_view text, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {{"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
                                       {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},
                                       {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
                                       {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.13f, 0.94f, 1}},
                                       {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    if (text.empty()) return false;
    if (text.front() != '#') {
        for (const Named& n : kNames)
            if (EqualsIgnoreCase(text, n.name)) {
                out = n.color;
                return true;
            }
        return false;
    }
    std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    // Every digit is checked before any is used, so the -1 from HexDigit does not reach the
    // arithmetic and `out` is unchanged on failure.
    for (char c : hex)
        if (HexDigit(c) < 0) return false;
    bool shortForm = hex.size() <= 4;
    size_t channels = shortForm ? hex.size() : hex.size() / 2;
    // Alpha stays 1 when the text has only three channels.
    float values[4] = {1, 1, 1, 1};
    for (size_t ch = 0; ch < channels; ++ch) {
        // Multiplying by 17 repeats the digit, so "f" gives 255 and "8" gives 136, the same as
        // "88". In the long form "80" gives 128, about 0.502.
        int v = shortForm ? HexDigit(hex[ch]) * 17 : HexDigit(hex[ch * 2]) * 16 + HexDigit(hex[ch * 2 + 1]);
        values[ch] = static_cast<float>(v) / 255.0f;
    }
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

void ParseRichText(std::string_view source, const TextStyle& base, RichText& out) {
    // Cleared first because run offsets count from the start of this text. `source` must not point
    // into out.text.
    out.text.clear();
    out.runs.clear();
    Parser(base, out).Run(source);
}

void SetPlainText(std::string_view source, const TextStyle& base, RichText& out) {
    out.text.assign(source);
    out.runs.clear();
    // Empty text has no runs at all, so readers must not expect a first one.
    if (source.empty()) return;
    RichRun run;
    run.end = static_cast<uint32_t>(source.size());
    run.style = base;
    out.runs.push_back(std::move(run));
}

} // namespace platform::ui
