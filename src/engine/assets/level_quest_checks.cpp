/*
 * Checks that a level can carry the side quests it lists. CheckQuests finds the single quest
 * manager, CheckQuestList goes through its list in order, and for each quest that resolves, the
 * helpers compare what its type needs with the points and marked targets in the level. The place
 * in the list matters: index 0 and the later ones must hold different kinds of quest. Counts come
 * from the file, while walking distances need the loaded scene and its mesh. Findings are added to
 * the report's errors, and the checks carry on after most of them.
 */
#include "engine/assets/level_quest_checks.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"

namespace engine::level_checks {

namespace {

// The quests that leave the end of the match to the level manager's elimination check.
constexpr std::array<std::string_view, 5> ENDLESS = {"KillQuest", "NoQuest", "DestroyPlantQuest", "SaveBabyQuest",
                                                     "BabyFindQuest"};
// The quests accepted at every index after 0. A type in neither list is reported wherever it
// stands, and its objects are not checked.
constexpr std::array<std::string_view, 5> DECIDING = {"FindQuest", "DestroyPCQuest", "DestroyToiletQuest",
                                                      "SafeCoinQuest", "LetterQuest"};

// Returns the first match in the order of the object's components, not of `kinds`, or null when
// there is none. N is deduced, so the lists may differ in length.
template <size_t N>
const Json* FindKind(const LevelFile::Object& object, const std::array<std::string_view, N>& kinds) {
  for (const Json* c : object.components) {
    const std::string& type = (*c)["type"].get_ref<const std::string&>();
    for (std::string_view kind : kinds) {
      if (type == kind) return c;
    }
  }
  return nullptr;
}

// Holds references to the arguments of CheckQuests, so it must not outlive that call. Problem can
// be const because it changes the report referred to, not the Context itself.
struct Context {
  const LevelFile& file;
  const Scene& scene;
  std::optional<Vector3> hub;
  LevelCheckReport& report;

