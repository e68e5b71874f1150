#pragma once
// Base of everything an element draws (images, texts). One graphic per element. It also makes
// the element a raycast target, so a pointer that lands on it belongs to the UI, unless
// raycastTarget is off.

#include "engine/core/component.h"
#include "engine/ui/color.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  void Awake() override;
  RectTransform& rectTransform() const;

  // The colour a selectable lays over its target graphic for its state (not part of `color`).
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }

  // Describes the graphic inside `rect` (its own space). `modulate` is the tint and the alpha of
  // the groups above, to be laid over the graphic's own colours.
  virtual void Populate(UiMesh& mesh, const UiRect& rect, Color modulate, UiBuildContext& context) = 0;
  // The size the content would like (text: its width on one line and height when wrapped).
  virtual Vector2 PreferredSize(UiBuildContext& context);

 private:
  Color tint_ = Color::White();
};

}  // namespace engine::ui
