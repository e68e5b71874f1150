/*
 * Plays and stops the game's sounds by picking clips from the SoundData table and sending them to
 * shared audio sources or to one the caller passes in. PlayFxSound and StopSound dispatch on the
 * type held in a SoundName; most short sounds end in PlayOnEffects, and music goes through
 * PlayMusicClip and FadeOutMusic, which share one tween per source. The settings act through the
 * sources' volumes: the effects volume also scales sounds on other sources, and bgVol is the level
 * music fades up to. Start applies the saved settings and clears the footstep and lobby flags.
 */
#include "presentation/sound_manager.h"

#include <stdexcept>

#include "characters/character.h"
#include "characters/content_refs.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "game/level_manager.h"
#include "presentation/sound_data.h"
#include "presentation/sound_settings.h"
#include "progression/player_data_manager.h"
#include "services/analytics.h"

namespace hh {

namespace {

// Serves both as the analytics event name and as the stored key that marks it as sent, so changing
// it would send the event again for existing players.
constexpr std::string_view FIRST_JOYSTICK_EVENT = "first_use_joystik";

engine::ComponentReaderRegistration reader("SoundManager", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  using content::ComponentRef;
  SoundManager& m = object.AddComponent<SoundManager>();
  ComponentRef<SoundData>(context, object, fields, "soundData", m, &SoundManager::soundData);
  ComponentRef<engine::AudioSource>(context, object, fields, "bgMusic", m, &SoundManager::bgMusic);
  ComponentRef<engine::AudioSource>(context, object, fields, "fxSound", m, &SoundManager::fxSound);
  ComponentRef<engine::AudioSource>(context, object, fields, "fxSoundFootStep", m, &SoundManager::fxSoundFootStep);
  ComponentRef<engine::AudioSource>(context, object, fields, "endGameSound", m, &SoundManager::endGameSound);
});

// Joins several lambdas into one callable for std::visit. An exact parameter type beats the
// generic auto lambda, so auto catches only the types not listed.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

void SetAudible(engine::AudioSource* source, bool on) {
  if (!source) return;
  source->volume = on ? 1.0f : 0.0f;
  source->mute = !on;
}

// A uniformly drawn clip of `clips`, or null when there are none.
engine::AudioClipRef AnyOf(const std::vector<engine::AudioClipRef>& clips, const char* table) {
  // An empty list skips the draw and passes index 0, which ClipAt logs and answers with null.
  return ClipAt(clips, clips.empty() ? 0 : engine::Random::Range(0, static_cast<int>(clips.size())), table);
}

[[noreturn]] void OutOfRange(const SoundName& name) { throw std::out_of_range(SoundNameText(name) + " has no sound"); }

const SoundData& EmptyTable() {
  // Static, so the reference handed out by Table stays valid.
  static const SoundData empty;
  return empty;
}

}  // namespace

// The table on the manager's object, or an empty one (every clip null, so nothing plays).
const SoundData& SoundManager::Table() const { return soundData ? *soundData.Get() : EmptyTable(); }

void SoundManager::OnAwake() {
  if (!isDestroy) gameObject().engine().DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  SoundSettings::Apply();
  PlayerDataManager* data = PlayerDataManager::Instance();
  // Without player data both sound and music count as on.
  SettingFxSound(data ? data->GetSoundSetting() : true);
  SettingMusic(data ? data->GetMusicSetting() : true);
  isPlayFootStep = false;
  isLoaded = false;
}

// --- Settings ---------------------------------------------------------------------------------

void SoundManager::SettingFxSound(bool on) {
  SetAudible(fxSound.Get(), on);
  SetAudible(fxSoundFootStep.Get(), on);
}

void SoundManager::SettingMusic(bool on) {
  // Stored even when there is no music source, since it is the target of later fades: with music
  // off, a new tune fades from 0 to 0 and stays silent.
  bgVol = on ? 1.0f : 0.0f;
  if (engine::AudioSource* music = bgMusic.Get()) {
    music->volume = bgVol;
    music->mute = !on;
  }
}

// --- One-shots --------------------------------------------------------------------------------

