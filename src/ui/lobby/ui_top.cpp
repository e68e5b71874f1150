/*
 * Shows the player's gold and keys in the top bar, with the button that opens the settings. Build
 * lays out the row and Start subscribes to item changes and shows the current amounts without
 * animation. After that OnItemChanged decides: a key repaints the slots and slides the key row,
 * and any other item counts the gold to its new total. The animations keep their tween ids so that
 * a new change can stop the one still running, and tmpCoin holds the number on show between them.
 */
#include "ui/lobby/ui_top.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/ui_setting.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {
using engine::Vector2;
constexpr Vector2 TOP_LEFT{0, 1};
constexpr float KEY_SLIDE_SECONDS = 1, KEY_PAUSE_SECONDS = 1;

// Without a profile the bar shows zero, for gold as for keys.
int Gold() {
  const Profile* profile = screen::PlayerProfile();
  return profile ? profile->GetGold() : 0;
}
int Keys() {
  const Profile* profile = screen::PlayerProfile();
  return profile ? profile->GetKey() : 0;
}
}  // namespace

void UiTop::Build() {
  modal = false;  // the lobby's buttons below stay reachable
  engine::GameObject& root = gameObject();
  engine::ui::Image& gold = widgets::Panel(root, "Gold", TOP_LEFT, {30, -24}, {340, 90}, theme::STRIP);
  gold.raycastTarget = false;
  transCoin = &widgets::Picture(gold.gameObject(), "Coin", std::string(pictures::COIN), {0, 0.5f}, {10, 0}, {76, 76})
                   .gameObject();
  txtGold = &widgets::Label(gold.gameObject(), "Value", "0", {0, 0.5f}, {100, 0}, {230, 90}, theme::HEADING_SIZE,
                            theme::GOLD, engine::ui::TextAnchor::MiddleLeft);

  // The key row, beside the gold; it bobs down when a key comes in.
  engine::GameObject& keys = widgets::Element(root, "Keys", TOP_LEFT, {400, KEY_ROW_REST}, {3 * 80 + 20, 90});
  objKey = &keys;
  widgets::Panel(keys, "Back", {0.5f, 0.5f}, {0, 0}, {3 * 80 + 20, 90}, theme::STRIP).raycastTarget = false;
  // Slots are 80 apart and 76 wide, starting at 10, so three of them end at 246 within the row's
  // 260. The row's width is written out for three, so a change to KEY_SLOTS needs it changed too.
  for (int i = 0; i < KEY_SLOTS; ++i) {
    listImgKeys[static_cast<size_t>(i)] = &widgets::Picture(keys, "Key" + std::to_string(i), std::string(pictures::KEY_EMPTY),
                                                            {0, 0.5f}, {10 + 80.0f * static_cast<float>(i), 0}, {76, 76},
                                                            theme::KEY);
  }

  btnSetting = &widgets::IconButton(root, "Settings", std::string(pictures::GEAR), "", {1, 1}, {-30, -24}, {100, 100},
                                    widgets::ButtonStyle::Muted, [] {
                                      screen::ButtonSound();
                                      if (UISetting* settings = UISetting::Instance()) settings->Open();
                                    });
}

void UiTop::Start() {
  // Keeps a repeated Start from subscribing twice, which would run each animation twice per
  // change.
  if (subscribed_) return;
  if (PlayerDataManager* data = PlayerDataManager::Instance()) {
    engine::Handle<UiTop> self(this);
    itemToken_ = data->actionUITop.Subscribe([self](TypeItem item) {
      if (UiTop* top = self.Get()) top->OnItemChanged(item);
    });
    // Set only after a real subscription, so OnDestroy never hands back a token it did not get.
    subscribed_ = true;
  }
  ShowGoldNow(Gold());
  RefreshKeys(listImgKeys, Keys());
}

void UiTop::OnDestroy() {
  // The subscription is given back before the base class tears the canvas down.
  if (PlayerDataManager* data = PlayerDataManager::Instance(); data && subscribed_) data->actionUITop.Unsubscribe(itemToken_);
  UICanvas::OnDestroy();
}

void UiTop::OnItemChanged(TypeItem item) {
  // Only keys have a branch of their own; every other item type falls through to the gold count,
  // which then simply ends on the current total.
  if (item == TypeItem::Key) {
    RefreshKeys(listImgKeys, Keys());
    SlideKeys();
    return;
  }
  CountGoldTo(Gold());
}

