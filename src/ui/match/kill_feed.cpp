/*
 * Listens for kills and shows the latest ones in a fixed set of line objects. The texts and their
 * expiry times sit in two parallel vectors, newest first, which must be inserted into and cut
 * together. Add, Clear and Update change those vectors and then call Refresh, which copies them
 * onto the widgets; nothing else writes to the strips after Build.
 */
#include "ui/match/kill_feed.h"

#include "characters/character.h"
#include "core/enum_uti.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"

namespace hh {

namespace {
constexpr float LINE_HEIGHT = 56;
constexpr const char* HUMAN_HEX = "#4FB3FF";
constexpr const char* MONSTER_HEX = "#FF5A4F";

// Wraps the text in a rich-text colour tag; the name itself goes in unescaped.
std::string Coloured(const std::string& text, bool human) {
  return std::string("<color=") + (human ? HUMAN_HEX : MONSTER_HEX) + ">" + text + "</color>";
}
}  // namespace

void KillFeed::Awake() {
  engine::Handle<KillFeed> self(this);
  killToken_ = Character::OnKill.Subscribe([self](Character& killer, Character& victim) {
    // Kills that happen while the feed is disabled or inactive are dropped, not queued.
    if (KillFeed* feed = self.Get(); feed && feed->isActiveAndEnabled()) feed->Add(killer, victim);
  });
}

void KillFeed::OnDestroy() { Character::OnKill.Unsubscribe(killToken_); }

void KillFeed::Build() {
  for (int i = 0; i < MAX_LINES; ++i) {
    // Strip i sits 62 below the one before it (56 high plus a gap of 6) and starts hidden until
    // Refresh has a line for it.
    engine::ui::Image& strip = widgets::Panel(gameObject(), "Line" + std::to_string(i), {1, 1},
                                              {0, -static_cast<float>(i) * (LINE_HEIGHT + 6)}, {560, LINE_HEIGHT},
                                              theme::STRIP);
    strip.raycastTarget = false;
    engine::ui::Text& text = widgets::FillLabel(strip.gameObject(), "Text", "", theme::SMALL_SIZE, theme::TEXT);
    texts_.emplace_back(&text);
    strip.gameObject().SetActive(false);
  }
}

std::string KillFeed::LineText(const std::string& killer, bool killerHuman, const std::string& victim, bool victimHuman) {
  return Coloured(killer, killerHuman) + "  >  " + Coloured(victim, victimHuman);
}

void KillFeed::Add(const Character& killer, const Character& victim) {
  lines_.insert(lines_.begin(), LineText(screen::CharacterLabel(killer), EnumUti::IsHuman(killer.role),
                                         screen::CharacterLabel(victim), EnumUti::IsHuman(victim.role)));
  shownUntil_.insert(shownUntil_.begin(), engine::Time::time() + LINE_SECONDS);
  // A fifth kill pushes out the oldest line at the back, even if its time is not up yet.
  if (lines_.size() > MAX_LINES) lines_.resize(MAX_LINES), shownUntil_.resize(MAX_LINES);
  Refresh();
}

void KillFeed::Clear() {
  lines_.clear();
  shownUntil_.clear();
  Refresh();
}

void KillFeed::Update() {
  const float now = engine::Time::time();
  // Every line lasts equally long, so expiry times never rise towards the back, and the scan can
  // stop at the first line still alive. With times 9, 8, 5 and 4 at now = 6, keep ends at 2.
  size_t keep = lines_.size();
  while (keep > 0 && shownUntil_[keep - 1] <= now) --keep;  // the oldest lines go first
  // Leaves early on the usual frame where nothing has expired, so the widgets are not touched.
  if (keep == lines_.size()) return;
  lines_.resize(keep);
  shownUntil_.resize(keep);
  Refresh();
}

void KillFeed::Refresh() {
  for (size_t i = 0; i < texts_.size(); ++i) {
    engine::ui::Text* text = texts_[i].Get();
    if (!text) continue;
    const bool shown = i < lines_.size();
    if (shown) text->text = lines_[i];
    // The label is a direct child of its strip, so hiding the parent removes the background along
    // with the text.
    engine::GameObject* strip = text->transform().parent() ? &text->transform().parent()->gameObject() : nullptr;
    if (strip && strip->activeSelf() != shown) strip->SetActive(shown);
  }
}

}  // namespace hh