void SoundManager::PlayFxSound(const SoundName& name) {
  const SoundData& t = Table();
  std::visit(Overloaded{
                 [&](GameSound sound) { PlayNamed(sound); },
                 [&](LevelResult result) {
                   // An undecided match has no sound and throws; any other result that is not Win
                   // plays the losing clip.
                   if (result == LevelResult::NotDecided) OutOfRange(name);
                   PlayOnEffects(result == LevelResult::Win ? t.AudioWin : t.AudioLose);
                 },
                 [&](SingleKillPraise v) { PlayOnEffects(ClipAt(t.AudioSingleKills, static_cast<int>(v), "AudioSingleKills")); },
                 [&](MultiKillPraise v) { PlayOnEffects(ClipAt(t.AudioMultiKills, static_cast<int>(v), "AudioMultiKills")); },
                 [&](TypeSoundIngame type) { PlaySoundCollectible(type); },
                 [&](std::monostate) { throw InvalidEnumArgument(name); },
                 [&](auto) {
                   // The remaining types go to the overload that takes a source, using the effects
                   // source. Without one nothing is played, and an unsupported type does not throw
                   // either.
                   if (engine::AudioSource* fx = fxSound.Get()) PlayFxSound(name, *fx);
                 },
             },
             name);
}

void SoundManager::PlayFxSound(const SoundName& name, engine::AudioSource& source) {
  const SoundData& t = Table();
  if (std::holds_alternative<BreakableObjectSound>(name)) {
    PlayOnEffects(t.ObjectBroken);
  } else if (const Other* other = std::get_if<Other>(&name)) {
    PlayFxSound(ClipAt(t.Others, static_cast<int>(*other), "Others"), source);
  } else if (const Cinematic* cinematic = std::get_if<Cinematic>(&name)) {
    PlayFxSound(ClipAt(t.CinematicAudioClips, static_cast<int>(*cinematic), "CinematicAudioClips"), source);
  } else {
    // GameSound, LevelResult, the praise types and TypeSoundIngame have no branch here, so they
    // throw, though the overload without a source plays them.
    throw InvalidEnumArgument(name);
  }
}

void SoundManager::PlayFxSound(const engine::AudioClipRef& clip) { PlayOnEffects(clip); }

void SoundManager::PlayFxSound(const engine::AudioClipRef& clip, engine::AudioSource& source) {
  // Scaling by the effects volume carries the sound setting over to sources that SettingFxSound
  // does not touch: with effects off the scale is 0. Without an effects source the scale is 1.
  const engine::AudioSource* fx = fxSound.Get();
  source.PlayOneShot(clip, fx ? fx->volume : 1.0f);
}

void SoundManager::StopSound(const SoundName& name) {
  // Results and pickups have no source of their own, so stopping one calls Stop on the shared
  // effects source, not on a single clip.
  std::visit(Overloaded{
                 [&](GameSound sound) { StopNamed(sound); },
                 [&](LevelResult) { StopFxSound(); },
                 [&](TypeSoundIngame) { StopFxSound(); },
                 [&](Other other) {
                   // The mine explosion is the only value of Other that can be stopped; the rest
                   // throw.
                   if (other != Other::MineExplode) OutOfRange(name);
                   StopFxSound();
                 },
                 [&](auto) { throw InvalidEnumArgument(name); },
             },
             name);
}

void SoundManager::StopFxSound() {
  if (engine::AudioSource* fx = fxSound.Get()) fx->Stop();
}

void SoundManager::PlayNamed(GameSound sound) {
  const SoundData& t = Table();
  switch (sound) {
    case GameSound::BGM:
    case GameSound::BGM_BONUS:
    // These three names share one random draw from the background list, while the boss tune is
    // fixed at entry 0.
    case GameSound::BGM_BONUS_2: PlayMusicClip(AnyOf(t.AudioBgs, "AudioBgs")); return;
    case GameSound::BGM_BOSS: PlayMusicClip(ClipAt(t.AudioBgs, 0, "AudioBgs")); return;
    case GameSound::Footstep: PlayFootStep(); return;
    case GameSound::Spin: PlayOnEffects(t.AudioSpinWheel); return;
    case GameSound::Lobby:
      // The very first lobby of a run greets with the loading sting; later ones play music.
      if (isLoaded) {
        PlayMusicClip(t.AudioLobby);
      } else {
        PlayOnEffects(t.AudioLoading);
        isLoaded = true;
      }
      return;
  }
  // Each case returns, so only a value without a case gets here.
  throw InvalidEnumArgument(sound);
}

