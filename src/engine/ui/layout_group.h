#pragma once
// Automatic placement of an element's children: in a column, in a row or in a grid, with
// padding, spacing and an alignment of the whole block. The group writes the children's anchors
// and positions each frame before they are drawn (hand-set positions of its children are
// overwritten). Inactive children take no space. A ContentSizeFitter makes an element as large
// as its content wants: the block of a layout group, or a text's preferred size; lists in
// scroll views use both so the content grows with its items.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class RectTransform;
struct UiBuildContext;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children inside `rect` (this element's own rectangle).
  virtual void Arrange(const UiRect& rect) = 0;
  // The size of the block of children plus padding.
  virtual Vector2 PreferredSize() = 0;

 protected:
  // Active children with a rectangle, in sibling order.
  std::vector<RectTransform*> Children() const;
  // Puts `child` with its top-left corner `offset` from this element's top-left corner
  // (x right, y down), with the given size.
  static void PlaceChild(RectTransform& child, Vector2 offset, Vector2 size);
  // Where a block of `content` size sits inside `rect` minus the padding, as an offset from
  // the top-left corner (x right, y down).
  Vector2 BlockOffset(const UiRect& rect, Vector2 content) const;
};

// Children one under the other (vertical) or side by side (horizontal).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Children fill the group's inner size across the line (widths of a column, heights of a row).
  bool childForceExpandAcross = false;

  void Arrange(const UiRect& rect) override;
  Vector2 PreferredSize() override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Cells of one size, filled row by row from the top-left; `columns` fixes the column count,
// 0 fits as many as the width allows.
class GridLayoutGroup final : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int columns = 0;

  void Arrange(const UiRect& rect) override;
  Vector2 PreferredSize() override;

 private:
  int ColumnCount(float innerWidth, int childCount) const;
  Vector2 Block(int count, float innerWidth, int& cols) const;
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Resizes the element to its content (its layout group first, else its graphic).
  void Fit(UiBuildContext& context);
};

}  // namespace engine::ui
