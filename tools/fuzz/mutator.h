#pragma once
// Seeded mutations of a JSON document, the way a hostile or careless editor would break it:
// mostly edits of the parsed tree (a value of the wrong type, a number at a limit, a member
// dropped, an element or an object copied beside itself, a component's type swapped, a value
// buried under thousands of levels), so that most inputs still parse and reach the readers
// behind the parser; now and then a plain byte edit for the parser itself. The same seed gives
// the same inputs on every machine.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

class Mutator {
 public:
  // `words` are strings of the corpus (component types, names, paths) that a mutation may put
  // where another string was, so references and types change to ones that exist.
  Mutator(uint64_t seed, std::vector<std::string> words) : random_(seed), words_(std::move(words)) {}

  // One to four edits of `text` (a valid JSON document).
  std::string Mutate(const std::string& text);
  // A number below `n` (0 when `n` is 0).
  size_t Below(size_t n) { return n ? static_cast<size_t>(random_() % n) : 0; }

 private:
  void EditTree(nlohmann::json& document, std::string& nests);
  void EditBytes(std::string& text);
  nlohmann::json InterestingValue();
  std::string DeepNest();

  std::mt19937_64 random_;
  std::vector<std::string> words_;
};

}  // namespace fuzz