void SoundManager::StopNamed(GameSound sound) {
  switch (sound) {
    case GameSound::BGM:
    // Fades whatever is on the music source, whichever name started it. The bonus and boss names
    // have no case here and throw, so their music is stopped through BGM.
    case GameSound::Lobby: FadeOutMusic(); return;
    case GameSound::Footstep: StopFootStep(); return;
    case GameSound::Spin: StopFxSound(); return;
    default: OutOfRange(sound);
  }
}

void SoundManager::PlayOnEffects(const engine::AudioClipRef& clip) {
  // No volume is passed: the source's own volume already holds the sound setting.
  if (engine::AudioSource* fx = fxSound.Get()) fx->PlayOneShot(clip);
}

// --- Music ------------------------------------------------------------------------------------

void SoundManager::PlayBGM(int index) { PlayMusicClip(ClipAt(Table().AudioBgs, index, "AudioBgs")); }

void SoundManager::PlayBGM(const engine::AudioClipRef& clip) { PlayMusicClip(clip); }

// The fades run on real time: music still fades out while the game is paused.
void SoundManager::PlayMusicClip(const engine::AudioClipRef& clip) {
  engine::AudioSource* music = bgMusic.Get();
  // A null clip leaves the current music playing.
  if (!music || !clip) return;
  music->loop = true;
  music->clip = clip;
  music->volume = 0;
  engine::TweenManager& tweens = gameObject().engine().tweens();
  // Fades are keyed by the source's id. A fade-out left running would go on lowering the volume
  // and, at its end, stop the new tune.
  tweens.KillTarget(music->GetInstanceId());
  // The tween can outlive the source, so it holds a handle and looks the source up at each step,
  // not a raw pointer.
  engine::Handle<engine::AudioSource> target(music);
  tweens.Float(music->GetInstanceId(), 0, bgVol, MUSIC_FADE_SECONDS, [target](float v) {
          if (engine::AudioSource* m = target.Get()) m->volume = v;
        }).SetUpdate(true);
  music->Play();
}

void SoundManager::FadeOutMusic() {
  engine::AudioSource* music = bgMusic.Get();
  if (!music) return;
  engine::TweenManager& tweens = gameObject().engine().tweens();
  tweens.KillTarget(music->GetInstanceId());
  engine::Handle<engine::AudioSource> target(music);
  // Starts from the present volume, so cutting into a fade-in at 0.4 goes down from 0.4 without a
  // jump.
  tweens.Float(music->GetInstanceId(), music->volume, 0, MUSIC_FADE_SECONDS, [target](float v) {
          if (engine::AudioSource* m = target.Get()) m->volume = v;
        })
      .SetUpdate(true)
      .OnComplete([target] {
        // The source is stopped only once the fade has reached 0; stopping earlier would cut the
        // music off.
        if (engine::AudioSource* m = target.Get()) m->Stop();
      });
}

// --- Character sounds -------------------------------------------------------------------------

void SoundManager::PlayWeaponSound(Role role, bool isHit, engine::AudioSource& source) {
  const std::vector<WeaponSound>& attacks = Table().AudioAttacks;
  // A negative role would become a huge index, so the single upper check covers both ends.
  const auto index = static_cast<size_t>(role);
  if (index >= attacks.size()) {
    engine::Log::Warning("SoundData: AudioAttacks has no entry " + std::to_string(index));
    return;
  }
  if (isHit) {
    source.PlayOneShot(attacks[index].hit);
  } else {
    PlayFxSound(attacks[index].swing, source);
  }
}

void SoundManager::PlayDeadSound(bool isHuman, engine::AudioSource& source) {
  const SoundData& t = Table();
  // Humans draw at random from a list; the other side has one fixed clip. The drawn reference is a
  // temporary that lives until the call ends.
  PlayFxSound(isHuman ? AnyOf(t.AudiosHumanDie, "AudiosHumanDie") : t.AudioZombieDie, source);
}

void SoundManager::PlayGunReloadSound(engine::AudioSource& source) { PlayFxSound(Table().reloadGun, source); }
void SoundManager::PlayGiantAttackSound(engine::AudioSource& source) { PlayFxSound(Table().GiantAttack, source); }
void SoundManager::PlaySoundZombieTransformation(engine::AudioSource& source) {
  PlayFxSound(Table().AudioZombieTurn, source);
}
void SoundManager::PlaySoundZombieDie(engine::AudioSource& source) { PlayFxSound(Table().AudioZombieDie, source); }
// Jumps are silent: both arguments are ignored.
void SoundManager::PlayJumpSound(Role, engine::AudioSource&) {}

