#pragma once
// Collect the letters of a word scattered over the map, in any order; the last one wins the
// match and pays 100 gold. The panel spells the word with the letters found so far in yellow.
//
// The words and the letter pictures are a data asset (content/data/<name>.json):
//
//   { "mission": ["hide", "ghost"], "letterPrefab": "quest_letter",
//     "textures": [ { "glyph": "B", "color": [r, g, b, a] }, ... ] }
//
// A letter's picture is drawn by the game itself: the glyph written in its colour on every
// billboard of the pickup. The symbol with character code c takes picture c - 98, so the
// pictures start at "b"; a word with a letter that has no picture (an "a", anything below "b",
// anything past the last picture) is refused when the asset is read, naming the file, the word
// and the letter.
//
// Content fields of LetterQuest: letterData (the asset's name), targetTut (the marker's template).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/json_reader.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "quests/collection_quest.h"

namespace hh {

struct LetterTexture {
  std::string glyph;
  engine::Vector4 color{1, 1, 1, 1};
};

class LetterData {
 public:
  static constexpr int FIRST_CODE = 98;  // "b": the first picture's symbol

  std::string name;  // the asset's name, for messages
  std::vector<LetterTexture> textures;
  std::string letterPrefab;  // the pickup's template, found in the running engine
  std::vector<std::string> mission;
  std::vector<int> excludeMission;  // read by nothing

  // The word for `displayLevel`: the words in turn.
  const std::string& GetRandomMission(int displayLevel) const;
  // The picture of `symbol`; null when it has none.
  const LetterTexture* GetTexture(char symbol) const;
};

// Reads one asset; every bad field or word is one entry of `errors` naming `source`. Nothing is
// returned when anything is wrong.
std::unique_ptr<LetterData> LetterDataFromJson(const engine::Json& json, const std::string& source,
                                               const std::string& name, std::vector<std::string>& errors);

class LetterDataLibrary {
 public:
  // content/data/<name>.json, read on first use; null (with one log line per problem) when it
  // is missing or malformed.
  static const LetterData* Find(const std::string& name);

 private:
  static std::map<std::string, std::unique_ptr<LetterData>, std::less<>>& records();
};

class LetterSpawner {
 public:
  static constexpr float LETTER_SPACING = 25;

  static inline const LetterData* data = nullptr;

  // The pickups of `word`, one per letter, at random points of the map; empty when there is no
  // data, no placer or a letter without a picture.
  static std::vector<engine::Handle<engine::GameObject>> SpawnString(const std::string& word);
};

class LetterQuest : public CollectionQuest {
 public:
  const LetterData* letterData = nullptr;
  std::string mission;
  int collectedLetter = 0;

  void Init() override;
  bool CanRun(std::string& why) const override;
  const char* KindName() const override { return "Letter"; }

  // The panel's line: the word with its collected letters in yellow, or the accomplished line.
  std::string MissionText() const;

 protected:
  void OnCollect(Collectible& item) override;
};

}  // namespace hh
