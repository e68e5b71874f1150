#pragma once
// The in-match announcer: a short line flashes in the middle of the screen, spoken, when the
// player kills someone (green), when the player dies (red), and now and then when a monster
// starts hunting the player (red). The lines come from a data table, AdlibData
// (content/data/AdlibData.json unless the component names another file).
//
// Driven only by events: the hub's OnPlayerBeingTargeted and OnExitIngameState and the
// characters' OnKill, all subscribed at start. The line's hide delays run on unscaled time, and
// a later line does not cancel an earlier line's hide (two quick kills: the second line goes
// when the first one's time is up).

#include <string>
#include <vector>

#include "core/event_broker.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/color.h"

namespace engine::ui {
class Text;
}

namespace hh {

class Character;

struct Adlib {
  std::string text;
  engine::AudioClipRef sound;
};

struct AdlibData {
  static constexpr const char* DEFAULT_FILE = "AdlibData";

  std::vector<Adlib> KillBonus;  // a kill by the player
  std::vector<Adlib> DieBonus;   // the player's death
  Adlib BeTargeted;              // being hunted

  // The table in content/data/<file>.json; an empty table (with the reason logged, naming the
  // file and field) when it cannot be read.
  static AdlibData Load(const std::string& file);
};

class AdlibManager : public engine::Component {
 public:
  static constexpr int SORTING_ORDER = 15;  // over the match's HUD, under its prompts
  static constexpr int MIN_FONT_SIZE = 80;
  static constexpr int MAX_FONT_SIZE = 99;
  static constexpr float KILL_SECONDS = 1.5f;
  static constexpr float DIE_SECONDS = 2;
  static constexpr float TARGETED_SECONDS = 2;
  static constexpr float TARGETED_CHANCE = 0.5f;
  static constexpr engine::ui::Color KILL_COLOR{0.25f, 0.95f, 0.35f, 1};
  static constexpr engine::ui::Color BAD_COLOR{1.0f, 0.22f, 0.2f, 1};

  static AdlibManager* Instance() { return instance_.Get(); }

  engine::Handle<engine::ui::Text> AdlibTxt;
  AdlibData data;

  // Without a text element from the scene, the announcer makes its own canvas and line.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool IsShowing() const;

  // The event handlers.
  void OnPlayerBeingTargeted();
  void OnKill(Character& killer, Character& victim);
  void OnExitIngameState();

 private:
  void Show(const Adlib& line, engine::ui::Color color, float seconds);
  void Hide();
  void SetShown(bool shown);
  engine::Routine HideAfter(float seconds);
  void BuildText();

  static inline engine::Handle<AdlibManager> instance_;
  engine::Handle<engine::GameObject> ownCanvas_;
  engine::Handle<EventBroker> broker_;
  engine::EventToken targetedToken_{}, exitToken_{}, killToken_{};
};

}  // namespace hh
