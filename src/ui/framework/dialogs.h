#pragma once
// The two shared controls of every screen that asks for a rewarded video: the message dialog
// ("No Video!", "No Internet!", with a button to close it) and the waiting overlay, which covers
// the screens while a request is retried and hides itself after its time-out, running the
// time-out's action. One of each exists; both stay above every screen.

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

class Dialog : public UICanvasPopup {
 public:
  static Dialog* Instance() { return instance_.Get(); }
  static Dialog& Create(engine::Engine& engine);
  // Shows `message` on the dialog when there is one; otherwise only the log hears of it.
  static void ShowMessage(const std::string& message);

  void Awake() override;
  void OnDestroy() override;
  void Build();
  // (Not an overload of Show: a string literal would pick Show(bool).)
  void ShowText(const std::string& message);

  const std::string& message() const { return message_; }
  engine::Handle<engine::ui::Text> text;

 private:
  static inline engine::Handle<Dialog> instance_;
  std::string message_;
};

class WaitingOverlay : public UICanvas {
 public:
  static WaitingOverlay* Instance() { return instance_.Get(); }
  static WaitingOverlay& Create(engine::Engine& engine);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Build();

  // `timeout` in real seconds; when it passes the overlay hides and then runs `timeoutAction`.
  void Show(const std::string& txt, std::function<void()> timeoutAction, float timeout);
  using UICanvas::Show;
  void Hide();
  // Waiting is not something to step back from.
  void OnBackPressed() override {}

  engine::Handle<engine::ui::Text> text;

 private:
  static inline engine::Handle<WaitingOverlay> instance_;
  std::function<void()> timeoutAction_;
  float hideAt_ = 0;
  float spin_ = 0;
};

}  // namespace hh
