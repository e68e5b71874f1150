#pragma once
// What the views of the shops and rewards share: the link to the running economy (whose
// events a view hooks while both live), the waiting overlay kept up while a video is asked for,
// and the pieces the item cards are made of: a picture that is also the card's view button, a
// small button with an icon left of its caption, and show/hide and text helpers that touch an
// object only when something changes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "ui/framework/widgets.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class Economy;
class PopupRewardEndGame;

namespace store_view {

// The economy a view draws. A new economy (the first, or one made over new records) is hooked
// by `hook`, which registers how to let each hook go; they are let go when the economy is
// replaced or the view releases it, and simply dropped when the economy has gone.
class EconomyLink {
 public:
  using Hook = std::function<void(Economy&, EconomyLink&)>;

  explicit EconomyLink(Hook hook = {}) : hook_(std::move(hook)) {}
  EconomyLink(const EconomyLink&) = delete;
  EconomyLink& operator=(const EconomyLink&) = delete;
  ~EconomyLink() { Release(); }

  Economy* Get();
  void Release();
  // Subscribes `listener` to `event` of the hooked economy until it is let go.
  template <class... Args, class Listener>
  void Listen(engine::Event<Args...>& event, Listener listener) {
    const engine::EventToken token = event.Subscribe(std::move(listener));
    releases_.push_back([&event, token] { event.Unsubscribe(token); });
  }
  // Shows the object's messages ("No Video!", "No Internet!", ...) in the dialog.
  void RelayMessages(engine::Event<const std::string&>& event);

 private:
  Hook hook_;
  Economy* economy_ = nullptr;
  engine::Handle<PopupRewardEndGame> alive_;  // a part of the economy: null once it has gone
  std::vector<std::function<void()>> releases_;
};

// Keeps the waiting overlay up exactly while a request waits (and it has not timed out).
class WaitingFollower {
 public:
  static constexpr float LIMIT_SECONDS = 15;
  void Follow(bool waiting);
  ~WaitingFollower() { Follow(false); }

 private:
  bool shown_ = false;
};

using engine::GameObject;
using engine::Vector2;

// Shows or hides `object` when that changes it.
void SetShown(GameObject* object, bool shown);
inline void SetShown(const engine::Handle<GameObject>& handle, bool shown) { SetShown(handle.Get(), shown); }
template <class T>
void SetShown(const engine::Handle<T>& handle, bool shown) {
  if (T* t = handle.Get()) SetShown(&t->gameObject(), shown);
}
void SetText(const engine::Handle<engine::ui::Text>& text, std::string_view value);
void SetSprite(const engine::Handle<engine::ui::Image>& image, std::string_view sprite);

// A picture on a well that is also a button (the item's view button): its picture is the
// child "Picture", drawn in its own colours.
engine::ui::Button& PictureButton(GameObject& parent, std::string name, std::string picture, Vector2 anchor,
                                  Vector2 position, Vector2 size, std::function<void()> onClick);
engine::ui::Image* PictureOf(const engine::ui::Button& button);

// A button with an icon ("Icon") at its left and its caption ("Label") beside it: a price, a
// video count.
engine::ui::Button& TagButton(GameObject& parent, std::string name, std::string_view icon, std::string caption,
                              Vector2 anchor, Vector2 position, Vector2 size, widgets::ButtonStyle style,
                              std::function<void()> onClick);

// The same call, made on the object behind a handle while it lives: for buttons.
template <class T>
std::function<void()> Call(const engine::Handle<T>& self, void (T::*method)()) {
  return [self, method] {
    if (T* t = self.Get()) (t->*method)();
  };
}

}  // namespace store_view
}  // namespace hh
