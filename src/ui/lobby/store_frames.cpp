/*
 * Keeps two things in step that can each open or close first: a frame on the screen and the
 * economy object behind it. WireLogic gives a frame two functions, logicShown to ask and showLogic
 * to command, and the rest of the code reaches the economy through those. Player actions run from
 * frame to object in OnOpened and OnBackPressed; changes made by the object come back through
 * StoreFrame::Update, which closes, and FollowEconomy, which opens. Create must run before Get,
 * Open or Close find anything.
 */
#include "ui/lobby/store_frames.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/economy.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_layers.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/lobby/economy_host.h"
#include "ui/pictures/ui_pictures.h"
#include "ui/shop/store_views.h"

namespace hh {

namespace {

constexpr engine::Vector2 CENTRE{0.5f, 0.5f};
constexpr engine::Vector2 CARD_SIZE{1640, 940};

// The economy's object behind a frame: found afresh each time (the economy may come later than
// the frames), asked whether it is shown, and told to show or hide.
template <class T>
void Wire(StoreFrame& frame, T& (*part)(Economy&), void (*show)(T&, bool)) {
  // Captures the accessor and no economy pointer, so an economy that EconomyHost has remade is
  // picked up on the next call. With no economy, logicShown answers false and showLogic does
  // nothing.
  auto find = [part]() -> T* {
    Economy* economy = EconomyHost::Get();
    return economy ? &part(*economy) : nullptr;
  };
  frame.logicShown = [find] {
    const T* t = find();
    return t && t->IsShown();
  };
  frame.showLogic = [find, show](bool on) {
    if (T* t = find()) show(*t, on);
  };
}

void WireLogic(StoreFrame& frame) {
  switch (frame.kind) {
    case StoreScreen::ShopCharacter:
      Wire<ShopCharacter>(frame, [](Economy& e) -> ShopCharacter& { return e.shopCharacter; },
                          [](ShopCharacter& shop, bool on) { shop.Show(on); });
      break;
    case StoreScreen::ShopEvent:
      // Init runs before every Show(true), so the event shop is set up anew at each opening.
      Wire<UiShopEvent>(frame, [](Economy& e) -> UiShopEvent& { return e.shopEvent; }, [](UiShopEvent& shop, bool on) {
        if (on) shop.Init();
        shop.Show(on);
      });
      break;
    case StoreScreen::LuckyWheel:
      Wire<LuckyWheel>(frame, [](Economy& e) -> LuckyWheel& { return e.luckyWheel; },
                       [](LuckyWheel& wheel, bool on) { wheel.Show(on); });
      break;
    case StoreScreen::RewardPopup:
      // The popup opens itself with its reward; the frame can only close it.
      Wire<PopupRewardEndGame>(frame, [](Economy& e) -> PopupRewardEndGame& { return e.popupReward; },
                               [](PopupRewardEndGame& popup, bool on) {
                                 if (!on && popup.IsShown()) popup.OnClickClose();
                               });
      break;
    case StoreScreen::ChestKey:
      // Both directions check IsShown first: an open chest is not set up a second time, and a
      // closed one gets no close click.
      Wire<PopupChestKey>(frame, [](Economy& e) -> PopupChestKey& { return e.chestKey; }, [](PopupChestKey& chest, bool on) {
        if (on && !chest.IsShown()) chest.Init();
        if (!on && chest.IsShown()) chest.OnClickClose();
      });
      break;
    // ShowRewards, MoreGames and Leaderboard end here with both functions empty, which is why
    // callers test them before calling.
    default: break;  // no object of the economy behind it
  }
}

}  // namespace

const char* StoreFrame::Title(StoreScreen kind) {
  switch (kind) {
    case StoreScreen::ShopCharacter: return "SKINS";
    case StoreScreen::ShopEvent: return "EVENT SHOP";
    case StoreScreen::LuckyWheel: return "LUCKY WHEEL";
    case StoreScreen::RewardPopup: return "REWARD";
    case StoreScreen::ChestKey: return "KEY CHESTS";
    case StoreScreen::ShowRewards: return "NEXT REWARD";
    case StoreScreen::MoreGames: return "MORE GAMES";
    case StoreScreen::Leaderboard: return "LEADERBOARD";
    case StoreScreen::Count: break;
  }
  return "";
}

// The title and the wiring both depend on kind, so kind must be set before this call, as
// StoreFrames::Create does.
void StoreFrame::Build() {
  BuildBackground();
  engine::ui::Image& card = widgets::Panel(gameObject(), "Card", CENTRE, {0, 0}, CARD_SIZE, theme::PANEL);
  animatedPanel = &card.gameObject();
  engine::GameObject& c = card.gameObject();
  widgets::Panel(c, "TitleBar", {0.5f, 1}, {0, 0}, {CARD_SIZE.x, 130}, theme::TITLE_BAR).raycastTarget = false;
  txtTitle = &widgets::Label(c, "Title", Title(kind), {0.5f, 1}, {0, -15}, {1200, 100}, theme::TITLE_SIZE, theme::TEXT);
  engine::Handle<StoreFrame> self(this);
  engine::ui::Button& close = widgets::IconButton(c, "Close", std::string(pictures::CLOSE), "", {1, 1}, {-17, -17},
                                                  {96, 96}, widgets::ButtonStyle::Muted, [self] {
                                                    if (StoreFrame* frame = self.Get()) frame->OnBackPressed();
                                                  });
  defaultSelection = &close.gameObject();
  // Where the screen's own view goes: the card below the title bar.
  content = &widgets::Element(c, "Content", {0.5f, 0}, {0, 30}, {CARD_SIZE.x - 60, CARD_SIZE.y - 190});
  WireLogic(*this);
}

// The remembered state starts at false so that an earlier opening cannot close this one. An object
// that is already shown, such as a reward that opened itself, is not opened again.
void StoreFrame::OnOpened() {
  logicWasShown_ = false;
  if (showLogic && logicShown && !logicShown()) showLogic(true);
}

// The object must be closed along with the frame: if it stayed shown, FollowEconomy would find a
// hidden frame with a shown object and open the frame again.
void StoreFrame::OnBackPressed() {
  screen::ButtonSound();
  Show(false);
  if (showLogic && logicShown && logicShown()) showLogic(false);
}

// An object that closed itself (a claimed reward) takes its frame along; one that never opened
// (an empty reward chain) leaves the frame as the player opened it.
void StoreFrame::Update() {
  if (!logicShown || !IsShow()) return;
  const bool shown = logicShown();
  // Closes on the change from shown to hidden, not on hidden alone: true then false closes the
  // frame, false then false leaves it open.
  if (logicWasShown_ && !shown) Show(false);
  logicWasShown_ = shown;
}

std::array<engine::Handle<StoreFrame>, static_cast<size_t>(StoreScreen::Count)>& StoreFrames::Frames() {
  static std::array<engine::Handle<StoreFrame>, static_cast<size_t>(StoreScreen::Count)> frames;
  return frames;
}

void StoreFrames::Create(engine::Engine& engine) {
  for (size_t i = 0; i < Frames().size(); ++i) {
    engine::GameObject& root = CreateScreenRoot(engine, StoreFrame::Title(static_cast<StoreScreen>(i)), ui_layers::SCREENS_FIRST);
    StoreFrame& frame = root.AddComponent<StoreFrame>();
    frame.kind = static_cast<StoreScreen>(i);
    frame.Build();
    // Frames are built in full and then hidden, so opening one later is just a Show.
    frame.HideImmediately();
    Frames()[i] = &frame;
  }
  // Runs last, when Frames() already holds a handle for each kind.
  InstallEconomyViews(engine);
}

// The index is not checked, so kind must be a real screen and not Count. The result is null before
// Create or once the frame is destroyed.
StoreFrame* StoreFrames::Get(StoreScreen kind) { return Frames()[static_cast<size_t>(kind)].Get(); }

void StoreFrames::Open(StoreScreen kind) {
  if (StoreFrame* frame = Get(kind)) frame->Show(true);
}

void StoreFrames::Close(StoreScreen kind) {
  if (StoreFrame* frame = Get(kind)) frame->Show(false);
}

// EconomyHost::Update calls this right after ticking the economy, so an object that opened in that
// tick gets its frame in the same frame. Show(true) is skipped for frames already open and for
// those with no economy object.
void StoreFrames::FollowEconomy() {
  for (const auto& handle : Frames()) {
    StoreFrame* frame = handle.Get();
    if (frame && !frame->IsShow() && frame->logicShown && frame->logicShown()) frame->Show(true);
  }
}

bool StoreFrames::IsOpen(StoreScreen kind) {
  const StoreFrame* frame = Get(kind);
  return frame && frame->IsShow();
}

}  // namespace hh
