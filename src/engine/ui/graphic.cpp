/*
 * Ties a graphic to its element's rectangle, whose current size is also the preferred size unless
 * a subclass measures its content.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Graphic::Awake() { RectOf(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectOf(gameObject()); }

Vector2 Graphic::PreferredSize(UiBuildContext&) { return rectTransform().size(); }

}  // namespace engine::ui