// --- Named one-shots --------------------------------------------------------------------------

// The collect sounds start at the coin: TypeSoundIngame::NONE has none.
void SoundManager::PlaySoundCollectible(TypeSoundIngame type) {
  // List entries start at 0 but the sounds at 1, so a type of value 1 plays entry 0. Value 0
  // becomes -1, which ClipAt logs and turns into null.
  PlayOnEffects(ClipAt(Table().ListAudioCollects, static_cast<int>(type) - 1, "ListAudioCollects"));
}

void SoundManager::PlaySoundButton() { PlayOnEffects(Table().AudioClickBtn); }
void SoundManager::PlaySoundSpin() { PlayOnEffects(Table().AudioSpinWheel); }
void SoundManager::PlaySoundReward() { PlayOnEffects(Table().AudioReward); }
void SoundManager::PlaySoundRevive() { PlayOnEffects(Table().AudioRevive); }
void SoundManager::PlaySoundStartHuman() { PlayOnEffects(Table().AudioStartHuman); }
void SoundManager::PlaySoundStartKiller() { PlayOnEffects(Table().AudioStartKiller); }
void SoundManager::PlaySoundOverTime() { PlayOnEffects(Table().AudioOverTime); }
void SoundManager::PlayOpenDoorSound() { PlayOnEffects(Table().DoorOpen); }

// --- Footsteps --------------------------------------------------------------------------------

void SoundManager::PlayFootStep(std::string_view clipName) {
  // An empty name passes null on, and the other overload then picks the step that suits the
  // player's role.
  PlayFootStep(clipName.empty() ? nullptr : engine::AudioClips::Get(clipName));
}

void SoundManager::PlayFootStep(const engine::AudioClipRef& clip) {
  // Lets callers ask repeatedly while the player moves without restarting the sound. The flag is
  // set even if no clip is found, so another attempt needs StopFootStep first.
  if (isPlayFootStep) return;
  isPlayFootStep = true;
  if (engine::AudioSource* steps = fxSoundFootStep.Get()) {
    steps->clip = clip ? clip : PlayerStepClip();
    if (steps->clip) steps->Play();
  }
  LogFirstJoystickUse();
}

void SoundManager::StopFootStep() {
  if (engine::AudioSource* steps = fxSoundFootStep.Get()) steps->Stop();
  // Cleared even without a source, or the next PlayFootStep would be ignored.
  isPlayFootStep = false;
}

void SoundManager::PlayAIFootStep(Character& character) {
  engine::AudioSource* steps = character.footStep.Get();
  if (!steps) return;
  engine::AudioClipRef clip = character.stepSound.empty() ? nullptr : engine::AudioClips::Get(character.stepSound);
  // The character's own step sound comes first; without one, the human step is used whatever the
  // role.
  steps->clip = clip ? clip : Table().AudioFootStepHuman;
  // The source has already been given the null clip, so there is nothing to start.
  if (!steps->clip) return;
  // Each character has its own source, so no shared flag guards this; the loop runs until
  // StopAIFootStep.
  steps->loop = true;
  steps->Play();
}

void SoundManager::StopAIFootStep(Character& character) {
  if (engine::AudioSource* steps = character.footStep.Get()) steps->Stop();
}

engine::AudioClipRef SoundManager::PlayerStepClip() const {
  const SoundData& t = Table();
  const LevelManager* level = LevelManager::Instance();
  const Character* player = level ? level->Player() : nullptr;
  // No level or no player also gives the human step.
  return player && player->role == Role::Kira ? t.AudioFootStepZombie : t.AudioFootStepHuman;
}

void SoundManager::LogFirstJoystickUse() {
  // With the store closed nothing is sent or recorded, so the next footstep start tries again.
  if (!engine::Prefs::IsOpen() || engine::Prefs::HasKey(FIRST_JOYSTICK_EVENT)) return;
  // Once the key is stored, the check above ends later calls early, so the event goes out once per
  // store.
  engine::Prefs::SetInt(FIRST_JOYSTICK_EVENT, 1);
  Analytics::LogEvent(FIRST_JOYSTICK_EVENT);
}

}  // namespace hh
