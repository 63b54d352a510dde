// Rich-text tags parsed into styled runs, with no font involved.
#include "platform/ui/RichText.h"
#include "platform/log/Format.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// "'big ' 50 bold #ff0000ff" — the colour only when a tag set it.
std::string Describe(const RichText& parsed, const RichRun& run) {
    // A sprite's name wins over its index, so the index shows only for sprites given by number,
    // such as "sprite#3".
    std::string s = run.IsSprite() ? (run.spriteName.empty() ? platform::Format("sprite#{}", run.spriteIndex)
                                                             : "sprite:" + run.spriteName)
                                   : "'" + std::string(parsed.RunText(run)) + "'";
    s += platform::Format(" {}", run.style.size);
    if (run.style.bold) s += " bold";
    if (run.style.colored) {
        // Adding a half rounds to the nearest byte. A plain cast cuts downwards, so a channel
        // stored slightly under 128/255 would print as 7f instead of 80.
        auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        // A space, the hash, eight digits and the terminator need 11 bytes while the channels stay
        // within 0 to 1.
        char hex[16];
        std::snprintf(hex, sizeof hex, " #%02x%02x%02x%02x", byte(run.style.color.r), byte(run.style.color.g),
                      byte(run.style.color.b), byte(run.style.color.a));
        s += hex;
    }
    return s;
}

std::vector<std::string> Parse(std::string_view source, std::string* text = nullptr) {
    RichText parsed;
    TextStyle base;
    // Relative sizes in the cases work from this 36: 150% gives 54, +4 gives 40 and -6px gives 30.
    base.size = 36;
    ParseRichText(source, base, parsed);
    if (text) *text = parsed.text;
    std::vector<std::string> out;
    // Each description is a string of its own, so the result stays valid after the parsed text
    // goes out of scope.
    for (const RichRun& run : parsed.runs)
        out.push_back(Describe(parsed, run));
    return out;
}

} // namespace

TEST(RichTextTest, TagsBecomeStyledRunsAndEverythingElseStaysText) {
    struct Case {
        const char* source;
        const char* text;
        std::vector<std::string> runs;
    };
    // Runs split only where the drawn style changes or a sprite stands. In
    // "<b><size=20>x</b>y</size>z" the bold closer leaves the size open, so y stays at 20. Short
    // colours double each digit, making #1234 into #11223344. A rejected tag stays in the text and
    // does not split the run around it.
    const Case cases[] = {
        {"hello", "hello", {"'hello' 36"}},
        {"a<b>b</b>c", "abc", {"'a' 36", "'b' 36 bold", "'c' 36"}},
        {"<size=50>big <color=#FF0000>red</color></size> small",
         "big red small",
         {"'big ' 50", "'red' 50 #ff0000ff", "' small' 36"}},
        // A closer ends the innermost open tag of its own kind.
        {"<color=#00FF00>g<color=#0000FF>b</color>g</color>w",
         "gbgw",
         {"'g' 36 #00ff00ff", "'b' 36 #0000ffff", "'g' 36 #00ff00ff", "'w' 36"}},
        {"<b><size=20>x</b>y</size>z", "xyz", {"'x' 20 bold", "'y' 20", "'z' 36"}},
        {"<size=150%>a</size><size=+4>b</size><size=-6px>c", "abc", {"'a' 54", "'b' 40", "'c' 30"}},
        {"<color=#F00>a</color><color=#00ff0080>b</color><color=\"blue\">c</color><color=#1234>d",
         "abcd",
         {"'a' 36 #ff0000ff", "'b' 36 #00ff0080", "'c' 36 #0000ffff", "'d' 36 #11223344"}},
        {"<B>x</B><COLOR=red>y</Color>", "xy", {"'x' 36 bold", "'y' 36 #ff0000ff"}},
        // A vertical offset is read and not drawn.
        {"<voffset=0.3em>LVL<size=150%> <voffset=0em>4", "LVL 4", {"'LVL' 36", "' 4' 54"}},
        // Unknown tags, bad values, closers with nothing open and unfinished tags stay as written.
        {"<i>x</i>", "<i>x</i>", {"'<i>x</i>' 36"}},
        {"<size=big>x<color=#GG0000>y<size=0>z",
         "<size=big>x<color=#GG0000>y<size=0>z",
         {"'<size=big>x<color=#GG0000>y<size=0>z' 36"}},
        {"a</b>b</color>", "a</b>b</color>", {"'a</b>b</color>' 36"}},
        {"a<b", "a<b", {"'a<b' 36"}},
        {"1 < 2 > 0 <b>x</b>", "1 < 2 > 0 x", {"'1 < 2 > 0 ' 36", "'x' 36 bold"}},
        // Sprites take no characters and carry the style around them.
        {"a<sprite=3>b<sprite name=\"star\">c<sprite name=heart>",
         "abc",
         {"'a' 36", "sprite#3 36", "'b' 36", "sprite:star 36", "'c' 36", "sprite:heart 36"}},
        {"<size=72><sprite=0></size>", "", {"sprite#0 72"}},
        {"<sprite=-1><sprite=x><sprite name=\"\">",
         "<sprite=-1><sprite=x><sprite name=\"\">",
         {"'<sprite=-1><sprite=x><sprite name=\"\">' 36"}},
    };
    for (const Case& c : cases) {
        std::string text;
        // This call also fills the text that the next check reads, so the two must stay in this
        // order.
        EXPECT_EQ(Parse(c.source, &text), c.runs) << c.source;
        EXPECT_EQ(text, c.text) << c.source;
    }
}

