/*
 * Loads word lists from JSON, scatters one pickup per letter of the level's word over the map and
 * counts them in until the word is complete. A list is checked as a whole when it is read, so the
 * placing code can rely on a picture for each letter. Init hands the list to LetterSpawner through
 * a static pointer, picks the word by display level and registers the pickups. From then on
 * OnCollect drives the count, the panel and the win. Pickups stay in the order of the word,
 * because the panel matches them to letters by index.
 */
#include "quests/letter_quest.h"

#include <cctype>

#include "collectibles/collectible.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene_view/billboard.h"
#include "game/level_manager.h"
#include "game/spawner.h"
#include "quests/quest_fields.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("LetterQuest", [](engine::GameObject& object, const engine::Json& fields,
                                                             engine::LoadContext& context) {
  auto& quest = object.AddComponent<LetterQuest>();
  const std::string data = context.String(object, fields, "letterData", "");
  if (!data.empty()) {
    // A missing or broken word list is logged by the library; the quest then cannot run.
    quest.letterData = LetterDataLibrary::Find(data);
  }
  quest.targetTut = quest_fields::Template(context, object, fields, "targetTut");
});

std::string Upper(const std::string& word) {
  std::string upper = word;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can be.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

LetterTexture ReadTexture(const engine::JsonObject& entry) {
  LetterTexture texture;
  entry.Require("glyph");
  texture.glyph = entry.String("glyph", "?");
  if (texture.glyph.empty()) entry.Error("glyph", "a letter's picture needs its glyph");
  const std::vector<float> rgba = entry.Floats("color", engine::Between(0, 1));
  // Three numbers give an opaque colour, four set the alpha as well. An entry without "color"
  // keeps the default white and is no error; a "color" with another number of values is reported.
  if (rgba.size() == 3 || rgba.size() == 4) {
    texture.color = {rgba[0], rgba[1], rgba[2], rgba.size() == 4 ? rgba[3] : 1.0f};
  } else if (entry.Has("color")) {
    entry.Error("color", "expected [r, g, b] or [r, g, b, a]");
  }
  return texture;
}

// Every letter of every word must have its picture: the quest could not place the word otherwise.
void CheckWords(const LetterData& data, const engine::JsonObject& root) {
  if (data.mission.empty()) root.Error("mission", "the word list is empty");
  // Goes on after a bad word or letter, so one read reports each problem in the list instead of
  // just the first.
  for (const std::string& word : data.mission) {
    if (word.empty()) root.Error("mission", "a word is empty");
    for (const char c : word) {
      if (!data.GetTexture(c)) {
        root.Error("mission", "the word '" + word + "' has '" + std::string(1, c) + "', which has no picture (" +
                                  std::to_string(data.textures.size()) + " pictures, from 'b')");
      }
    }
  }
}

// Writes the glyph and colour to each billboard found on the pickup, so a template with several of
// them shows the same letter on each.
void Paint(engine::GameObject& pickup, const LetterTexture& texture) {
  std::vector<engine::Billboard*> billboards;
  pickup.GetComponentsInChildren(billboards, true);
  for (engine::Billboard* billboard : billboards) {
    billboard->text = texture.glyph;
    billboard->color = texture.color;
  }
}

}  // namespace

// --- The words and their pictures ---------------------------------------------------------------

const std::string& LetterData::GetRandomMission(int displayLevel) const {
  // The function returns a reference, so the empty word needs static storage to outlive the call.
  static const std::string none;
  if (mission.empty()) return none;
  const int count = static_cast<int>(mission.size());
  // Adding count before the second remainder keeps the index in range for a negative level too.
  // With 3 words, level 7 gives 1 and level -1 gives (-1 + 3) % 3 = 2.
  return mission[static_cast<size_t>(((displayLevel % count) + count) % count)];
}

// The index is the character code less 98: 'h' is 104 and takes picture 6, so "hide" needs at
// least 8 pictures. A capital such as 'A' (65) gives -33 and has none, so words must be written in
// small letters. The unsigned cast keeps codes above 127 from turning negative.
const LetterTexture* LetterData::GetTexture(char symbol) const {
  const int index = static_cast<unsigned char>(symbol) - FIRST_CODE;
  if (index < 0 || index >= static_cast<int>(textures.size())) return nullptr;
  return &textures[static_cast<size_t>(index)];
}

std::unique_ptr<LetterData> LetterDataFromJson(const engine::Json& json, const std::string& source,
                                               const std::string& name, std::vector<std::string>& errors) {
  engine::JsonReader reader(json, source);
  const engine::JsonObject root = reader.Root();
  auto data = std::make_unique<LetterData>();
  data->name = name;
  root.Require("letterPrefab");
  data->letterPrefab = root.String("letterPrefab", "");
  root.Require("mission");
  data->mission = root.Strings("mission");
  data->excludeMission = root.Ints("excludeMission", engine::AtLeast(0));
  for (const engine::JsonObject& entry : root.Objects("textures")) data->textures.push_back(ReadTexture(entry));
  // Must run after the textures are read, since it looks up their pictures, and before the
  // reader's errors are copied, so that its findings also make the result null.
  CheckWords(*data, root);
  errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
  if (!reader.ok()) return nullptr;
  return data;
}

