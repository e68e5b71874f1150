#include "fuzz/mutator.h"

#include <algorithm>
#include <array>

namespace fuzz {

namespace {
using nlohmann::json;

// Where a deep nest goes: the tree is dumped with this string in its place, and the nest is
// spliced into the text, since dumping a tree that deep would itself recurse that deep.
constexpr const char* NEST_MARK = "\x01nest\x01";

// Numbers at the edges of what the game's types hold, and just past them.
constexpr std::array<const char*, 16> NUMBERS = {
    "1e300", "-1e300", "1e38", "3.5e38", "1e30", "-1", "0", "-0.0", "0.5", "2147483647", "2147483648", "4294967299",
    "-2147483649", "9223372036854775808", "18446744073709551616", "1e-320"};

// Collects every value of the tree without recursion.
std::vector<json*> Nodes(json& root) {
  std::vector<json*> nodes = {&root};
  for (size_t i = 0; i < nodes.size(); ++i) {
    json& node = *nodes[i];
    if (node.is_structured()) {
      for (auto& child : node) nodes.push_back(&child);
    }
  }
  return nodes;
}

std::vector<json*> OfKind(const std::vector<json*>& nodes, bool (json::*is)() const noexcept) {
  std::vector<json*> out;
  for (json* node : nodes) {
    if ((node->*is)() && !node->empty()) out.push_back(node);
  }
  return out;
}
}  // namespace

json Mutator::InterestingValue() {
  switch (Below(8)) {
    case 0: return json::parse(NUMBERS[Below(NUMBERS.size())]);
    case 1: return words_.empty() ? json("") : json(words_[Below(words_.size())]);
    case 2: return json::array();
    case 3: return json::object();
    case 4: return nullptr;
    case 5: return Below(2) == 0;
    case 6: return json::array({1, 2, 3});
    default: return std::string(Below(3) == 0 ? 5000 : 3, 'x');
  }
}

std::string Mutator::DeepNest() {
  static constexpr std::array<size_t, 6> DEPTHS = {17, 33, 65, 300, 20000, 200000};
  const size_t depth = DEPTHS[Below(DEPTHS.size())];
  std::string open, close;
  if (Below(2) == 0) {
    open = "[", close = "]";
  } else {
    open = "{\"name\": \"n\", \"children\": [", close = "]}";
  }
  std::string text;
  text.reserve(depth * (open.size() + close.size()) + 2);
  for (size_t i = 0; i < depth; ++i) text += open;
  text += close == "]" ? "1" : "{}";
  for (size_t i = 0; i < depth; ++i) text += close;
  return text;
}

void Mutator::EditTree(json& document, std::string& nests) {
  std::vector<json*> nodes = Nodes(document);
  json& node = *nodes[Below(nodes.size())];
  switch (Below(7)) {
    case 0:
      node = InterestingValue();
      break;
    case 1:
      if (node.is_number()) node = json::parse(NUMBERS[Below(NUMBERS.size())]);
      else node = InterestingValue();
      break;
    case 2: {  // a member dropped
      std::vector<json*> objects = OfKind(nodes, &json::is_object);
      if (objects.empty()) break;
      json& object = *objects[Below(objects.size())];
      auto it = object.begin();
      std::advance(it, static_cast<long>(Below(object.size())));
      const std::string key = it.key();
      object.erase(key);
      break;
    }
    case 3: {  // an element copied beside itself: two objects of one name, two managers
      std::vector<json*> arrays = OfKind(nodes, &json::is_array);
      if (arrays.empty()) break;
      json& array = *arrays[Below(arrays.size())];
      const json copy = array[Below(array.size())];
      array.insert(array.begin() + static_cast<long>(Below(array.size() + 1)), copy);
      break;
    }
    case 4:  // a string swapped for another of the corpus: another type, another path
      if (node.is_string() && !words_.empty()) node = words_[Below(words_.size())];
      else node = InterestingValue();
      break;
    case 5:
      if (nests.empty()) {
        nests = DeepNest();
        node = NEST_MARK;
      }
      break;
    default: {  // an element of a list copied into another list: a weapon into the children
      std::vector<json*> arrays = OfKind(nodes, &json::is_array);
      if (arrays.size() < 2) break;
      const json copy = (*arrays[Below(arrays.size())])[0];
      arrays[Below(arrays.size())]->push_back(copy);
      break;
    }
  }
}

void Mutator::EditBytes(std::string& text) {
  if (text.empty()) return;
  static constexpr std::array<char, 8> STRUCTURE = {'{', '}', '[', ']', ',', ':', '"', '\\'};
  const size_t at = Below(text.size());
  switch (Below(4)) {
    case 0: text[at] = static_cast<char>(text[at] ^ (1 << Below(8))); break;
    case 1: text.insert(text.begin() + static_cast<long>(at), STRUCTURE[Below(STRUCTURE.size())]); break;
    case 2: text.erase(at, std::min(text.size() - at, Below(64) + 1)); break;
    default: text.insert(at, text.substr(Below(text.size()), Below(256))); break;
  }
}

std::string Mutator::Mutate(const std::string& text) {
  json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  std::string nests;
  if (!document.is_discarded()) {
    const size_t edits = 1 + Below(4);
    for (size_t i = 0; i < edits; ++i) EditTree(document, nests);
  }
  std::string out = document.is_discarded() ? text : document.dump(1);
  const std::string mark = json(NEST_MARK).dump();
  if (const size_t at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), nests);
  if (Below(5) == 0) EditBytes(out);
  return out;
}

}  // namespace fuzz
