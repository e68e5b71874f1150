/*
 * Checks the two steps by which JSON gets into the program. ParseJson and ReadJsonFile give back a
 * document or nothing, with an error that starts with the source's name. JsonReader then hands out
 * typed fields: a wrong one gives the caller's fallback and adds one line to a list of errors
 * shared by all objects from that reader, so reading goes on and every mistake in a document shows
 * at once.
 */
#include "engine/assets/json_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/scratch_dir.h"

using namespace engine;
using testing_support::ScratchDir;

namespace {

// Builds empty arrays inside each other: depth 3 gives [[[]]]. The text is valid JSON at any
// depth, so only the depth limit can refuse it.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(ParseJson, RefusesWhatIsNotJsonOrTooDeepOnceWithTheSourceNamed) {
  struct Case {
    std::string text;
    const char* message;  // empty: the text parses
  };
  // The second and third cases sit on both sides of the limit: 64 levels parse and 65 do not.
  const Case cases[] = {
      {R"({"a": 1})", ""},
      {Nested(MAX_JSON_DEPTH), ""},
      {Nested(MAX_JSON_DEPTH + 1), "nested deeper than 64 levels"},
      {Nested(200000), "nested deeper than 64 levels"},  // would exhaust the stack of any tree walk
      {"{\"a\": 1e400}", "not valid JSON (number overflow parsing '1e400')"},
      {"{\"a\": }", "not valid JSON (parse error at line 1, column 7"},
      {"", "not valid JSON"},
      {"{\"a\": \"\xff\"}", "not valid JSON"},  // not UTF-8
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<Json> json = ParseJson(c.text, "https://example.test/answer", error);
    if (*c.message == '\0') {
      // Cut to 80 characters, as the deepest case is 400000 characters long and would flood the
      // output.
      EXPECT_TRUE(json.has_value()) << c.text.substr(0, 80) << ": " << error;
      continue;
    }
    EXPECT_FALSE(json.has_value()) << c.text.substr(0, 80);
    // Finding the prefix at position 0 means that the message starts with it, so a reader sees
    // first which source was at fault.
    EXPECT_EQ(error.rfind("https://example.test/answer: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ReadJsonFile, NamesAMissingFileAFolderAndAnOversizedFile) {
  ScratchDir dir;
  const std::filesystem::path big = dir.path() / "big.json";
  {
    // The block closes the stream, so the whole file is on disk before its size is looked at.
    std::ofstream out(big);
    // Brackets and quotes add 4 bytes to the limit. The text is still valid JSON, so size is the
    // only reason to refuse it.
    out << "[\"" << std::string(MAX_JSON_BYTES, 'x') << "\"]";
  }
  struct Case {
    std::filesystem::path file;
    const char* message;
  };
  for (const Case& c : {Case{dir.path() / "none.json", "file is missing"}, Case{dir.path(), "is not a regular file"},
                        Case{big, "no document may be larger than 16777216"}}) {
    std::string error;
    EXPECT_FALSE(ReadJsonFile(c.file, error).has_value());
    EXPECT_EQ(error.rfind(c.file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(JsonReader, ReadsRightFieldsAndReportsEachWrongOneWithSourcePathFieldAndExpectation) {
  const Json document = Json::parse(R"({
    "speed": 5.5, "count": 3, "name": "Kira", "on": true, "at": [1, 2, 3], "kind": "SEEK",
    "shop": {"items": [{"price": 10}, 7, {"price": -1}], "tags": ["a", 2]},
    "huge": 1e300, "wrapped": 4294967299, "big": 2147483648, "whole": 2.5, "far": [1e30, 0, 0],
    "Human": {"speed": "fast"}
  })");
  JsonReader reader(document, "data/Shop.json");
  const JsonObject root = reader.Root();
  EXPECT_FLOAT_EQ(root.Float("speed", 0, AtLeast(0)), 5.5f);
  EXPECT_EQ(root.Int("count", 0, Between(1, 200)), 3);
  EXPECT_EQ(root.String("name", ""), "Kira");
  EXPECT_TRUE(root.Bool("on", false));
  EXPECT_EQ(root.Vec3("at", Vector3(0)), Vector3(1, 2, 3));
  EXPECT_EQ(root.Enum("kind", {"NONE", "HIDE", "SEEK"}, 0), 2);
  // A field that is not there gives the fallback without an error, so ok() still holds on the next
  // line.
  EXPECT_EQ(root.Float("missing", 7), 7);
  EXPECT_TRUE(reader.ok());

  // Each wrong field: the fallback, and exactly one error.
  EXPECT_EQ(root.Float("huge", 1), 1);
  // This is 2^32 + 3, which a plain cut to 32 bits would turn into a believable 3.
  EXPECT_EQ(root.Int("wrapped", 1), 1);
  // One more than the largest int, the first value that must be refused.
  EXPECT_EQ(root.Int("big", 1), 1);
  EXPECT_EQ(root.Int("whole", 1), 1);
  // One number out of range refuses the whole vector; the two good zeros are not kept.
  EXPECT_EQ(root.Vec3("far", Vector3(0)), Vector3(0));
  // The field holds 3 and passed earlier with another range. The rule belongs to each read, and
  // Above leaves out its own bound.
  EXPECT_EQ(root.Int("count", 9, Above(3)), 9);
  EXPECT_EQ(root.String("speed", "x"), "x");
  // The 7 is left out, so three entries become two and items[1] below is the third in the
  // document. Its error still says items[2], the place where the author will find it.
  const std::vector<JsonObject> items = root.Object("shop")->Objects("items");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Int("price", 0, AtLeast(0)), 0);
  // One wrong entry empties the whole list of strings, unlike the list of objects above, where the
  // good ones stay.
  EXPECT_TRUE(root.Object("shop")->Strings("tags").empty());
  EXPECT_EQ(root.Object("Human")->Float("speed", 5), 5);
  // Require is how a caller makes a missing field an error; the plain reads let it pass.
  EXPECT_FALSE(root.Require("absent"));
  EXPECT_FALSE(root.Object("name").has_value());

  // The lines come in the order of the reads above, not in the order of the document. Comparing
  // the whole list also proves that no read reported twice and that the good ones reported
  // nothing.
  const std::vector<std::string> expected = {
      "data/Shop.json: field 'huge': expected a number from -1000000 to 1000000, got 1e+300",
      "data/Shop.json: field 'wrapped': expected a whole number from -2147483648 to 2147483647, got 4294967299",
      "data/Shop.json: field 'big': expected a whole number from -2147483648 to 2147483647, got 2147483648",
      "data/Shop.json: field 'whole': expected a whole number from -2147483648 to 2147483647, got 2.5",
      "data/Shop.json: field 'far': expected [x, y, z] with each number from -100000 to 100000, got [1e+30, 0, 0]",
      "data/Shop.json: field 'count': expected a whole number above 3 and at most 2147483647, got 3",
      "data/Shop.json: field 'speed': expected a string, got 5.5",
      "data/Shop.json: object 'shop', field 'items[1]': expected an object, got 7",
      "data/Shop.json: object 'shop.items[2]', field 'price': expected a whole number from 0 to 2147483647, got -1",
      "data/Shop.json: object 'shop', field 'tags[1]': expected a string, got 2",
      "data/Shop.json: object 'Human', field 'speed': expected a number from -1000000 to 1000000, got \"fast\"",
      "data/Shop.json: field 'absent': is missing",
      "data/Shop.json: field 'name': expected an object, got \"Kira\"",
  };
  EXPECT_EQ(reader.errors(), expected);
}

TEST(JsonReader, ADocumentThatIsNotAnObjectReadsAsEmptyWithOneError) {
  const Json document = Json::parse(R"([1, 2])");
  JsonReader reader(document, "remote_config.json");
  const JsonObject root = reader.Root();
  EXPECT_EQ(root.Int("a", 4), 4);
  EXPECT_TRUE(root.Keys().empty());
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_EQ(reader.errors()[0], "remote_config.json: expected an object at the top level, got [1, 2]");
}

TEST(JsonReader, ALongOrBrokenStringIsCutShortAtACharacterBoundaryInTheMessage) {
  Json document;
  // The é takes bytes 40 and 41, so a cut after 40 bytes would leave half a character and broken
  // UTF-8. The message has to stop after the 39 letters.
  document["name"] = std::string(39, 'a') + "\xc3\xa9" + std::string(100, 'b');  // é across the cut
  JsonReader reader(document, "f");
  // Read as a number on purpose: the refusal is what puts the text into a message.
  reader.Root().Int("name", 0);
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_NE(reader.errors()[0].find("got \"" + std::string(39, 'a') + "...\""), std::string::npos) << reader.errors()[0];
}

}  // namespace
