/*
 * Lets the click event through only when CanReact() agrees, for pointers and code alike.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::Press() {
  if (CanReact()) onClick.Invoke();
}

}  // namespace engine::ui
