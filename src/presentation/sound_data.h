#pragma once
// The sound manager's clip table. Content names each clip by the name of one of the game's
// synthesised sounds ("footstep", "win", ...); a name with no sound is logged and left empty,
// and an empty entry plays nothing.

#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace hh {

struct WeaponSound {
  engine::AudioClipRef swing;
  engine::AudioClipRef hit;
};

class SoundData : public engine::Component {
 public:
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
};

// A marker content puts on in-match sound emitters; it does nothing itself.
class SoundFxIngame : public engine::Component {};

// Reads the table's fields from content (clip names, lists of clip names, and for AudioAttacks
// a list of {"swing": name, "hit": name}).
void ReadSoundDataFields(SoundData& data, engine::GameObject& object, const engine::Json& fields,
                         engine::LoadContext& context);

// The entry at `index`, or null (with one log line naming `table`) when the table is shorter.
const engine::AudioClipRef& ClipAt(const std::vector<engine::AudioClipRef>& clips, int index, const char* table);

}  // namespace hh
