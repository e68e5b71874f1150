/*
 * Puts the consent question once, stores the answer in the preferences and hands control back
 * through onClose.
 */
#include "services/popup_gdpr.h"

#include "engine/prefs/prefs.h"

namespace hh {

bool PopupGDPR::HasAgreed() { return engine::Prefs::GetInt(AGREE_KEY, 0) == AGREED; }

bool PopupGDPR::IsChecked() {
  if (engine::Prefs::GetInt(SHOW_KEY, 0) == 1) return true;
  engine::Prefs::SetInt(SHOW_KEY, 1);
  shown_ = true;
  return false;
}

void PopupGDPR::Answer(int answer) {
  if (!shown_) return;  // only an open popup takes an answer
  engine::Prefs::SetInt(AGREE_KEY, answer);
  // Cleared before onClose runs, so a further answer is ignored.
  shown_ = false;
  if (onClose) onClose();
}

}  // namespace hh
