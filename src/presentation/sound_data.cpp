#include "presentation/sound_data.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("SoundData", [](engine::GameObject& object, const engine::Json& fields,
                                                           engine::LoadContext& context) {
  ReadSoundDataFields(object.AddComponent<SoundData>(), object, fields, context);
});

engine::ComponentReaderRegistration markerReader("SoundFxIngame", [](engine::GameObject& object, const engine::Json&,
                                                                     engine::LoadContext&) {
  object.AddComponent<SoundFxIngame>();
});

engine::AudioClipRef Named(const engine::GameObject& object, const char* field, const std::string& name) {
  if (name.empty()) return nullptr;
  if (!engine::AudioClips::Has(name)) {
    engine::Log::Problem("SoundData on '" + object.name + "': " + field + " names no sound '" + name + "'");
    return nullptr;
  }
  return engine::AudioClips::Get(name);
}

void Clip(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& fields,
          const char* field, engine::AudioClipRef& out) {
  out = Named(object, field, context.String(object, fields, field, ""));
}

void Clips(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& fields,
           const char* field, std::vector<engine::AudioClipRef>& out) {
  out.clear();
  for (const std::string& name : context.Strings(object, fields, field)) out.push_back(Named(object, field, name));
}

void WeaponSounds(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& fields,
                  std::vector<WeaponSound>& out) {
  out.clear();
  const auto found = fields.find("AudioAttacks");
  if (found == fields.end()) return;
  if (!found->is_array()) {
    context.Error(object, "AudioAttacks", "needs a list of {\"swing\", \"hit\"}");
    return;
  }
  for (const engine::Json& entry : *found) {
    if (!entry.is_object()) {
      context.Error(object, "AudioAttacks", "needs a list of {\"swing\", \"hit\"}");
      return;
    }
    WeaponSound sound;
    Clip(context, object, entry, "swing", sound.swing);
    Clip(context, object, entry, "hit", sound.hit);
    out.push_back(std::move(sound));
  }
}

}  // namespace

void ReadSoundDataFields(SoundData& d, engine::GameObject& object, const engine::Json& fields,
                         engine::LoadContext& context) {
  auto& c = context;
  Clip(c, object, fields, "AudioClickBtn", d.AudioClickBtn);
  Clip(c, object, fields, "AudioFootStepHuman", d.AudioFootStepHuman);
  Clip(c, object, fields, "AudioFootStepZombie", d.AudioFootStepZombie);
  Clip(c, object, fields, "AudioRevive", d.AudioRevive);
  Clip(c, object, fields, "AudioReward", d.AudioReward);
  Clip(c, object, fields, "AudioSpinWheel", d.AudioSpinWheel);
  Clip(c, object, fields, "AudioStartHuman", d.AudioStartHuman);
  Clip(c, object, fields, "AudioStartKiller", d.AudioStartKiller);
  Clip(c, object, fields, "AudioWin", d.AudioWin);
  Clip(c, object, fields, "AudioLose", d.AudioLose);
  Clip(c, object, fields, "AudioLoading", d.AudioLoading);
  Clip(c, object, fields, "AudioLobby", d.AudioLobby);
  Clips(c, object, fields, "AudioBgs", d.AudioBgs);
  Clips(c, object, fields, "CinematicAudioClips", d.CinematicAudioClips);
  Clip(c, object, fields, "AudioOverTime", d.AudioOverTime);
  Clips(c, object, fields, "AudioSingleKills", d.AudioSingleKills);
  Clips(c, object, fields, "AudioMultiKills", d.AudioMultiKills);
  Clips(c, object, fields, "AudioBossClips", d.AudioBossClips);
  WeaponSounds(c, object, fields, d.AudioAttacks);
  Clip(c, object, fields, "reloadGun", d.reloadGun);
  Clip(c, object, fields, "AudioZombieTurn", d.AudioZombieTurn);
  Clip(c, object, fields, "AudioZombieDie", d.AudioZombieDie);
  Clips(c, object, fields, "AudiosHumanDie", d.AudiosHumanDie);
  Clip(c, object, fields, "ObjectBroken", d.ObjectBroken);
  Clip(c, object, fields, "DoorOpen", d.DoorOpen);
  Clip(c, object, fields, "GiantAttack", d.GiantAttack);
  Clips(c, object, fields, "ListAudioCollects", d.ListAudioCollects);
  Clips(c, object, fields, "Others", d.Others);
}

const engine::AudioClipRef& ClipAt(const std::vector<engine::AudioClipRef>& clips, int index, const char* table) {
  static const engine::AudioClipRef none;
  if (index >= 0 && static_cast<size_t>(index) < clips.size()) return clips[static_cast<size_t>(index)];
  engine::Log::Warning(std::string("SoundData: ") + table + " has no entry " + std::to_string(index));
  return none;
}

}  // namespace hh
