/*
 * Turns JSON text into a size- and depth-limited tree and reads typed values from it, with a
 * fallback for whatever is absent or wrong. ReadJsonFile feeds ParseJson; a JsonReader over the
 * result hands out JsonObject views, whose typed reads pass through ReadField or ReadList to the
 * json_check functions. A failed check only fills a text; the object adds its path and field, and
 * the reader collects the line. Views hold plain pointers to the tree and the reader, so both must
 * stay alive and in place while views are in use.
 */
#include "engine/assets/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// A bound as a person writes it: whole numbers without an exponent.
std::string FormatNumber(double value) {
  char text[32];
  // With %g a limit of 1000000 would read 1e+06. From 1e15 on the exponent form is used, so the
  // output stays short enough for the buffer.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%g", value);
  }
  return text;
}

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence, so a message stays
// valid text wherever it is written.
std::string Shortened(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[cut] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the cut
  // lies inside a character and moves back to that character's lead byte. With a limit of 40 and a
  // three-byte character at bytes 39 to 41, the cut moves from 40 to 39 and the whole character
  // goes.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

constexpr size_t DESCRIBED_STRING_LIMIT = 40;
// Enough to show a vector with one number too many, such as [1, 2, 3, 4] where [x, y, z] was
// wanted.
constexpr size_t DESCRIBED_LIST_LIMIT = 4;

// A short list of numbers as written ("[0, 1e+300, 0]"), anything else as "a list".
std::string ShortList(const Json& list) {
  // all_of is true for an empty list, which is why emptiness is tested separately below.
  const bool numbers = std::all_of(list.begin(), list.end(), [](const Json& v) { return v.is_number(); });
  if (!numbers || list.empty() || list.size() > DESCRIBED_LIST_LIMIT) return "a list";
  std::string text = "[";
  for (const Json& v : list) text += (text.size() > 1 ? ", " : "") + v.dump();
  return text + "]";
}

std::string Expected(std::string_view what, const Json& value) {
  return "expected " + std::string(what) + ", got " + json_check::Describe(value);
}

// Reads a list of exactly N numbers, all or nothing: one bad element or a wrong length refuses the
// whole vector, and the message shows the list as found. The caller's range can narrow the world
// limits but not widen them.
template <int N, class Vector>
std::optional<Vector> ReadVector(const Json& value, const Range& range, const char* shape, std::string& expected) {
  const Range bounded = range.Within(WORLD_LIMITS);
  const auto inRange = [&](const Json& v) { return v.is_number() && bounded.Contains(v.get<double>()); };
  if (!value.is_array() || value.size() != N || !std::all_of(value.begin(), value.end(), inRange)) {
    expected = Expected(std::string(shape) + " with each number " + bounded.Describe(), value);
    return std::nullopt;
  }
  Vector out;
  // The numbers already lie within ±WORLD_LIMIT, so narrowing to float cannot overflow.
  for (int i = 0; i < N; ++i) out[i] = value[static_cast<size_t>(i)].get<float>();
  return out;
}

}  // namespace

// --- Ranges -------------------------------------------------------------------------------------

Range Range::Within(const Range& limits) const {
  // Takes the higher minimum and the lower maximum. Above(0) within FLOAT_LIMITS becomes min 0,
  // max 1000000 with 0 still excluded. Ranges that do not overlap end with min above max, and
  // Contains() then accepts nothing.
  Range r;
  r.min = std::max(min, limits.min);
  // The lower bound is exclusive if the side that supplied it excludes it; on a tie, either side's
  // exclusion is enough.
  r.aboveMin = (r.min == min && aboveMin) || (r.min == limits.min && limits.aboveMin);
  r.max = std::min(max, limits.max);
  return r;
}

// Worded to follow "a number " or "with each number ". A default Range narrowed by FLOAT_LIMITS
// reads "from -1000000 to 1000000"; the one-sided and empty forms arise for ranges that still have
// an infinite bound.
std::string Range::Describe() const {
  const bool hasMin = std::isfinite(min);
  const bool hasMax = std::isfinite(max);
  if (hasMin && hasMax) {
    return aboveMin ? "above " + FormatNumber(min) + " and at most " + FormatNumber(max)
                    : "from " + FormatNumber(min) + " to " + FormatNumber(max);
  }
  if (hasMin) return (aboveMin ? "above " : "of at least ") + FormatNumber(min);
  if (hasMax) return "of at most " + FormatNumber(max);
  return "";
}

// --- Parsing ------------------------------------------------------------------------------------

