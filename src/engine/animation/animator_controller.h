#pragma once
// Clip timings of one kind of character (its "animator controller"): how long each clip lasts
// and where, inside each attack clip, the blow lands. Controllers are content, read from
// content/data/animation_controllers.json:
//
//   { "humanoid_ThirdPerson": {
//       "clips": { "Idle": 2.0, "Run": 0.8, "Victory": 2.4, "Die": 1.2, "Jump": 0.8,
//                  "Taunt": 2.0, "Revive": 1.0 },
//       "attacks": [ { "length": 0.9, "attackFrame": 0.45 }, ... ] }, ... }
//
// `attackFrame` is normalised time within its attack clip (0 = start, 1 = end). There is one
// attack entry per attack style; the animator picks the style from its "Skill" integer.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AttackClip {
  float length = 0.8f;       // seconds at speed 1
  float attackFrame = 0.4f;  // normalised time of the blow
};

struct AnimatorController {
  std::string name;
  std::map<std::string, float, std::less<>> clips;  // clip name -> seconds at speed 1
  std::vector<AttackClip> attacks;

  // The clip's length; `fallback` when the controller has no such clip.
  float ClipLength(std::string_view clip, float fallback) const;
  // The attack clip of `style`, clamped to the styles there are (a default clip when none).
  AttackClip Attack(int style) const;

  // Reads one controller; false (with `error` set) for a malformed description.
  static bool FromJson(const std::string& name, const nlohmann::json& json, AnimatorController& out, std::string& error);
};

// The controllers known to the game, by name. The content file is read on the first look-up (and
// again once the content root has changed); a missing or malformed file is reported once and
// leaves only the built-in default.
class AnimatorControllers {
 public:
  static constexpr const char* DATA_FILE = "animation_controllers";

  // Null for an unknown name. The pointer is good until the next look-up or registration.
  static const AnimatorController* Find(std::string_view name);
  // Timings used by an animator without a (known) controller.
  static const AnimatorController& Default();
  // Adds or replaces a controller (tests, tools).
  static void Register(AnimatorController controller);
  // Forgets everything; the content file is read again on the next look-up.
  static void Reset();

 private:
  struct Library {
    bool loaded = false;
    std::string readFrom;  // the file last read; another content root reads its own file
    std::map<std::string, AnimatorController, std::less<>> registered;
    std::map<std::string, AnimatorController, std::less<>> fromFile;
  };
  static Library& library();
  static void LoadContent(Library& library);
};

}  // namespace engine
