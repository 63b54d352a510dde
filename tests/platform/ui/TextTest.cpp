// Text measurement, line breaking, alignment and glyph upload with the real font, and the
// fixed-advance estimate without it.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Font.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <filesystem>

using namespace platform::ui;
using platform::Object;
using ui_test::Vec2;

namespace {

bool FontPresent() {
    return std::filesystem::exists(UiService::kDefaultFontPath);
}

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body or in SetUp; from SetUp it also keeps the body from running.
#define REQUIRE_FONT()                                                                                       \
    if (!FontPresent()) GTEST_SKIP() << "no " << UiService::kDefaultFontPath

// Layout of `source` at `size` straight through the font, no engine.
class FontLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_FONT();
        // The font's metrics are in units of this opening size, 48, so the tests multiply them by
        // size / 48 to compare them with laid-out text.
        ASSERT_TRUE(font.Open(UiService::kDefaultFontPath, 48, UiService::kDefaultBoldFontPath));
    }
    // The result is a reference to the fixture's one layout, which each call to Lay or Width
    // builds again, so it describes the latest text laid out.
    const TextLayout& Lay(std::string_view source, TextSettings settings = {}, float size = 36) {
        TextStyle base;
        base.size = size;
        ParseRichText(source, base, parsed);
        layout.Build(parsed, font, nullptr, settings);
        return layout;
    }
    // Wrapping is off so that no box width can break the text: the result is the text's own width,
    // which other tests use to size their boxes.
    float Width(std::string_view source, float size = 36) {
        TextSettings unwrapped;
        unwrapped.wrap = false;
        return Lay(source, unwrapped, size).Size().x;
    }

    testing_support::LogCapture logs;
    Font font;
    RichText parsed;
    TextLayout layout;
};

} // namespace

TEST_F(FontLayoutTest, WidthsComeFromTheFontsAdvancesAndKerning) {
    // Text at 36 from a font opened at 48: every advance, kerning and line height shrinks to 0.75
    // of the font's own number.
    float scale = 36.0f / 48.0f;
    int a = font.Glyph(U'A', false), v = font.Glyph(U'V', false);
    EXPECT_LT(font.Kerning(a, v), 0) << "DejaVu Sans kerns AV";
    // The kerning is negative, so adding it draws the pair closer than the two advances alone
    // would.
    EXPECT_NEAR(Width("AV"), (font.Advance(a) + font.Advance(v) + font.Kerning(a, v)) * scale, 1e-3f);
    EXPECT_NEAR(Width("Hello", 72), 2 * Width("Hello", 36), 1e-3f);
    EXPECT_GT(Width("WWW"), 2 * Width("iii"));
    EXPECT_GT(Width("<b>Hello</b>"), Width("Hello"));
    // The 72 'a' is as wide as two at 36, and the plain one after the closing tag is back at 36,
    // so together they make three.
    EXPECT_NEAR(Width("<size=72>a</size>a"), 3 * Width("a"), 1e-3f);
    EXPECT_NEAR(Width("Hello   "), Width("Hello"), 1e-3f) << "trailing spaces take no width";
    // Both lookups must give the same glyph index: a code point the font lacks is shown as U+FFFD,
    // the replacement character.
    EXPECT_EQ(font.Glyph(U'\U0010FFFD', false), font.Glyph(U'\uFFFD', false)) << "a missing glyph falls back";

    float line = Lay("x").Size().y;
    EXPECT_NEAR(line, font.LineHeight() * scale, 1e-3f);
    // Three newlines make four lines, 'x', 'y', an empty one and 'z', and the empty one is as tall
    // as the others.
    EXPECT_NEAR(Lay("x\ny\n\nz").Size().y, 4 * line, 1e-3f);
    EXPECT_EQ(Lay("x\ny\n\nz").LineCount(), 4);
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(Lay("").LineCount(), 0);
}

TEST_F(FontLayoutTest, WrapsAtTheLastSpaceThatFitsAndInsideWordsThatDoNot) {
    TextSettings s;
    // Room for two words and the space between them, with one unit to spare so that rounding
    // cannot push 'bbbb' down. The text then breaks into 'aaaa bbbb', 'cccc dddd' and 'e'.
    s.width = Width("aaaa bbbb") + 1;
    const TextLayout& words = Lay("aaaa bbbb cccc dddd e", s);
    ASSERT_EQ(words.LineCount(), 3);
    EXPECT_NEAR(words.LineWidth(0), Width("aaaa bbbb"), 1e-3f);
    EXPECT_NEAR(words.LineWidth(1), Width("cccc dddd"), 1e-3f);
    EXPECT_NEAR(words.LineWidth(2), Width("e"), 1e-3f);
    // Lines after a wrap start at the box's left edge.
    EXPECT_NEAR(words.Glyphs()[10].x, 0, 1e-3f); // the first 'c'

    // Three letters fit and a fourth does not. With no space to break at, the ten letters split
    // inside the word as 3 + 3 + 3 + 1, which is four lines.
    s.width = Width("mmm") + 0.5f;
    const TextLayout& long_word = Lay("mmmmmmmmmm", s);
    EXPECT_EQ(long_word.LineCount(), 4);
    for (int i = 0; i < long_word.LineCount(); ++i)
        EXPECT_LE(long_word.LineWidth(i), s.width) << "line " << i;

    // The box is still only three letters wide, but without wrapping the width breaks nothing.
    s.wrap = false;
    EXPECT_EQ(Lay("aaaa bbbb cccc dddd e", s).LineCount(), 1);
}

