/*
 * Writes the anchors, positions and sizes of child rectangles, and can size an element to its
 * content. Both Arrange methods gather the children, measure their block, let BlockOffset find its
 * start corner and hand each child to PlaceChild. ContentSizeFitter::Fit instead takes a preferred
 * size from a group or graphic and writes the element's own sizeDelta. Linear groups measure the
 * sizeDelta that PlaceChild also writes, so one pass feeds the next.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
float Fraction(TextAnchor a, bool horizontal) {
  const int index = static_cast<int>(a);
  return float(horizontal ? index % 3 : index / 3) * 0.5f;
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> children;
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeSelf() || o.IsDestroyRequested()) continue;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) children.push_back(rt);
  }
  return children;
}

// Anchors sit at the parent's top-left, where y grows upwards, hence the minus signs. With a
// centred pivot, offset (10, 20) and size (100, 40), the pivot lands at (60, -40).
void LayoutGroup::PlaceChild(RectTransform& child, Vector2 offset, Vector2 size) {
  child.anchorMin = child.anchorMax = Vector2(0, 1);
  child.sizeDelta = size;
  child.anchoredPosition = {offset.x + child.pivot.x * size.x, -offset.y - (1 - child.pivot.y) * size.y};
}

// Content larger than the inner area makes the remainder negative, so a centred block sticks out
// equally on both sides.
Vector2 LayoutGroup::BlockOffset(const UiRect& rect, Vector2 content) const {
  const Vector2 inner(rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom);
  return {padding.left + (inner.x - content.x) * Fraction(childAlignment, true),
          padding.top + (inner.y - content.y) * Fraction(childAlignment, false)};
}

// Child sizes as the group sees them: what each child's own rectangle says with point anchors.
void LinearLayoutGroup::Arrange(const UiRect& rect) {
  const std::vector<RectTransform*> children = Children();
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  const float innerAcross = vertical_ ? rect.width - padding.left - padding.right : rect.height - padding.top - padding.bottom;
  // PreferredSize includes the padding and BlockOffset adds it again, so it comes off here.
  const Vector2 block = PreferredSize() - Vector2(padding.left + padding.right, padding.top + padding.bottom);
  const Vector2 start = BlockOffset(rect, block);
  float cursor = 0;
  for (RectTransform* child : children) {
    Vector2 size = child->sizeDelta;
    if (childForceExpandAcross) size[across] = innerAcross;
    Vector2 offset = start;
    offset[along] += cursor;
    // Across the line each child is aligned on its own inside the block.
    const float spare = (childForceExpandAcross ? innerAcross : block[across]) - size[across];
    offset[across] += spare * Fraction(childAlignment, !vertical_);
    PlaceChild(*child, offset, size);
    cursor += size[along] + spacing;
  }
}

Vector2 LinearLayoutGroup::PreferredSize() {
  const std::vector<RectTransform*> children = Children();
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  Vector2 block(0);
  for (RectTransform* child : children) {
    block[along] += child->sizeDelta[along];
    block[across] = std::max(block[across], child->sizeDelta[across]);
  }
  // There is one gap fewer than children; without the check an empty list would wrap the unsigned
  // subtraction to a huge number.
  if (!children.empty()) block[along] += spacing * float(children.size() - 1);
  return block + Vector2(padding.left + padding.right, padding.top + padding.bottom);
}

int GridLayoutGroup::ColumnCount(float innerWidth, int childCount) const {
  if (columns > 0) return columns;
  // The last cell needs no gap after it, so one spacing is added to the width: 320 wide with cells
  // of 100 and gaps of 10 gives 330 / 110 = 3.
  const int fit = int(std::floor((innerWidth + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f)));
  return std::clamp(fit, 1, std::max(childCount, 1));
}

Vector2 GridLayoutGroup::Block(int count, float innerWidth, int& cols) const {
  cols = ColumnCount(innerWidth, count);
  // Rounds up so that a part-filled row counts: 7 children in 3 columns take 3 rows, and none take
  // 0.
  const int rows = (count + cols - 1) / cols;
  return {float(cols) * cellSize.x + float(std::max(cols - 1, 0)) * spacing.x,
          float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y};
}

void GridLayoutGroup::Arrange(const UiRect& rect) {
  const std::vector<RectTransform*> children = Children();
  int cols = 1;
  const Vector2 block = Block(int(children.size()), rect.width - padding.left - padding.right, cols);
  const Vector2 start = BlockOffset(rect, block);
  for (size_t i = 0; i < children.size(); ++i) {
    const int col = int(i) % cols, row = int(i) / cols;
    PlaceChild(*children[i], start + Vector2(float(col), float(row)) * (cellSize + spacing), cellSize);
  }
}

Vector2 GridLayoutGroup::PreferredSize() {
  int cols = 1;
  // The grid wraps at the element's current width, so its preferred height depends on that width.
  const float innerWidth = RectOf(gameObject()).size().x - padding.left - padding.right;
  return Block(int(Children().size()), innerWidth, cols) + Vector2(padding.left + padding.right, padding.top + padding.bottom);
}

void ContentSizeFitter::Fit(UiBuildContext& context) {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  RectTransform& rt = RectOf(gameObject());
  Vector2 preferred = rt.size();
  if (LayoutGroup* group = gameObject().GetComponent<LayoutGroup>()) {
    preferred = group->PreferredSize();
  } else if (Graphic* graphic = gameObject().GetComponent<Graphic>()) {
    preferred = graphic->PreferredSize(context);
  }
  const RectTransform* parent = rt.parentRect();
  const Vector2 parentSize = parent ? parent->size() : Vector2(0);
  // Stretched anchors already supply this much of the size, so sizeDelta holds only the
  // difference: anchors 0 to 1 in a 400 wide parent with 300 preferred give -100.
  const Vector2 stretch = parentSize * (rt.anchorMax - rt.anchorMin);
  if (horizontalFit == FitMode::PreferredSize) rt.sizeDelta.x = preferred.x - stretch.x;
  if (verticalFit == FitMode::PreferredSize) rt.sizeDelta.y = preferred.y - stretch.y;
}

}  // namespace engine::ui