// Records are added and not removed, so the raw pointers that Find hands to quests stay valid
// while the program runs.
std::map<std::string, std::unique_ptr<LetterData>, std::less<>>& LetterDataLibrary::records() {
  static std::map<std::string, std::unique_ptr<LetterData>, std::less<>> all;
  return all;
}

// Cached by file, as the collectible kinds are: a run may read more than one content tree.
const LetterData* LetterDataLibrary::Find(const std::string& name) {
  const std::string file = engine::Content::DataFile(name).string();
  auto& all = records();
  if (auto it = all.find(file); it != all.end()) return it->second.get();
  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(file, error);
  if (!json) {
    engine::Log::Problem("Letter data '" + name + "': " + error);
    return nullptr;
  }
  std::vector<std::string> errors;
  std::unique_ptr<LetterData> data = LetterDataFromJson(*json, file, name, errors);
  for (const std::string& e : errors) engine::Log::Problem(e);
  // A failed read is not cached: the next Find of the same name reads the file again and logs its
  // problems again.
  if (!data) return nullptr;
  return all.emplace(file, std::move(data)).first->second.get();
}

// --- Placing a word ---------------------------------------------------------------------------

std::vector<engine::Handle<engine::GameObject>> LetterSpawner::SpawnString(const std::string& word) {
  // Entry i of the result belongs to letter i of the word, and LetterQuest::MissionText depends on
  // that order. If the placer gives fewer points than there are letters, the list ends at the last
  // point.
  std::vector<engine::Handle<engine::GameObject>> spawned;
  LevelManager* level = LevelManager::Instance();
  Spawner* placer = Spawner::Instance();
  if (!data || !level || !placer) return spawned;
  const engine::Template* prefab = level->gameObject().engine().templates().Find(data->letterPrefab);
  if (!prefab) {
    engine::Log::Problem("Letter data '" + data->name + "': no template named '" + data->letterPrefab + "'");
    return spawned;
  }
  const std::vector<engine::Vector3> points = placer->GetRandomSpawnPosition(static_cast<int>(word.size()), LETTER_SPACING);
  for (size_t i = 0; i < word.size() && i < points.size(); ++i) {
    const LetterTexture* texture = data->GetTexture(word[i]);
    if (!texture) continue;  // refused when the data was read
    engine::GameObject& letter =
        level->gameObject().engine().Instantiate(*prefab, points[i], engine::IdentityRotation(), &level->transform());
    Paint(letter, *texture);
    spawned.emplace_back(&letter);
  }
  return spawned;
}

// --- The quest --------------------------------------------------------------------------------

bool LetterQuest::CanRun(std::string& why) const {
  // Tested first because the next check reads the template's name through this pointer.
  if (!letterData) {
    why = "LetterQuest has no letterData";
    return false;
  }
  if (!gameObject().engine().templates().Find(letterData->letterPrefab)) {
    why = "no template named '" + letterData->letterPrefab + "' for the letters";
    return false;
  }
  if (!Spawner::Instance()) {
    why = "the level has no Spawner to place the letters";
    return false;
  }
  return true;
}

void LetterQuest::Init() {
  SideQuest::Init();
  // SpawnString reads this static, so it must be set before the call below. It is shared by all
  // letter quests, and each Init puts its own list there.
  LetterSpawner::data = letterData;
  collectedLetter = 0;
  mission = letterData ? letterData->GetRandomMission(DisplayLevel()) : std::string();
  panel.ShowCountdown(false);
  panel.ShowProgress(true);
  panel.SetProgress(0);
  BeginCollection(LetterSpawner::SpawnString(mission));
  panel.SetMission("<size=40>Collect letters:</size> " + Upper(mission));
}

void LetterQuest::OnCollect(Collectible& item) {
  collectedLetter += 1;
  // Marked before MissionText runs, so that the letter just picked up already shows in yellow.
  MarkTaken(item.gameObject());
  if (collectedLetter >= static_cast<int>(mission.size())) WinWithGold();
  panel.SetMission(MissionText());
  // The share of letters found: 2 of the 5 in "ghost" fill 0.4 of the bar. An empty word counts as
  // full, which avoids dividing by zero.
  panel.SetProgress(mission.empty() ? 1 : static_cast<float>(collectedLetter) / static_cast<float>(mission.size()));
}

std::string LetterQuest::MissionText() const {
  if (collectedLetter >= static_cast<int>(mission.size())) return "Mission Accomplished";
  std::string text = "<size=40>Collect letters </size>";
  const auto& letters = Targets();
  // Letters are coloured by position, not by character: in a word with two equal letters, only the
  // one whose own pickup was taken turns yellow. A letter without a live pickup stays plain.
  for (size_t i = 0; i < mission.size(); ++i) {
    const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(mission[i]))));
    const engine::GameObject* pickup = i < letters.size() ? letters[i].Get() : nullptr;
    text += pickup && IsTaken(*pickup) ? "<color=yellow>" + letter + "</color>" : letter;
  }
  return text;
}

}  // namespace hh
