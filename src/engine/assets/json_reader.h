#pragma once
// Reading JSON documents that are not scenes: data tables, settings files, server answers.
//
//   std::string error;
//   std::optional<Json> json = ReadJsonFile(file, error);  // or ParseJson(text, url, error)
//   if (!json) return Log::Problem(error);
//   JsonReader reader(*json, file.string());
//   const JsonObject root = reader.Root();
//   speed = root.Float("speed", speed, AtLeast(0));
//   for (const JsonObject& item : root.Objects("items")) price = item.Int("price", 0, Between(0, 99999));
//   for (const std::string& e : reader.errors()) Log::Problem(e);
//
// A field that is there but of the wrong type, or a number outside its range, records one
// error, "<source>: object '<path>', field '<field>': expected <what>, got <what it is>", and
// the read returns the fallback; a missing field returns the fallback silently (Require says
// when it must be there). Paths are written as in the document: "Human", "items[3]",
// "shop.items[3]". Nothing here throws, and no document deeper than MAX_JSON_DEPTH or larger
// than MAX_JSON_BYTES is ever built, so code that walks a parsed document cannot be driven
// into a deep recursion by it.
//
// Every number read has a range. A read without one still refuses what the game cannot hold:
// a float beyond ±FLOAT_LIMIT, a whole number outside 32 bits, a coordinate beyond
// ±WORLD_LIMIT. A Range narrows that (AtLeast(0), Above(0), Between(1, 200)).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace engine {

using Json = nlohmann::json;

// Far above anything the game ships (its deepest file nests 12 levels, its largest is a few
// hundred kilobytes) and far below what would exhaust the stack or the memory.
inline constexpr int MAX_JSON_DEPTH = 64;
inline constexpr size_t MAX_JSON_BYTES = size_t{16} << 20;

// No quantity of the game comes near a million; a bigger number is a slip of the keyboard or a
// broken file, and as a float it would already have lost the precision the game counts on.
inline constexpr double FLOAT_LIMIT = 1e6;
// A hundred kilometres from the origin: no level is a thousandth of that, and the physics and
// the scene queries keep their precision well inside it.
inline constexpr double WORLD_LIMIT = 1e5;
inline constexpr double INFINITE_BOUND = std::numeric_limits<double>::infinity();

// The numbers a field accepts, from `min` to `max` (both included; `min` excluded when
// `aboveMin`). An infinite bound leaves the read's own limit in force.
struct Range {
  double min = -INFINITE_BOUND;
  double max = INFINITE_BOUND;
  bool aboveMin = false;

  bool Contains(double value) const { return (aboveMin ? value > min : value >= min) && value <= max; }
  // This range within `limits` (the tighter bound of each side).
  Range Within(const Range& limits) const;
  // "from 0 to 100", "above 0 and at most 1000000".
  std::string Describe() const;
};

inline Range Between(double min, double max) { return {min, max, false}; }
inline Range AtLeast(double min) { return {min, INFINITE_BOUND, false}; }
inline Range Above(double min) { return {min, INFINITE_BOUND, true}; }
inline Range AtMost(double max) { return {-INFINITE_BOUND, max, false}; }

// The limits each kind of read holds every number to.
inline constexpr Range FLOAT_LIMITS{-FLOAT_LIMIT, FLOAT_LIMIT, false};
inline constexpr Range DOUBLE_LIMITS{-9007199254740992.0, 9007199254740992.0, false};  // exact in a double
inline constexpr Range INT_LIMITS{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), false};
inline constexpr Range WORLD_LIMITS{-WORLD_LIMIT, WORLD_LIMIT, false};

// Parses `text`; on failure returns nothing and sets `error` to "<source>: <what is wrong>".
// `source` names where the text came from (a file, a URL) in that message.
std::optional<Json> ParseJson(std::string_view text, std::string_view source, std::string& error);
// Reads and parses a file, refusing one that is missing, not a regular file or too large.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

// The checks behind every typed read, shared with the scene loader's LoadContext: each returns
// the value when `value` has the type and lies in `range` (within the read's limits), else
// nothing, with `expected` saying what was wanted and what was found.
namespace json_check {
std::optional<double> Number(const Json& value, const Range& range, std::string& expected);
std::optional<float> Float(const Json& value, const Range& range, std::string& expected);
std::optional<int> Int(const Json& value, const Range& range, std::string& expected);
std::optional<bool> Bool(const Json& value, std::string& expected);
std::optional<std::string> String(const Json& value, std::string& expected);
std::optional<Vector2> Vec2(const Json& value, const Range& range, std::string& expected);
std::optional<Vector3> Vec3(const Json& value, const Range& range, std::string& expected);
// A short account of a value for a message: a number as written, a string quoted and cut
// short, else its type ("a list", "an object").
std::string Describe(const Json& value);
}  // namespace json_check

class JsonReader;

// One object of a document and where it is; what its reads find wrong goes to its reader.
class JsonObject {
 public:
  JsonObject(const Json& value, std::string path, JsonReader& reader) : value_(&value), path_(std::move(path)), reader_(&reader) {}

  const std::string& path() const { return path_; }
  const Json& json() const { return *value_; }
  bool Has(const char* field) const;
  // The field's raw value, or null when it is missing (for shapes the typed reads do not cover).
  const Json* Find(const char* field) const;
  // Records "is missing" when the field is not there; true when it is.
  bool Require(const char* field) const;
  // Records a problem with `field` of this object.
  void Error(std::string_view field, std::string_view message) const;

  float Float(const char* field, float fallback, const Range& range = {}) const;
  double Double(const char* field, double fallback, const Range& range = {}) const;
  int Int(const char* field, int fallback, const Range& range = {}) const;
  bool Bool(const char* field, bool fallback) const;
  std::string String(const char* field, std::string fallback) const;
  Vector2 Vec2(const char* field, Vector2 fallback, const Range& range = {}) const;
  Vector3 Vec3(const char* field, Vector3 fallback, const Range& range = {}) const;
  // One of `names`, written by name; its index. An unknown name is an error.
  int Enum(const char* field, const std::vector<std::string_view>& names, int fallback) const;

  // Lists of one type; a list with an element of another type is an error and reads as empty.
  std::vector<float> Floats(const char* field, const Range& range = {}) const;
  std::vector<int> Ints(const char* field, const Range& range = {}) const;
  std::vector<std::string> Strings(const char* field) const;

  // A member object; nothing when missing (silently) or not an object (an error).
  std::optional<JsonObject> Object(const char* field) const;
  // The objects of a list ("items[0]", "items[1]", ...); an element that is not an object is an
  // error and is left out.
  std::vector<JsonObject> Objects(const char* field) const;
  // The member names, in the document's order (tables keyed by name).
  std::vector<std::string> Keys() const;

 private:
  const Json* value_;
  std::string path_;
  JsonReader* reader_;
};

// The reading of one document: where its errors are collected. Keep it while its objects are
// read.
class JsonReader {
 public:
  // `source` names the document in every error (a file path or a URL).
  JsonReader(const Json& document, std::string source);

  const std::string& source() const { return source_; }
  // The top-level object; when the document is not an object that is an error and the root
  // reads as empty.
  JsonObject Root();

  void Error(const std::string& path, std::string_view field, std::string_view message);
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  // Every error in one line, "; " between them.
  std::string ErrorText() const;

 private:
  const Json* document_;
  std::string source_;
  std::vector<std::string> errors_;
};

}  // namespace engine