std::optional<Json> ParseJson(std::string_view text, std::string_view source, std::string& error) {
  const std::string where(source);
  if (text.size() > MAX_JSON_BYTES) {
    error = where + ": " + std::to_string(text.size()) + " bytes; no document may be larger than " +
            std::to_string(MAX_JSON_BYTES);
    return std::nullopt;
  }
  // The parser itself walks a document with a stack of its own, but everything that walks the
  // built tree (copies, comparisons, dumps, our readers) recurses: nothing deeper than the limit
  // is ever kept. A container refused here is skipped, not built, and the document then fails.
  bool tooDeep = false;
  // The parser calls this with the number of containers already open, so the outermost one arrives
  // with depth 0. Depths 0 to 63 pass, which makes 64 nested levels, and a container opening at
  // depth 64 sets the flag.
  const Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= MAX_JSON_DEPTH) tooDeep = true;
    // Once the flag is set everything that follows is discarded too, so the tree stops growing
    // while the parser scans the rest of the text.
    return !tooDeep;
  };
  try {
    Json parsed = Json::parse(text.begin(), text.end(), limitDepth);
    // A refusal by the callback does not throw, so parse() returns normally with parts left out.
    // Without this test a truncated document would pass for a complete one.
    if (tooDeep) {
      error = where + ": lists and objects nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
              " levels; no content needs that many";
      return std::nullopt;
    }
    return parsed;
  } catch (const Json::exception& e) {  // a syntax error, or a number too large for a double
    std::string what = e.what();
    // The library starts its messages with a tag such as "[json.exception.parse_error.101] ".
    // Cutting after the first "] " leaves the part that tells the reader what is wrong and where.
    if (const size_t bracket = what.find("] "); what.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos) {
      what = what.substr(bracket + 2);
    }
    error = where + ": not valid JSON (" + what + ")";
  } catch (const std::bad_alloc&) {
    error = where + ": too large to read";
  }
  return std::nullopt;
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    error = file.string() + ": file is missing or cannot be read";
    return std::nullopt;
  }
  // Opening a pipe could block and a device might never end, so both are turned away before the
  // stream is opened, as are folders.
  if (!std::filesystem::is_regular_file(status)) {
    error = file.string() + ": is not a regular file";
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is not loaded just to be refused. If the size
  // cannot be found the read goes ahead, and ParseJson applies the same limit to the text.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > MAX_JSON_BYTES) {
    error = file.string() + ": " + std::to_string(size) + " bytes; no document may be larger than " +
            std::to_string(MAX_JSON_BYTES);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    error = file.string() + ": file is missing or cannot be read";
    return std::nullopt;
  }
  // An empty file streams nothing; the parser reports it as what it is.
  std::stringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), file.string(), error);
}

// --- Typed checks -------------------------------------------------------------------------------

namespace json_check {

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.dump();
    case Json::value_t::string: return "\"" + Shortened(value.get_ref<const std::string&>(), DESCRIBED_STRING_LIMIT) + "\"";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::null: return "null";
    case Json::value_t::array: return ShortList(value);
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

std::optional<double> Number(const Json& value, const Range& range, std::string& expected) {
  const Range bounded = range.Within(DOUBLE_LIMITS);
  if (!value.is_number() || !bounded.Contains(value.get<double>())) {
    expected = Expected("a number " + bounded.Describe(), value);
    return std::nullopt;
  }
  return value.get<double>();
}

// The range is tested while the value is still a double. 1e300 is refused there, before a cast to
// float that could not hold it.
std::optional<float> Float(const Json& value, const Range& range, std::string& expected) {
  const Range bounded = range.Within(FLOAT_LIMITS);
  if (!value.is_number() || !bounded.Contains(value.get<double>())) {
    expected = Expected("a number " + bounded.Describe(), value);
    return std::nullopt;
  }
  return static_cast<float>(value.get<double>());
}

// Accepts only numbers the parser stored as integers: 3 passes, while 3.0 is a float to the parser
// and is refused. An integer too long for 64 bits is stored as a float as well and fails the same
// way.
std::optional<int> Int(const Json& value, const Range& range, std::string& expected) {
  const Range bounded = range.Within(INT_LIMITS);
  // Unsigned and signed values are compared as what they are: a value past 64 bits or 32 bits
  // must not wrap into the range.
  const bool inRange = value.is_number_unsigned()   ? bounded.Contains(static_cast<double>(value.get<uint64_t>()))
                       : value.is_number_integer() ? bounded.Contains(static_cast<double>(value.get<int64_t>()))
                                                    : false;
  if (!inRange) {
    expected = Expected("a whole number " + bounded.Describe(), value);
    return std::nullopt;
  }
  // `bounded` lies within 32 bits, so neither the 64-bit read nor the cast can change the value.
  return static_cast<int>(value.get<int64_t>());
}

// No conversions: 0, 1 and "true" are errors here.
std::optional<bool> Bool(const Json& value, std::string& expected) {
  if (!value.is_boolean()) {
    expected = Expected("true or false", value);
    return std::nullopt;
  }
  return value.get<bool>();
}

std::optional<std::string> String(const Json& value, std::string& expected) {
  if (!value.is_string()) {
    expected = Expected("a string", value);
    return std::nullopt;
  }
  return value.get<std::string>();
}

std::optional<Vector2> Vec2(const Json& value, const Range& range, std::string& expected) {
  return ReadVector<2, Vector2>(value, range, "[x, y]", expected);
}

std::optional<Vector3> Vec3(const Json& value, const Range& range, std::string& expected) {
  return ReadVector<3, Vector3>(value, range, "[x, y, z]", expected);
}

}  // namespace json_check