TEST_F(FontLayoutTest, AlignmentAndTruncationPlaceLinesInTheBox) {
    // The width and line height are measured first because the expected positions are made from
    // the room they leave in the 300 x 200 box.
    float w = Width("ab");
    float line = Lay("x").Size().y;
    struct Case {
        TextAnchor alignment;
        float x, topOfBlock;
    };
    // Left and top alignment use none of the spare room, centre half of it and right and bottom
    // all of it. Vertical positions count down from the top of the box.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::MiddleCenter, (300 - w) / 2, (200 - line) / 2},
        {TextAnchor::LowerRight, 300 - w, 200 - line},
    };
    for (const Case& c : cases) {
        TextSettings s;
        s.width = 300;
        s.height = 200;
        s.alignment = c.alignment;
        const TextLayout& l = Lay("ab", s);
        EXPECT_NEAR(l.Glyphs()[0].x, c.x, 1e-3f) << static_cast<int>(c.alignment);
        // A glyph is placed by its baseline, which lies one ascent below the top of its line; the
        // ascent is scaled from 48 to 36.
        EXPECT_NEAR(l.Glyphs()[0].baseline, c.topOfBlock + font.Ascent() * 36 / 48, 1e-3f)
            << static_cast<int>(c.alignment);
    }

    TextSettings s;
    s.width = 300;
    // Two whole lines fit and half of a third. Truncation drops a line that does not fit
    // completely, so 'one' and 'two' stay.
    s.height = line * 2.5f;
    s.overflow = TextOverflow::Truncate;
    const TextLayout& l = Lay("one\ntwo\nthree\nfour", s);
    EXPECT_EQ(l.LineCount(), 2);
    // Three letters from each kept line; the newline between them makes no glyph.
    EXPECT_EQ(l.Glyphs().size(), 6u);
    // The same box with Overflow keeps all four lines, although they run past its bottom.
    s.overflow = TextOverflow::Overflow;
    EXPECT_EQ(Lay("one\ntwo\nthree\nfour", s).LineCount(), 4);
}

class TextLabelTest : public ui_test::UiTest {
protected:
    Text* Label(Object* parent, std::string_view text, Vec2 size, float fontSize = 36) {
        auto* t = Centered("Label", parent, size)->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        return t;
    }
    // A member of this fixture is destroyed before its base class's part, so a test that hands the
    // factory to the UI takes it back with SetTextureFactory(nullptr) at its end.
    ui_test::FakeTextureFactory factory;
};

TEST_F(TextLabelTest, WithoutTheFontTextIsEstimatedAndNotDrawn) {
    // The path is replaced before the label exists, so its first measurement already finds no
    // font.
    ui->SetDefaultFontPath("/nonexistent/Missing.ttf");
    ui->SetTextureFactory(&factory);
    Text* t = Label(MakeCanvas(), "abcd", {400, 100}, 40);
    // The estimate gives each character 0.6 of the font size: 4 x 0.6 x 40 = 96.
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 4 * 0.6f * 40);
    EXPECT_TRUE(logs.Contains("/nonexistent/Missing.ttf", platform::log::Level::Warning));
    Step();
    // A texture factory is set, so the empty draw list comes from the missing font and not from
    // having nowhere to upload.
    EXPECT_TRUE(ui->DrawList().Quads().empty());
    ui->SetTextureFactory(nullptr);
}

