/*
 * Feeds marked-up strings to ParseRichText and compares the resulting runs, each a piece of text
 * with its complete style. A tag changes one property of the surrounding style and its closing tag
 * restores the previous value, so the expected runs can be traced from BASE. Text that fails to
 * parse as a tag must come through unchanged. StripRichText and ParseColor are checked separately
 * at the end.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"

using namespace engine::ui;

namespace {

// The size of 20 is also what the percentage test scales from.
const TextStyle BASE{20, Color::White(), false};

TextStyle With(float size, Color color, bool bold = false) { return {size, color, bold}; }

const Color RED = Color::FromRgba32(0xFF0000FF);

TEST(RichText, PlainTextIsOneRunInTheBaseStyle) {
  EXPECT_EQ(ParseRichText("Level 3", BASE), (std::vector<TextRun>{{"Level 3", BASE}}));
  // Empty input gives no runs at all, not a single empty one, so callers cannot assume a first run
  // exists.
  EXPECT_TRUE(ParseRichText("", BASE).empty());
}

TEST(RichText, SizeAndColorTagsApplyToTheirSpan) {
  const auto runs = ParseRichText("Get <size=40>100</size> <color=red>gold</color>!", BASE);
  EXPECT_EQ(runs, (std::vector<TextRun>{
                      {"Get ", BASE}, {"100", With(40, Color::White())}, {" ", BASE}, {"gold", With(20, RED)}, {"!", BASE}}));
}

TEST(RichText, NestedTagsRestoreTheOuterStyleWhenTheyClose) {
  // Closing the inner colour must return to green, not to the base white, and leave the size at
  // 30. Closing the size then leaves the green in place.
  const auto runs = ParseRichText("<color=#00FF00>a<size=30>b<color=red>c</color>d</size>e</color>f", BASE);
  const Color green = Color::FromRgba32(0x00FF00FF);
  EXPECT_EQ(runs, (std::vector<TextRun>{{"a", With(20, green)},
                                        {"b", With(30, green)},
                                        {"c", With(30, RED)},
                                        {"d", With(30, green)},
                                        {"e", With(20, green)},
                                        {"f", BASE}}));
}

TEST(RichText, OverlappingTagsOfDifferentKindsCloseIndependently) {
  // Bold closes while the colour opened after it is still active, so each kind of tag needs its
  // own nesting.
  const auto runs = ParseRichText("<b><color=red>x</b>y</color>z", BASE);
  EXPECT_EQ(runs, (std::vector<TextRun>{{"x", With(20, RED, true)}, {"y", With(20, RED)}, {"z", BASE}}));
}

TEST(RichText, ColourFormsAllParse) {
  // Short forms double each digit, so F80 becomes FF8800, and a missing alpha counts as FF. Names
  // ignore case, and quotes around the value are accepted.
  const std::pair<const char*, unsigned> cases[] = {
      {"#FF8000", 0xFF8000FF}, {"#ff800080", 0xFF800080}, {"#F80", 0xFF8800FF}, {"#F808", 0xFF880088},
      {"red", 0xFF0000FF},     {"Yellow", 0xFFFF00FF},    {"\"#00FF00\"", 0x00FF00FF},
  };
  for (const auto& [value, rgba] : cases) {
    const auto runs = ParseRichText(std::string("<color=") + value + ">x</color>", BASE);
    ASSERT_EQ(runs.size(), 1u) << value;
    EXPECT_EQ(runs[0].style.color, Color::FromRgba32(rgba)) << value;
  }
}

TEST(RichText, SizeCanBeAPercentageOfTheSurroundingSize) {
  const auto runs = ParseRichText("<size=50%>half</size>", BASE);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].style.size, 10);
}

// Anything that is not a well-formed known tag is shown exactly as written.
TEST(RichText, MalformedAndUnknownTagsStayLiteral) {
  const char* cases[] = {
      "<size=abc>x",     "<size=>x",       "<size=-4>x",  "<size=12px>x", "<color=#GG0000>x", "<color=#12345>x",
      "<color=mauve>x",  "<colour=red>x",  "<i>x</i>",    "a < b",         "x</size>",         "x</color>",
      "<b=1>x",          "</b=2>x",        "<size=10",
  };
  for (const char* text : cases) {
    const auto runs = ParseRichText(text, BASE);
    // A single run shows that a rejected tag does not even split the text around it.
    ASSERT_EQ(runs.size(), 1u) << text;
    EXPECT_EQ(runs[0], (TextRun{text, BASE}));
  }
}

TEST(RichText, ABrokenTagBeforeAGoodOneLeavesTheGoodOneWorking) {
  EXPECT_EQ(ParseRichText("1 < 2 <color=red>yes</color>", BASE),
            (std::vector<TextRun>{{"1 < 2 ", BASE}, {"yes", With(20, RED)}}));
  // The first bracket cannot begin a tag, so it stays as text, and the search has to start again
  // at the second one.
  EXPECT_EQ(ParseRichText("<<b>x", BASE), (std::vector<TextRun>{{"<", BASE}, {"x", With(20, Color::White(), true)}}));
}

TEST(RichText, TagsLeftOpenRunToTheEnd) {
  const auto runs = ParseRichText("a<size=30>b", BASE);
  EXPECT_EQ(runs, (std::vector<TextRun>{{"a", BASE}, {"b", With(30, Color::White())}}));
}

TEST(RichText, StrippingRemovesOnlyRealTags) {
  // The unknown tag survives, so stripping follows the same rules as parsing and leaves what would
  // be shown on screen.
  EXPECT_EQ(StripRichText("<b>Win</b> <size=30><color=red>x2</color></size> <z>"), "Win x2 <z>");
}

TEST(Colors, ParseRejectsWhatIsNotAColour) {
  // Hex colours need 3, 4, 6 or 8 digits, so 1, 5 and 7 fail. The trailing space in the last entry
  // shows that names are not trimmed.
  for (const char* bad : {"", "#", "#1", "#12345", "#1234567", "#GGGGGG", "rouge", "red "}) {
    EXPECT_FALSE(ParseColor(bad).has_value()) << bad;
  }
}

}  // namespace
