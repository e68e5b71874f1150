/*
 * Fills a SoundData component from a named data file, turning sound names into clip references.
 * Load opens the file and hands its root object to ReadSoundTable, which uses one helper for
 * single clips, one for lists and one for weapon pairs; all of them resolve names through Named.
 * ClipAt is the checked way to read the lists afterwards.
 */
#include "presentation/sound_data.h"

#include <string>

#include "engine/assets/json_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "presentation/data_file.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("SoundData", [](engine::GameObject& object, const engine::Json& fields,
                                                           engine::LoadContext& context) {
  SoundData& data = object.AddComponent<SoundData>();
  // The result is not needed here: if the file cannot be read the component stays, with its clips
  // null.
  data.Load(context.String(object, fields, "table", SoundData::DEFAULT_TABLE));
});

engine::ComponentReaderRegistration markerReader("SoundFxIngame", [](engine::GameObject& object, const engine::Json&,
                                                                     engine::LoadContext&) {
  object.AddComponent<SoundFxIngame>();
});

// An empty name means no sound and is not an error; an unknown name is reported against its field.
// Both give null.
engine::AudioClipRef Named(const engine::JsonObject& table, const char* field, const std::string& name) {
  if (name.empty()) return nullptr;
  if (!engine::AudioClips::Has(name)) {
    table.Error(field, "names no sound '" + name + "'");
    return nullptr;
  }
  return engine::AudioClips::Get(name);
}

// A missing field reads as an empty name, so a clip left from an earlier load is reset to null.
void Clip(const engine::JsonObject& table, const char* field, engine::AudioClipRef& out) {
  out = Named(table, field, table.String(field, ""));
}

void Clips(const engine::JsonObject& table, const char* field, std::vector<engine::AudioClipRef>& out) {
  out.clear();
  // Unknown names are stored as null, not skipped, because callers look entries up by position: in
  // a list of three with a bad second name, the third is still at index 2.
  for (const std::string& name : table.Strings(field)) out.push_back(Named(table, field, name));
}

// An entry's position is the role's value, so an entry with no usable names still takes its place.
void WeaponSounds(const engine::JsonObject& table, std::vector<WeaponSound>& out) {
  out.clear();
  for (const engine::JsonObject& entry : table.Objects("AudioAttacks")) {
    WeaponSound sound;
    Clip(entry, "swing", sound.swing);
    Clip(entry, "hit", sound.hit);
    out.push_back(std::move(sound));
  }
}

}  // namespace

// A clip member added to SoundData needs its own line here, or it stays null.
void ReadSoundTable(SoundData& d, const engine::JsonObject& t) {
  Clip(t, "AudioClickBtn", d.AudioClickBtn);
  Clip(t, "AudioFootStepHuman", d.AudioFootStepHuman);
  Clip(t, "AudioFootStepZombie", d.AudioFootStepZombie);
  Clip(t, "AudioRevive", d.AudioRevive);
  Clip(t, "AudioReward", d.AudioReward);
  Clip(t, "AudioSpinWheel", d.AudioSpinWheel);
  Clip(t, "AudioStartHuman", d.AudioStartHuman);
  Clip(t, "AudioStartKiller", d.AudioStartKiller);
  Clip(t, "AudioWin", d.AudioWin);
  Clip(t, "AudioLose", d.AudioLose);
  Clip(t, "AudioLoading", d.AudioLoading);
  Clip(t, "AudioLobby", d.AudioLobby);
  Clips(t, "AudioBgs", d.AudioBgs);
  Clips(t, "CinematicAudioClips", d.CinematicAudioClips);
  Clip(t, "AudioOverTime", d.AudioOverTime);
  Clips(t, "AudioSingleKills", d.AudioSingleKills);
  Clips(t, "AudioMultiKills", d.AudioMultiKills);
  Clips(t, "AudioBossClips", d.AudioBossClips);
  WeaponSounds(t, d.AudioAttacks);
  Clip(t, "reloadGun", d.reloadGun);
  Clip(t, "AudioZombieTurn", d.AudioZombieTurn);
  Clip(t, "AudioZombieDie", d.AudioZombieDie);
  Clips(t, "AudiosHumanDie", d.AudiosHumanDie);
  Clip(t, "ObjectBroken", d.ObjectBroken);
  Clip(t, "DoorOpen", d.DoorOpen);
  Clip(t, "GiantAttack", d.GiantAttack);
  Clips(t, "ListAudioCollects", d.ListAudioCollects);
  Clips(t, "Others", d.Others);
}

bool SoundData::Load(const std::string& table) {
  return ReadDataFile("SoundData on '" + name() + "'", table, [this](const engine::JsonObject& root) { ReadSoundTable(*this, root); });
}

const engine::AudioClipRef& ClipAt(const std::vector<engine::AudioClipRef>& clips, int index, const char* table) {
  // Static, so the reference returned for a bad index stays valid after the call. In a list of
  // three, index 3 or -1 ends up here.
  static const engine::AudioClipRef none;
  if (index >= 0 && static_cast<size_t>(index) < clips.size()) return clips[static_cast<size_t>(index)];
  engine::Log::Warning(std::string("SoundData: ") + table + " has no entry " + std::to_string(index));
  return none;
}

}  // namespace hh