void UiTop::ShowGoldNow(int gold) {
  // A count still running would overwrite this number on its next step, so it is stopped first.
  gameObject().engine().tweens().Kill(tweenCoin);
  tmpCoin = gold;
  if (engine::ui::Text* t = txtGold.Get()) t->text = std::to_string(gold);
}

// One counting animation, restarted from the number on show to the new total; it ends on the
// exact total.
void UiTop::CountGoldTo(int gold) {
  engine::TweenManager& tweens = gameObject().engine().tweens();
  tweens.Kill(tweenCoin);
  engine::Handle<UiTop> self(this);
  // Starts from the number on show, not from the last total: if a count from 100 to 300 is cut off
  // at 180 by a new total of 500, it goes on from 180 to 500.
  const auto from = static_cast<float>(tmpCoin);
  tweenCoin = tweens.Float(GetInstanceId(), from, static_cast<float>(gold), COUNT_SECONDS, [self](float value) {
                      if (UiTop* top = self.Get()) {
                        // Each step records what it shows, which is what lets a later count take
                        // over from there.
                        top->tmpCoin = static_cast<int>(std::lround(value));
                        if (engine::ui::Text* t = top->txtGold.Get()) t->text = std::to_string(top->tmpCoin);
                      }
                    })
                  .SetUpdate(true)
                  .OnComplete([self, gold] {
                    // Ends on the integer itself, because a float cannot hold every whole number
                    // above 16,777,216.
                    if (UiTop* top = self.Get()) top->ShowGoldNow(gold);
                  })
                  .id();
  if (engine::GameObject* coin = transCoin.Get()) {
    engine::Transform& t = coin->transform();
    // Gold that comes in quickly can interrupt a punch halfway. Stopping it and setting the scale
    // back to 1 keeps the coin from staying enlarged.
    tweens.KillTarget(coin->GetInstanceId());
    t.SetLocalScale(engine::Vector3(1));
    engine::Tween& punch = tweens.Sequence(coin->GetInstanceId());
    punch.Append(tweens.Scale(t, engine::Vector3(COIN_PUNCH_SCALE, COIN_PUNCH_SCALE, 1), 0.1f));
    punch.Append(tweens.Scale(t, engine::Vector3(1), 0.05f));
    punch.SetUpdate(true);
  }
}

// The row comes down into view, waits, and goes back up.
void UiTop::SlideKeys() {
  engine::ui::RectTransform* row = objKey ? &engine::ui::RectOf(*objKey) : nullptr;
  if (!row) return;
  engine::TweenManager& tweens = gameObject().engine().tweens();
  // Only one slide may move the row at a time, or two tweens would fight over its height.
  tweens.Kill(keySlide_);
  engine::Handle<engine::ui::RectTransform> handle(row);
  auto setY = [handle](float y) {
    if (engine::ui::RectTransform* r = handle.Get()) r->anchoredPosition.y = y;
  };
  engine::Tween& slide = tweens.Sequence(GetInstanceId());
  // Starts from where the row is now, so a slide that replaces another goes on without a jump. The
  // full run takes three seconds: one down, one waiting, one up.
  slide.Append(tweens.Float(GetInstanceId(), row->anchoredPosition.y, KEY_ROW_DOWN, KEY_SLIDE_SECONDS, setY));
  slide.AppendInterval(KEY_PAUSE_SECONDS);
  // The start is fixed, since the first leg always ends at KEY_ROW_DOWN.
  slide.Append(tweens.Float(GetInstanceId(), KEY_ROW_DOWN, KEY_ROW_REST, KEY_SLIDE_SECONDS, setY));
  slide.SetUpdate(true);
  keySlide_ = slide.id();
}

void UiTop::RefreshKeys(const std::array<engine::Handle<engine::ui::Image>, KEY_SLOTS>& slots, int keys) {
  // Holds the count within the slots: two keys fill slots 0 and 1, a negative count fills none,
  // and more keys than slots fill them all.
  const int full = std::clamp(keys, 0, KEY_SLOTS);
  for (int i = 0; i < KEY_SLOTS; ++i) {
    if (engine::ui::Image* slot = slots[static_cast<size_t>(i)].Get()) {
      slot->sprite = std::string(i < full ? pictures::KEY_FULL : pictures::KEY_EMPTY);
    }
  }
}

}  // namespace hh
