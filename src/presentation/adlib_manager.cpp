/*
 * Turns game events into announcer lines. The component reader loads the line table, Awake builds
 * a text element if none was set, and Start subscribes to the event hub and to the characters'
 * kills. The kill and targeting handlers choose a line and a colour and hand them to Show, which
 * fills the text, plays the sound and starts a timed hide. OnDestroy must undo the subscriptions,
 * since the listeners hold a bare pointer to this component.
 */
#include "presentation/adlib_manager.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/json_reader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "presentation/data_file.h"
#include "presentation/sound_manager.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("AdlibManager", [](engine::GameObject& object, const engine::Json& fields,
                                                              engine::LoadContext& context) {
  AdlibManager& m = object.AddComponent<AdlibManager>();
  const std::string file = context.String(object, fields, "data", AdlibData::DEFAULT_FILE);
  m.data = AdlibData::Load(file);
});

// An unknown sound name is reported against the table, but the line is kept and shows without
// sound.
Adlib ReadAdlib(const engine::JsonObject& line) {
  Adlib adlib{line.String("text", ""), nullptr};
  const std::string sound = line.String("sound", "");
  if (sound.empty()) return adlib;
  adlib.sound = engine::AudioClips::Get(sound);
  if (!adlib.sound) line.Error("sound", "names no sound '" + sound + "'");
  return adlib;
}

std::vector<Adlib> ReadAdlibs(const engine::JsonObject& table, const char* field) {
  std::vector<Adlib> lines;
  for (const engine::JsonObject& line : table.Objects(field)) lines.push_back(ReadAdlib(line));
  return lines;
}

// The list must not be empty. Range leaves out its upper end: with 3 lines it draws 0, 1 or 2.
const Adlib& AnyOf(const std::vector<Adlib>& lines) {
  return lines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))];
}

}  // namespace

AdlibData AdlibData::Load(const std::string& file) {
  AdlibData data;
  ReadDataFile("AdlibManager", file, [&data](const engine::JsonObject& root) {
    data.KillBonus = ReadAdlibs(root, "KillBonus");
    data.DieBonus = ReadAdlibs(root, "DieBonus");
    if (const std::optional<engine::JsonObject> targeted = root.Object("BeTargeted")) data.BeTargeted = ReadAdlib(*targeted);
  });
  return data;
}

void AdlibManager::Awake() {
  // The first manager to wake stays the instance; a later one still handles events but is not
  // reached through Instance().
  if (!instance_) instance_ = this;
  if (!AdlibTxt) BuildText();
}

// A line across the middle of the screen, a little above the crosshair so it never hides the
// target.
void AdlibManager::BuildText() {
  engine::Engine& engine = gameObject().engine();
  engine::GameObject& canvas = engine::ui::CreateCanvas(engine, "Announcer", SORTING_ORDER);
  // A manager that outlives scene changes needs a canvas that does too, or its line would go with
  // the scene.
  if (gameObject().scene() == &engine.scenes().persistentScene()) engine.DontDestroyOnLoad(canvas);
  ownCanvas_ = &canvas;
  engine::GameObject& line = engine::ui::CreateElement(canvas, "AdlibTxt", {1600, 160});
  engine::ui::RectOf(line).Place({0.5f, 0.5f}, {0, 220}, {1600, 160}, {0.5f, 0.5f});
  engine::ui::Text& text = line.AddComponent<engine::ui::Text>();
  text.fontStyle = engine::ui::FontStyle::Bold;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  AdlibTxt = &text;
  SetShown(false);
}

void AdlibManager::Start() {
  if (EventBroker* broker = EventBroker::Instance()) {
    // Kept as a handle so that OnDestroy removes the tokens from the broker that issued them, and
    // only if it still exists.
    broker_ = broker;
    targetedToken_ = broker->OnPlayerBeingTargeted.AddListener([this] { OnPlayerBeingTargeted(); });
    exitToken_ = broker->OnExitIngameState.AddListener([this] { OnExitIngameState(); });
  }
  killToken_ = Character::OnKill.Subscribe([this](Character& killer, Character& victim) { OnKill(killer, victim); });
}

void AdlibManager::OnDestroy() {
  if (EventBroker* broker = broker_.Get()) {
    broker->OnPlayerBeingTargeted.RemoveListener(targetedToken_);
    broker->OnExitIngameState.RemoveListener(exitToken_);
  }
  Character::OnKill.Unsubscribe(killToken_);
  if (engine::GameObject* canvas = ownCanvas_.Get()) gameObject().engine().Destroy(*canvas);
  if (instance_.Get() == this) instance_.Reset();
}

bool AdlibManager::IsShowing() const {
  const engine::ui::Text* text = AdlibTxt.Get();
  return text && text->gameObject().activeSelf();
}

void AdlibManager::OnPlayerBeingTargeted() {
  // A draw below TARGETED_CHANCE stays silent: 0.3 shows nothing, 0.7 shows the line unless
  // another is up.
  if (engine::Random::value() < TARGETED_CHANCE || IsShowing()) return;
  Show(data.BeTargeted, BAD_COLOR, TARGETED_SECONDS);
}

// The killer is looked at first, so a player's own kill of themselves counts as a kill, and kills
// among others show nothing. Unlike targeting, these lines replace one already showing.
void AdlibManager::OnKill(Character& killer, Character& victim) {
  if (killer.isPlayer) {
    if (!data.KillBonus.empty()) Show(AnyOf(data.KillBonus), KILL_COLOR, KILL_SECONDS);
  } else if (victim.isPlayer) {
    if (!data.DieBonus.empty()) Show(AnyOf(data.DieBonus), BAD_COLOR, DIE_SECONDS);
  }
}

void AdlibManager::OnExitIngameState() { Hide(); }

void AdlibManager::Show(const Adlib& line, engine::ui::Color color, float seconds) {
  engine::ui::Text* text = AdlibTxt.Get();
  if (!text) return;
  text->text = line.text;
  // The + 1 makes MAX_FONT_SIZE reachable: sizes run from 80 to 99.
  text->fontSize = static_cast<float>(engine::Random::Range(MIN_FONT_SIZE, MAX_FONT_SIZE + 1));
  text->color = color;
  SetShown(true);
  if (line.sound) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayFxSound(line.sound);
  }
  // With kills at 0 s and 1 s, the first hide comes at 1.5 s and ends the second line after half a
  // second.
  StartCoroutine(HideAfter(seconds));
}

void AdlibManager::Hide() { SetShown(false); }

// The own canvas goes with its line: a shown canvas, even with nothing on it, is walked and
// sorted by the UI every frame.
void AdlibManager::SetShown(bool shown) {
  if (engine::ui::Text* text = AdlibTxt.Get()) text->gameObject().SetActive(shown);
  if (engine::GameObject* canvas = ownCanvas_.Get()) canvas->SetActive(shown);
}

engine::Routine AdlibManager::HideAfter(float seconds) {
  co_await engine::WaitRealtime{seconds};
  Hide();
}

}  // namespace hh
