#pragma once
// The screens of the lobby's shops and rewards (the character shop, the event shop, the lucky
// wheel, the reward popup, the key chest, the reward progress, the more-games panel and the
// leaderboard): each a card with its title, a close button and a content area that the shop's
// own view fills. The frame follows the economy's object: opening one opens the other, and an
// object that closes itself (a claimed reward) or opens itself (a reward the wheel won) takes
// its frame along.

#include <array>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "ui/framework/ui_canvas.h"

namespace engine {
class Engine;
namespace ui {
class Text;
}
}  // namespace engine

namespace hh {

enum class StoreScreen {
  ShopCharacter,
  ShopEvent,
  LuckyWheel,
  RewardPopup,
  ChestKey,
  ShowRewards,
  MoreGames,
  Leaderboard,
  Count
};

class StoreFrame : public UICanvasPopup {
 public:
  StoreScreen kind = StoreScreen::ShopCharacter;
  engine::Handle<engine::GameObject> content;
  engine::Handle<engine::ui::Text> txtTitle;
  // The economy's side of the screen; empty when it has none (or no economy runs).
  std::function<bool()> logicShown;
  std::function<void(bool)> showLogic;

  void Build();
  void Update() override;
  void OnBackPressed() override;

  static const char* Title(StoreScreen kind);

 protected:
  void OnOpened() override;

 private:
  bool logicWasShown_ = false;
};

class StoreFrames {
 public:
  // Makes every frame, wired to the running economy (when there is one) and filled with its
  // screen's view, and the economy's part of the lobby.
  static void Create(engine::Engine& engine);
  static StoreFrame* Get(StoreScreen kind);
  static void Open(StoreScreen kind);
  static void Close(StoreScreen kind);
  static bool IsOpen(StoreScreen kind);
  // Opens the frame of every object of the economy that opened itself (a reward the wheel won).
  static void FollowEconomy();

 private:
  static std::array<engine::Handle<StoreFrame>, static_cast<size_t>(StoreScreen::Count)>& Frames();
};

}  // namespace hh
