/*
 * Routes each frame's touches, mouse hover and wheel to handlers on UI elements. Route passes a
 * touch to Began, Moved or Ended by its phase, then runs Hover and Scroll. pointers_ carries the
 * press and drag elements from one frame to the next, while overUi_ is rebuilt on each Route call.
 * Elements are kept as handles between frames and looked up again before events are sent.
 */
#include "engine/ui/pointer_dispatcher.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"

namespace engine::ui {

namespace {

using Wants = bool (PointerHandler::*)() const;

// PointerHandler is a separate base from Component, so only a dynamic cast can get from one to the
// other. Inactive or disabled components count as having no handler, which lets the search go on
// to a parent.
PointerHandler* AsHandler(Component& c, Wants wants) {
  auto* h = dynamic_cast<PointerHandler*>(&c);
  return h && c.isActiveAndEnabled() && (h->*wants)() ? h : nullptr;
}

// The element nearest to `from`, walking up, that has a handler wanting this kind of event.
GameObject* NearestHandling(GameObject* from, Wants wants) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (AsHandler(*c, wants)) return &t->gameObject();
    }
  }
  return nullptr;
}

// Calls `send` on every handler of `object` that wants it. The handlers are gathered first: a
// handler may add components or switch others off while it runs.
template <class Send>
void SendTo(GameObject* object, Wants wants, Send send) {
  if (!object) return;
  std::vector<Handle<Component>> handlers;
  for (const auto& c : object->components()) {
    if (AsHandler(*c, wants)) handlers.emplace_back(c.get());
  }
  for (const Handle<Component>& h : handlers) {
    if (Component* c = h.Get()) {
      // Asked again because a handler called earlier in this loop may have disabled this one.
      if (PointerHandler* handler = AsHandler(*c, wants)) send(*handler);
    }
  }
}

// The caller supplies the delta because the first drag event covers the whole way from the press,
// not just the last step.
PointerEvent EventFor(const Touch& touch, Vector2 pressPosition, Vector2 delta) {
  PointerEvent e;
  e.pointerId = touch.fingerId;
  e.position = touch.position;
  e.delta = delta;
  e.pressPosition = pressPosition;
  return e;
}

}  // namespace

// Later targets lie on top, so the list is searched from its end. Targets whose object is gone are
// passed over and do not shield what is below.
const RaycastTarget* PointerDispatcher::Raycast(const std::vector<RaycastTarget>& targets, Vector2 screen) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->object && it->Contains(screen)) return &*it;
  }
  return nullptr;
}

void PointerDispatcher::Route(InputSystem& input, const std::vector<RaycastTarget>& targets) {
  overUi_.clear();
  const std::vector<Touch> touches = input.pointerTouches();  // a copy: claims write to the original
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) {
      Began(input, touch, targets);
    } else if (auto it = pointers_.find(touch.fingerId); it != pointers_.end()) {
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        Ended(it->second, touch, touch.phase == TouchPhase::Canceled, targets);
        pointers_.erase(touch.fingerId);
      } else {
        Moved(it->second, touch);
      }
    }
    // This also records touches that began off the UI and have since moved over it.
    if (Raycast(targets, touch.position)) overUi_.push_back(touch.fingerId);
  }
  // Drops pointers whose finger is missing from this frame's list; otherwise IsPointerOverUi would
  // keep answering true for that id.
  std::erase_if(pointers_, [&](const auto& entry) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
  });
  Hover(input, targets);
  Scroll(input, targets);
}

