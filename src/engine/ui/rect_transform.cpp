/*
 * Works out where an element lies from its anchors, pivot, offsets and parent rectangle. Sizes and
 * matrices are computed on demand by recursing up the parents, with nothing cached, until a root
 * canvas supplies its own size and scale. Local coordinates have their origin at the pivot, except
 * on a root canvas, where it is the corner.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// Moves the minimum corner while the maximum stays put. With a centred pivot, raising the offset
// by 10 shrinks sizeDelta by 10 and shifts the position by 5.
void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 delta = offset - offsetMin();
  sizeDelta -= delta;
  anchoredPosition += delta * (Vector2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 delta = offset - offsetMax();
  sizeDelta += delta;
  anchoredPosition += delta * pivot;
}

void RectTransform::Stretch(Vector2 minMargin, Vector2 maxMargin) {
  anchorMin = Vector2(0);
  anchorMax = Vector2(1);
  SetOffsetMin(minMargin);
  // Margins are positive inwards on both sides, so the maximum one is negated.
  SetOffsetMax(-maxMargin);
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 newSize, Vector2 newPivot) {
  anchorMin = anchorMax = anchor;
  pivot = newPivot;
  anchoredPosition = position;
  sizeDelta = newSize;
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    // The walk goes on to the top, so the outermost canvas wins over nested ones.
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

bool RectTransform::DrivenByRootCanvas(Vector2& canvasSize) const {
  const Canvas* canvas = gameObject().GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return false;
  canvasSize = canvas->CanvasSize();
  return true;
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }

Vector2 RectTransform::size() const {
  Vector2 canvasSize;
  if (DrivenByRootCanvas(canvasSize)) return canvasSize;
  const RectTransform* parent = parentRect();
  // Without a parent rectangle the anchors have nothing to stretch over, and sizeDelta alone is
  // the size.
  return SizeIn(parent ? parent->size() : Vector2(0));
}

UiRect RectTransform::rect() const {
  Vector2 s;
  if (DrivenByRootCanvas(s)) return {0, 0, s.x, s.y};  // a root canvas's corner is the screen's
  s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine RectTransform::LocalMatrix(const UiRect& parentRect) const {
  const Vector2 parentMin(parentRect.x, parentRect.y), parentSize(parentRect.width, parentRect.height);
  // The reference point lies between the anchors at the pivot's share: a parent from -200 to 200,
  // anchors 0 to 1 and pivot 0.5 give 0.
  const Vector2 anchorPoint = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
  const Transform& t = transform();
  const Vector3 scale = t.localScale();
  const float angle = t.localRotation() == IdentityRotation() ? 0.0f : t.localEulerAngles().z;
  return AffineTranslate(anchorPoint + anchoredPosition) * AffineRotateScale(angle, {scale.x, scale.y});
}

Affine RectTransform::LocalToScreen() const {
  Vector2 canvasSize;
  if (DrivenByRootCanvas(canvasSize)) {
    const float s = gameObject().GetComponent<Canvas>()->ScaleFactor();
    return AffineRotateScale(0, {s, s});
  }
  const RectTransform* parent = parentRect();
  if (!parent) return LocalMatrix({});
  return parent->LocalToScreen() * LocalMatrix(parent->rect());
}

UiRect RectTransform::ScreenRect() const { return BoundsOf(LocalToScreen(), rect()); }

// The inverse exists only while no scale on the way up is zero.
Vector2 RectTransform::ScreenToLocal(Vector2 screen) const { return Apply(glm::inverse(LocalToScreen()), screen); }

// Adds the component when it is missing, so even a call that only wants to read can change the
// element.
RectTransform& RectOf(GameObject& element) {
  if (RectTransform* existing = element.GetComponent<RectTransform>()) return *existing;
  return element.AddComponent<RectTransform>();
}

}  // namespace engine::ui