// --- Objects ------------------------------------------------------------------------------------

namespace {
// The common path of the single-value reads. A missing field returns the fallback with no error; a
// value that `check` refuses records one error and also returns the fallback. With a fallback of 5
// and AtLeast(0), "speed": "fast" gives 5 and the error: expected a number from 0 to 1000000, got
// "fast". The fallback itself is not checked against the range.
template <class T, class Check>
T ReadField(const JsonObject& object, const char* field, T fallback, Check check) {
  const Json* value = object.Find(field);
  if (!value) return fallback;
  std::string expected;
  std::optional<T> read = check(*value, expected);
  if (!read) {
    object.Error(field, expected);
    return fallback;
  }
  return *read;
}

// Missing, refused and truly empty lists all come back empty; Has() and the reader's errors tell
// them apart.
template <class T, class Check>
std::vector<T> ReadList(const JsonObject& object, const char* field, Check check) {
  std::vector<T> out;
  const Json* list = object.Find(field);
  if (!list) return out;
  if (!list->is_array()) {
    object.Error(field, Expected("a list", *list));
    return out;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    std::string expected;
    std::optional<T> read = check((*list)[i], expected);
    if (!read) {
      object.Error(std::string(field) + "[" + std::to_string(i) + "]", expected);
      // The first bad element ends the read, so later ones go unreported. What was read before it
      // is dropped as well, since a shortened list would look like valid data.
      return {};
    }
    out.push_back(std::move(*read));
  }
  return out;
}

// The root's path is empty, and testing for that avoids a leading dot: "" and "shop" give "shop",
// then "shop" and "items[3]" give "shop.items[3]".
std::string ChildPath(const std::string& parent, std::string_view member) {
  return parent.empty() ? std::string(member) : parent + "." + std::string(member);
}
}  // namespace

// The pointer leads into the document, not to a copy. A field written as null counts as present:
// the result is a pointer to a null value, so Has() is true and a typed read reports "got null"
// instead of quietly using the fallback.
const Json* JsonObject::Find(const char* field) const {
  if (!value_->is_object()) return nullptr;
  const auto it = value_->find(field);
  return it == value_->end() ? nullptr : &*it;
}

bool JsonObject::Has(const char* field) const { return Find(field) != nullptr; }

// Tests presence alone; a wrong type is left to the typed read that follows, so the two do not
// report the same field twice.
bool JsonObject::Require(const char* field) const {
  if (Has(field)) return true;
  Error(field, "is missing");
  return false;
}

void JsonObject::Error(std::string_view field, std::string_view message) const { reader_->Error(path_, field, message); }

float JsonObject::Float(const char* field, float fallback, const Range& range) const {
  // The lambda supplies the range, because ReadField calls a check with just the value and the
  // error text. Checks without a range, such as json_check::Bool, are passed directly.
  return ReadField<float>(*this, field, fallback, [&](const Json& v, std::string& e) { return json_check::Float(v, range, e); });
}

double JsonObject::Double(const char* field, double fallback, const Range& range) const {
  return ReadField<double>(*this, field, fallback, [&](const Json& v, std::string& e) { return json_check::Number(v, range, e); });
}

int JsonObject::Int(const char* field, int fallback, const Range& range) const {
  return ReadField<int>(*this, field, fallback, [&](const Json& v, std::string& e) { return json_check::Int(v, range, e); });
}

bool JsonObject::Bool(const char* field, bool fallback) const {
  return ReadField<bool>(*this, field, fallback, json_check::Bool);
}

std::string JsonObject::String(const char* field, std::string fallback) const {
  return ReadField<std::string>(*this, field, std::move(fallback), json_check::String);
}

