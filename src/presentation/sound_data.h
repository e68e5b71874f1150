#pragma once
// The sound manager's clip table. It is a data file, content/data/SoundTable.json (or the file
// the component's "table" field names), whose members are the table's fields, each naming one
// of the game's sounds ("footstep", "win", ...) or a list of them. A name with no sound, or a
// field of the wrong shape, is logged with the file, the field and what is wrong, and that
// entry is left empty; an empty entry plays nothing.

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class JsonObject;
}

namespace hh {

struct WeaponSound {
  engine::AudioClipRef swing;
  engine::AudioClipRef hit;
};

class SoundData : public engine::Component {
 public:
  static constexpr const char* DEFAULT_TABLE = "SoundTable";

  engine::AudioClipRef AudioClickBtn;
  engine::AudioClipRef AudioFootStepHuman;
  engine::AudioClipRef AudioFootStepZombie;
  engine::AudioClipRef AudioRevive;
  engine::AudioClipRef AudioReward;
  engine::AudioClipRef AudioSpinWheel;
  engine::AudioClipRef AudioStartHuman;
  engine::AudioClipRef AudioStartKiller;
  engine::AudioClipRef AudioWin;
  engine::AudioClipRef AudioLose;
  engine::AudioClipRef AudioLoading;
  engine::AudioClipRef AudioLobby;
  std::vector<engine::AudioClipRef> AudioBgs;
  std::vector<engine::AudioClipRef> CinematicAudioClips;
  engine::AudioClipRef AudioOverTime;
  std::vector<engine::AudioClipRef> AudioSingleKills;
  std::vector<engine::AudioClipRef> AudioMultiKills;
  std::vector<engine::AudioClipRef> AudioBossClips;
  std::vector<WeaponSound> AudioAttacks;  // one per role value
  engine::AudioClipRef reloadGun;
  engine::AudioClipRef AudioZombieTurn;
  engine::AudioClipRef AudioZombieDie;
  std::vector<engine::AudioClipRef> AudiosHumanDie;
  engine::AudioClipRef ObjectBroken;
  engine::AudioClipRef DoorOpen;
  engine::AudioClipRef GiantAttack;
  std::vector<engine::AudioClipRef> ListAudioCollects;
  std::vector<engine::AudioClipRef> Others;

  // Fills the table from content/data/<table>.json; false (with the reason logged) when the
  // file cannot be read or `table` is not a plain name. Entries the file leaves out are cleared.
  bool Load(const std::string& table);
};

// A marker content puts on in-match sound emitters; it does nothing itself.
class SoundFxIngame : public engine::Component {};

// Reads the table's fields from an object of a data file (clip names, lists of clip names, and
// for AudioAttacks a list of {"swing": name, "hit": name}).
void ReadSoundTable(SoundData& data, const engine::JsonObject& table);

// The entry at `index`, or null (with one log line naming `table`) when the table is shorter.
const engine::AudioClipRef& ClipAt(const std::vector<engine::AudioClipRef>& clips, int index, const char* table);

}  // namespace hh