void PointerDispatcher::Began(InputSystem& input, const Touch& touch, const std::vector<RaycastTarget>& targets) {
  const RaycastTarget* hit = Raycast(targets, touch.position);
  GameObject* object = hit ? hit->object.Get() : nullptr;
  if (!object) return;
  input.ClaimTouch(touch.fingerId);
  Pointer p;
  p.pressPosition = p.lastPosition = touch.position;
  p.interactable = hit->interactable;
  // A target that is not interactable still claims the touch and gets an entry, but with no press
  // or drag element, so it blocks what lies beneath without receiving events.
  if (p.interactable) {
    p.press = NearestHandling(object, &PointerHandler::HandlesPress);
    p.drag = NearestHandling(object, &PointerHandler::HandlesDrag);
  }
  // Stored before the handlers run, so IsPointerOverUi already answers true for this finger inside
  // OnPointerDown.
  pointers_[touch.fingerId] = p;
  const PointerEvent e = EventFor(touch, p.pressPosition, Vector2(0));
  SendTo(p.press.Get(), &PointerHandler::HandlesPress, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void PointerDispatcher::Moved(Pointer& p, const Touch& touch) {
  Vector2 delta = touch.position - p.lastPosition;
  p.lastPosition = touch.position;
  // Distance is measured from the press, so slow movement adds up: from x 100 to 106 nothing is
  // sent, then at 112 the drag begins with a delta of 12, not 6.
  if (!p.dragging && p.drag && glm::length(touch.position - p.pressPosition) >= DRAG_THRESHOLD) {
    p.dragging = true;
    delta = touch.position - p.pressPosition;  // the way to the threshold counts too
    const PointerEvent begin = EventFor(touch, p.pressPosition, delta);
    SendTo(p.drag.Get(), &PointerHandler::HandlesDrag, [&](PointerHandler& h) { h.OnBeginDrag(begin); });
    if (p.press.Get() != p.drag.Get()) {
      SendTo(p.press.Get(), &PointerHandler::HandlesPress, [&](PointerHandler& h) { h.OnPointerUp(begin); });
      // With the handle cleared, Ended sends this element neither a second up nor a click. When
      // press and drag share an element it stays set, and the up comes at the end.
      p.press.Reset();
    }
  }
  // The frame that begins a drag also goes on to send OnDrag, with the same delta.
  if (!p.dragging || delta == Vector2(0)) return;
  const PointerEvent e = EventFor(touch, p.pressPosition, delta);
  SendTo(p.drag.Get(), &PointerHandler::HandlesDrag, [&](PointerHandler& h) { h.OnDrag(e); });
}

void PointerDispatcher::Ended(Pointer& p, const Touch& touch, bool canceled, const std::vector<RaycastTarget>& targets) {
  const PointerEvent e = EventFor(touch, p.pressPosition, touch.position - p.lastPosition);
  GameObject* press = p.press.Get();
  SendTo(press, &PointerHandler::HandlesPress, [&](PointerHandler& h) { h.OnPointerUp(e); });
  if (press && !canceled && !p.dragging) {
    const RaycastTarget* hit = Raycast(targets, touch.position);
    // Compares the handling elements rather than the targets hit, so pressing a button's label and
    // releasing on its background is still a click.
    if (hit && NearestHandling(hit->object.Get(), &PointerHandler::HandlesPress) == press) {
      SendTo(press, &PointerHandler::HandlesPress, [&](PointerHandler& h) { h.OnPointerClick(e); });
    }
  }
  // A canceled touch ends its drag too, so each handler that began one can clean up.
  if (p.dragging) SendTo(p.drag.Get(), &PointerHandler::HandlesDrag, [&](PointerHandler& h) { h.OnEndDrag(e); });
}

void PointerDispatcher::Hover(InputSystem& input, const std::vector<RaycastTarget>& targets) {
  GameObject* now = nullptr;
  PointerEvent e;
  e.pointerId = MOUSE_FINGER_ID;
  e.position = input.mousePosition();
  if (input.mouseHovering()) {
    const RaycastTarget* hit = Raycast(targets, e.position);
    if (hit) {
      if (std::find(overUi_.begin(), overUi_.end(), MOUSE_FINGER_ID) == overUi_.end()) overUi_.push_back(MOUSE_FINGER_ID);
      if (hit->interactable) now = NearestHandling(hit->object.Get(), &PointerHandler::HandlesHover);
    }
  }
  // Moving between two targets with the same handling element changes nothing. Leaving the UI
  // makes now null, so only the exit is sent.
  GameObject* before = hovered_.Get();
  if (now == before) return;
  hovered_ = now;
  SendTo(before, &PointerHandler::HandlesHover, [&](PointerHandler& h) { h.OnPointerExit(e); });
  SendTo(now, &PointerHandler::HandlesHover, [&](PointerHandler& h) { h.OnPointerEnter(e); });
}

void PointerDispatcher::Scroll(InputSystem& input, const std::vector<RaycastTarget>& targets) {
  if (input.mouseScrollDelta() == Vector2(0) || !input.mouseHovering()) return;
  PointerEvent e;
  e.pointerId = MOUSE_FINGER_ID;
  e.position = input.mousePosition();
  e.scrollDelta = input.mouseScrollDelta();
  const RaycastTarget* hit = Raycast(targets, e.position);
  if (!hit || !hit->interactable) return;
  GameObject* target = NearestHandling(hit->object.Get(), &PointerHandler::HandlesScroll);
  SendTo(target, &PointerHandler::HandlesScroll, [&](PointerHandler& h) { h.OnScroll(e); });
}

bool PointerDispatcher::IsPointerOverUi(int pointerId) const {
  // The second test keeps a pointer that went down on the UI counted as over it until it ends,
  // even after it slides off.
  return std::find(overUi_.begin(), overUi_.end(), pointerId) != overUi_.end() || pointers_.count(pointerId) > 0;
}

}  // namespace engine::ui