TEST(RichTextTest, PlainTextKeepsTagsAndReusesTheOutput) {
    RichText out;
    TextStyle base;
    base.bold = true;
    // Leaves two runs behind, the second one red, so the plain call below has old content to
    // replace.
    ParseRichText("<b>x</b><color=red>y", base, out);
    SetPlainText("<b>x</b>", base, out);
    ASSERT_EQ(out.runs.size(), 1u);
    EXPECT_EQ(out.text, "<b>x</b>");
    // The bold comes from the base style, as the tags are now ordinary characters.
    EXPECT_TRUE(out.runs[0].style.bold);
    EXPECT_FALSE(out.runs[0].style.colored);
    SetPlainText("", base, out);
    // Empty text gives no run at all, not one run of zero length, so callers cannot count on a
    // first run.
    EXPECT_TRUE(out.runs.empty());
}

TEST(RichTextTest, ColoursParseInEveryWrittenForm) {
    struct Case {
        const char* text;
        bool ok;
        platform::Color expected;
    };
    // Each pair of digits is divided by 255: 33 is 51, giving 0.2, 66 gives 0.4 and 99 gives 0.6.
    // Without alpha digits the colour is opaque. Lengths of 3, 4, 6 and 8 digits are accepted, and
    // five are refused.
    const Case cases[] = {
        {"#fff", true, {1, 1, 1, 1}},
        {"#0000", true, {0, 0, 0, 0}},
        {"#336699", true, {0.2f, 0.4f, 0.6f, 1}},
        {"#33669900", true, {0.2f, 0.4f, 0.6f, 0}},
        {"White", true, {1, 1, 1, 1}},
        {"#12345", false, {}},
        {"336699", false, {}},
        {"#33669G", false, {}},
        {"", false, {}},
        {"teal", false, {}},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so a channel the parser fails to write shows up in the
        // checks below.
        platform::Color got{9, 9, 9, 9};
        EXPECT_EQ(ParseColor(c.text, got), c.ok) << c.text;
        // After a failed parse the output is not checked, so nothing here promises what it holds.
        if (!c.ok) continue;
        // The tolerance is finer than one byte step, about 0.0039, so a channel that is off by one
        // still fails.
        EXPECT_NEAR(got.r, c.expected.r, 1e-3f) << c.text;
        EXPECT_NEAR(got.g, c.expected.g, 1e-3f) << c.text;
        EXPECT_NEAR(got.b, c.expected.b, 1e-3f) << c.text;
        EXPECT_NEAR(got.a, c.expected.a, 1e-3f) << c.text;
    }
}