Vector2 JsonObject::Vec2(const char* field, Vector2 fallback, const Range& range) const {
  return ReadField<Vector2>(*this, field, fallback, [&](const Json& v, std::string& e) { return json_check::Vec2(v, range, e); });
}

Vector3 JsonObject::Vec3(const char* field, Vector3 fallback, const Range& range) const {
  return ReadField<Vector3>(*this, field, fallback, [&](const Json& v, std::string& e) { return json_check::Vec3(v, range, e); });
}

// The result is the position in `names`, so the order of that list has to match the values the
// caller maps it to. With {"low", "high"}, "high" gives 1, while "High" or the number 1 is an
// error and gives the fallback, which may be a value outside the list such as -1.
int JsonObject::Enum(const char* field, const std::vector<std::string_view>& names, int fallback) const {
  const Json* value = Find(field);
  if (!value) return fallback;
  if (value->is_string()) {
    const auto it = std::find(names.begin(), names.end(), value->get_ref<const std::string&>());
    if (it != names.end()) return static_cast<int>(it - names.begin());
  }
  std::string allowed;
  for (std::string_view name : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
  Error(field, Expected("one of " + allowed, *value));
  return fallback;
}

std::vector<float> JsonObject::Floats(const char* field, const Range& range) const {
  return ReadList<float>(*this, field, [&](const Json& v, std::string& e) { return json_check::Float(v, range, e); });
}

std::vector<int> JsonObject::Ints(const char* field, const Range& range) const {
  return ReadList<int>(*this, field, [&](const Json& v, std::string& e) { return json_check::Int(v, range, e); });
}

std::vector<std::string> JsonObject::Strings(const char* field) const {
  return ReadList<std::string>(*this, field, json_check::String);
}

std::optional<JsonObject> JsonObject::Object(const char* field) const {
  const Json* value = Find(field);
  if (!value) return std::nullopt;
  if (!value->is_object()) {
    Error(field, Expected("an object", *value));
    return std::nullopt;
  }
  // The child shares this object's reader, so errors at any depth end up in one list.
  return JsonObject(*value, ChildPath(path_, field), *reader_);
}

// Unlike ReadList, a bad element costs only itself. Paths keep the document's index: in [{}, 5,
// {}] the second object returned is "items[2]", so a position in the result need not equal the
// position in the file.
std::vector<JsonObject> JsonObject::Objects(const char* field) const {
  std::vector<JsonObject> out;
  const Json* list = Find(field);
  if (!list) return out;
  if (!list->is_array()) {
    Error(field, Expected("a list of objects", *list));
    return out;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string element = std::string(field) + "[" + std::to_string(i) + "]";
    if ((*list)[i].is_object()) {
      out.emplace_back((*list)[i], ChildPath(path_, element), *reader_);
    } else {
      Error(element, Expected("an object", (*list)[i]));
    }
  }
  return out;
}

std::vector<std::string> JsonObject::Keys() const {
  std::vector<std::string> keys;
  if (!value_->is_object()) return keys;
  // Json keeps the members of an object in a std::map, so the names come out sorted.
  for (const auto& item : value_->items()) keys.push_back(item.key());
  return keys;
}

// --- The reader ---------------------------------------------------------------------------------

namespace {
// JsonObject stores the address of its value, so the empty root must outlive the call that returns
// it; a static does.
const Json& EmptyObject() {
  static const Json empty = Json::object();
  return empty;
}
}  // namespace

// Keeps the address of the document, not a copy: passing a temporary would leave the reader
// pointing at a destroyed tree.
JsonReader::JsonReader(const Json& document, std::string source) : document_(&document), source_(std::move(source)) {}

// After the error for a wrong top level, the empty object makes optional reads return their
// fallbacks without further errors. Calling this again on such a document records the error again.
JsonObject JsonReader::Root() {
  if (document_->is_object()) return JsonObject(*document_, "", *this);
  Error("", "", Expected("an object at the top level", *document_));
  return JsonObject(EmptyObject(), "", *this);
}

// Empty parts are left out: a field of the root gives "data.json: field 'speed': is missing", a
// nested one "data.json: object 'shop', field 'price': is missing".
void JsonReader::Error(const std::string& path, std::string_view field, std::string_view message) {
  std::string line = source_ + ": ";
  if (!path.empty()) line += "object '" + path + "', ";
  if (!field.empty()) line += "field '" + std::string(field) + "': ";
  errors_.push_back(line + std::string(message));
}

std::string JsonReader::ErrorText() const {
  std::string text;
  for (const std::string& e : errors_) text += (text.empty() ? "" : "; ") + e;
  return text;
}

}  // namespace engine