TEST_F(TextLabelTest, GlyphsAreUploadedOnceAndDrawnFromTheAtlas) {
    REQUIRE_FONT();
    ui->SetTextureFactory(&factory);
    Text* t = Label(MakeCanvas(), "Hi", {400, 100}, 48);
    t->SetColor({1, 0, 0, 1});
    Step();
    auto quads = ui->DrawList().Quads();
    ASSERT_EQ(quads.size(), 2u);
    ASSERT_EQ(factory.textures.size(), 1u);
    const auto& [id, page] = *factory.textures.begin();
    // On the 1080 x 1920 screen the label is centred at (540, 960), and its 400 x 100 box reaches
    // 200 to each side and 50 up and down. Both glyphs share one page, so both quads name the same
    // texture.
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, id);
        EXPECT_TRUE(q.alphaTexture);
        EXPECT_EQ(q.color, (platform::Color{1, 0, 0, 1}));
        // Inside the label: x 340..740, and at the top of it (draw-list y is down: 910..1010).
        EXPECT_GE(q.corners[0].x, 340);
        EXPECT_LE(q.corners[1].x, 740);
        EXPECT_GE(q.corners[0].y, 910);
        EXPECT_LE(q.corners[2].y, 1010);
    }
    EXPECT_LT(quads[0].corners[1].x, quads[1].corners[1].x) << "'H' before 'i'";
    // Pixels are four bytes each, and the count starts at byte 3 to read only the alpha, where a
    // glyph's shape is. Over 100 non-zero values show that real glyph images arrived and not an
    // empty page.
    int inked = 0;
    for (size_t i = 3; i < page.pixels.size(); i += 4)
        inked += page.pixels[i] > 0;
    EXPECT_GT(inked, 100);

    int creates = factory.creates, updates = factory.updates;
    Step(3);
    EXPECT_EQ(factory.creates + factory.updates, creates + updates) << "an unchanged label uploads nothing";
    t->SetText("Hi!");
    Step();
    // 'H' and 'i' are already on the page and '!' still fits there, so no second texture is
    // created.
    EXPECT_EQ(factory.creates, creates);
    EXPECT_EQ(factory.updates, updates + 1) << "one new glyph, one page update";
    EXPECT_EQ(ui->DrawList().Quads().size(), 3u);

    // Taking the factory away makes the UI destroy the page it created; only DestroyTexture
    // removes entries from the map checked next.
    ui->SetTextureFactory(nullptr);
    EXPECT_TRUE(factory.textures.empty());
}

TEST_F(TextLabelTest, InlineSpritesTakeRoomAndDrawTheirImage) {
    REQUIRE_FONT();
    // The icons have to be in the sprite set before the labels are measured, or 'star' would be as
    // unknown as 'nope'.
    AddDefaultIcons(ui->Sprites());
    ui->SetTextureFactory(&factory);
    Text* plain = Label(MakeCanvas(), "ab", {600, 100});
    Text* withSprite = Label(&plain->GetObject(), "a<sprite name=\"star\">b", {600, 100});
    Text* missing = Label(&plain->GetObject(), "a<sprite name=\"nope\">b", {600, 100});
    // The sprite adds 33.75 for its square and 3.6 beside it, 37.35 in all.
    EXPECT_NEAR(withSprite->PreferredWidth() - plain->PreferredWidth(),
                36 * 45.0f / 48 /* the line's ascent, square */ + 3.6f /* a tenth of the size */, 0.5f);
    // A sprite name that is not found takes no room, so the text measures like plain 'ab'.
    EXPECT_NEAR(missing->PreferredWidth(), plain->PreferredWidth(), 1e-3f);
    // Only the Text components are switched off. The object of `plain` has to stay active because
    // the label with the sprite is its child.
    plain->SetEnabled(false);
    missing->SetEnabled(false);
    Step();
    int spriteQuads = 0;
    // Glyph quads are alpha textures and the sprite's is not, which tells them apart. The one
    // label left enabled gives exactly one such quad.
    for (const auto& q : ui->DrawList().Quads())
        if (!q.alphaTexture) {
            ++spriteQuads;
            EXPECT_EQ(q.texture, ui->Sprites().Find("star")->Texture());
        }
    EXPECT_EQ(spriteQuads, 1);
    ui->SetTextureFactory(nullptr);
}

TEST_F(TextLabelTest, LabelsMeasureThemselvesForLayout) {
    REQUIRE_FONT();
    Object* canvas = MakeCanvas();
    Object* column = Centered("Column", canvas, {300, 1000});
    // Children are stretched to the column's width but not its height, so each label's height
    // comes from its own text.
    column->AddComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    Text* shortLabel = Label(column, "One line", {10, 10});
    Text* longLabel =
        Label(column, "This sentence is much too long to fit on one line of the column", {10, 10});
    Text* fitted = Label(canvas, "Fit me", {10, 10});
    auto* fitter = fitted->GetObject().AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Runs the layout directly, with no frame stepped, so the rectangles below can be read at
    // once.
    ui->LayoutNow();

    // The short label takes one line at the column's width, so its height serves as the unit for
    // the checks below.
    float line = shortLabel->PreferredHeight(300);
    EXPECT_FLOAT_EQ(RectOf(&shortLabel->GetObject()).Size().y, line);
    EXPECT_FLOAT_EQ(RectOf(&longLabel->GetObject()).Size().x, 300);
    EXPECT_GE(RectOf(&longLabel->GetObject()).Size().y, 2 * line) << "wrapped at the column's width";
    // The height given by the layout group and the lines the text really broke into must agree.
    // The quotient is rounded because both heights are floats.
    EXPECT_EQ(longLabel->CurrentLayout().LineCount(),
              static_cast<int>(std::lround(RectOf(&longLabel->GetObject()).Size().y / line)));
    // The fitter replaces the 10 x 10 the label was made with by the text's own preferred size.
    EXPECT_FLOAT_EQ(RectOf(&fitted->GetObject()).Size().x, fitted->PreferredWidth());
    EXPECT_FLOAT_EQ(RectOf(&fitted->GetObject()).Size().y, line);
}