  void Problem(std::string_view object, std::string_view field, std::string_view message) const {
    report.errors.push_back(file.Problem(object, field, message));
  }
};

// The objects marked as targets of `kind`; each one that cannot be walked up to is reported.
int CheckTargets(const Context& c, std::string_view kind) {
  int count = 0;
  for (const LevelFile::Use& use : c.file.Components("QuestTarget")) {
    const auto quest = use.fields->find("quest");
    if (quest == use.fields->end() || !quest->is_string() || quest->get<std::string>() != kind) continue;
    // Counted before the walking test, so a target out of reach gives its own error but does not
    // also make the level seem short of targets.
    ++count;
    const GameObject* target = FindLoaded(c.scene, use.object->path);
    NavMeshHit hit;
    // Without a hub there is no start to walk from, so targets are then counted but not tested.
    if (!target || !c.hub) continue;
    const Vector3 at = target->transform().position();
    // The walk goes to the mesh point found within TARGET_REACH of the target, since the target
    // itself may stand off the mesh.
    if (!NavMesh::SamplePosition(at, hit, TARGET_REACH) || !Reachable(*c.hub, hit.position)) {
      c.Problem(use.object->path, "QuestTarget", "the " + std::string(kind) + " at " + Text(at) +
                                                     " cannot be walked up to from the first character position");
    }
  }
  return count;
}

// How many points the level's WorldAPI lists in `field`.
int PointCount(const Context& c, const char* field) {
  // Summed over all WorldAPI components; a field that is missing or not a list adds nothing, so
  // the callers see it as having no points.
  int count = 0;
  for (const LevelFile::Use& world : c.file.Components("WorldAPI")) {
    const auto list = world.fields->find(field);
    if (list != world.fields->end() && list->is_array()) count += static_cast<int>(list->size());
  }
  return count;
}

// The quests that place their key, card or computer at an object point from display level 5 on.
bool PlacesAtObjectPoint(std::string_view type) {
  return type == "FindQuest" || type == "DestroyPCQuest" || type == "SaveBabyQuest" || type == "BabyFindQuest";
}

void CheckPoints(const Context& c, const LevelFile::Object& quest, const std::string& type) {
  if (PlacesAtObjectPoint(type) && PointCount(c, "ObjectSpawnPoints") == 0) {
    c.Problem(quest.path, type, "the level has no object point (WorldAPI.ObjectSpawnPoints) to place its object at");
  } else if (type == "SafeCoinQuest" && PointCount(c, "CoinSafePoints") < MOST_COIN_BOXES) {
    c.Problem(quest.path, type, "the level has " + std::to_string(PointCount(c, "CoinSafePoints")) +
                                    " coin-box points (WorldAPI.CoinSafePoints); the quest places up to " +
                                    std::to_string(MOST_COIN_BOXES));
  }
}

void CheckObjectsOf(const Context& c, const LevelFile::Object& quest, const Json& fields, int index) {
  const std::string& type = fields["type"].get_ref<const std::string&>();
  CheckPoints(c, quest, type);
  if (type == "DestroyToiletQuest" && CheckTargets(c, "Safe") == 0) {
    c.Problem(quest.path, type, "the level has no safe (a QuestTarget of \"Safe\")");
  } else if (type == "DestroyPlantQuest") {
    const auto field = fields.find("plantCount");
    // A plantCount that is missing or not an integer falls back to the default. With plantCount 5
    // and three "Plant" targets, the error reads "is 5 but the level has 3 plants".
    const int needed = field != fields.end() && field->is_number_integer() ? field->get<int>() : DEFAULT_PLANT_COUNT;
    const int plants = CheckTargets(c, "Plant");
    if (plants < needed) {
      c.Problem(quest.path, type + ".plantCount",
                "is " + std::to_string(needed) + " but the level has " + std::to_string(plants) + " plants");
    }
  } else if (type == "DestroyPCQuest") {
    // Called at every index because CheckTargets also reports the computers that cannot be
    // reached; having none is an error at index 1 alone.
    const int computers = CheckTargets(c, "Computer");
    if (index == 1 && computers == 0) {
      c.Problem(quest.path, type, "the level has no computer (a QuestTarget of \"Computer\") for display level 4");
    }
  }
}

void CheckQuestList(const Context& c, const LevelFile::Use& manager) {
  const auto quests = manager.fields->find("quests");
  const std::string field = "SideQuestManager.quests";
  if (quests == manager.fields->end() || !quests->is_array() || quests->size() < MIN_QUESTS) {
    c.Problem(manager.object->path, field, "lists fewer than " + std::to_string(MIN_QUESTS) + " quests");
    return;
  }
  // The index is the quest's position in the file's list, so an entry that does not resolve must
  // still advance it. Otherwise the quest after a broken entry 0 would be judged by the rule for
  // quest 0.
  int index = 0;
  for (const Json& path : *quests) {
    const LevelFile::Object* quest = path.is_string() ? c.file.Find(path.get<std::string>()) : nullptr;
    if (!quest) {
      ++index;
      continue;  // the reference check reports it
    }
    const Json* endless = FindKind(*quest, ENDLESS);
    const Json* deciding = FindKind(*quest, DECIDING);
    if (index == 0 && !endless) {
      c.Problem(quest->path, field, "quest 0 must leave the ending to the level (an elimination, empty, plant or baby quest)");
    } else if (index > 0 && !deciding) {
      c.Problem(quest->path, field, "quest " + std::to_string(index) + " never ends the match, so it could not be won");
    }
    // Runs even when the quest was just reported as being in the wrong place, so one pass shows
    // its missing objects too. If an object carries both kinds, the endless one is checked.
    if (const Json* fields = endless ? endless : deciding) CheckObjectsOf(c, *quest, *fields, index);
    ++index;
  }
}

}  // namespace

void CheckQuests(const LevelFile& file, const Scene& scene, const ManagerFields& manager, LevelCheckReport& report) {
  // The hub is worked out once here and shared by every target test below.
  const Context c{file, scene, Hub(scene, manager, file), report};
  const std::vector<LevelFile::Use> managers = file.Components("SideQuestManager");
  if (managers.size() != 1) {
    // With the size known not to be 1, a list that is not empty has at least two entries, so
    // managers[1] exists and names the first surplus one.
    c.Problem(managers.empty() ? "(level)" : managers[1].object->path, "SideQuestManager",
              managers.empty() ? "the level has none: every match carries a side quest" : "the level has more than one");
    return;
  }
  CheckQuestList(c, managers.front());
}

}  // namespace engine::level_checks
