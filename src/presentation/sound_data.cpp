#include "presentation/sound_data.h"

#include <string>

#include "engine/assets/content.h"
#include "engine/assets/json_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("SoundData", [](engine::GameObject& object, const engine::Json& fields,
                                                           engine::LoadContext& context) {
  SoundData& data = object.AddComponent<SoundData>();
  data.Load(context.String(object, fields, "table", SoundData::DEFAULT_TABLE));
});

engine::ComponentReaderRegistration markerReader("SoundFxIngame", [](engine::GameObject& object, const engine::Json&,
                                                                     engine::LoadContext&) {
  object.AddComponent<SoundFxIngame>();
});

// The table's name becomes a path, so it must be a plain name: nothing can climb out of the
// data folder.
bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

engine::AudioClipRef Named(const engine::JsonObject& table, const char* field, const std::string& name) {
  if (name.empty()) return nullptr;
  if (!engine::AudioClips::Has(name)) {
    table.Error(field, "names no sound '" + name + "'");
    return nullptr;
  }
  return engine::AudioClips::Get(name);
}

void Clip(const engine::JsonObject& table, const char* field, engine::AudioClipRef& out) {
  out = Named(table, field, table.String(field, ""));
}

void Clips(const engine::JsonObject& table, const char* field, std::vector<engine::AudioClipRef>& out) {
  out.clear();
  for (const std::string& name : table.Strings(field)) out.push_back(Named(table, field, name));
}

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
  if (!PlainName(table)) {
    engine::Log::Problem("SoundData on '" + name() + "': field 'table': '" + table + "' is not a plain file name");
    return false;
  }
  std::string error;
  const std::optional<engine::Json> json = engine::ReadJsonFile(engine::Content::DataFile(table), error);
  if (!json) {
    engine::Log::Problem("SoundData on '" + name() + "': the sound table cannot be read: " + error);
    return false;
  }
  engine::JsonReader file(*json, engine::Content::DataFile(table).string());
  ReadSoundTable(*this, file.Root());
  for (const std::string& e : file.errors()) engine::Log::Problem(e);
  return true;
}

const engine::AudioClipRef& ClipAt(const std::vector<engine::AudioClipRef>& clips, int index, const char* table) {
  static const engine::AudioClipRef none;
  if (index >= 0 && static_cast<size_t>(index) < clips.size()) return clips[static_cast<size_t>(index)];
  engine::Log::Warning(std::string("SoundData: ") + table + " has no entry " + std::to_string(index));
  return none;
}

}  // namespace hh
