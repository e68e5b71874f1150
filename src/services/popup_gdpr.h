#pragma once
// The advertising consent question: asked once per install, the answer remembered. Its screen
// is drawn by the lobby's screen framework; this is what the screen does and remembers.

#include <functional>

#include "engine/core/component.h"

namespace hh {

class PopupGDPR : public engine::Component {
 public:
  static constexpr const char* SHOW_KEY = "showGDPR";    // 1: the question has been put
  static constexpr const char* AGREE_KEY = "agreeGDPR";  // 0 unanswered, 1 agreed, 2 declined
  static constexpr int AGREED = 1;
  static constexpr int DECLINED = 2;

  // Whether the question was already put; if not, it is put now (shown, and remembered as put)
  // and false comes back.
  bool IsChecked();
  void OnClickAgree() { Answer(AGREED); }
  void OnClikNoAgree() { Answer(DECLINED); }

  bool isShown() const { return shown_; }
  static bool HasAgreed();

  // Runs when the popup closes (the start-up's Init).
  std::function<void()> onClose;

 private:
  void Answer(int answer);
  bool shown_ = false;
};

}  // namespace hh
