#pragma once
// The pointer-event record the event system hands to UI handlers, and the handler interfaces a
// component implements to receive each notification. A notification goes to the nearest object,
// from the hit object up through its ancestors, that has an enabled handler for it.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sky {

struct PointerEvent {
  int pointerId = 0;         // Input::kMousePointer for the mouse, else the finger id
  Vec2 position{0, 0};       // screen pixels, bottom-left origin
  Vec2 delta{0, 0};          // movement since the previous sample of this pointer
  Vec2 pressPosition{0, 0};  // where it went down
  double pressTime = 0;      // unscaled time of the press
  Ref<SceneObject> hit;      // the topmost target under the pointer now
  Ref<SceneObject> pressed;  // the object that received the press
  Ref<SceneObject> dragged;  // the object receiving drag notifications
  bool dragging = false;
  bool eligibleForClick = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  // Goes to the object that received the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  // Released over the same object that received the press.
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& event) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
  // False: the drag starts at the first movement instead of past the threshold.
  virtual bool UsesDragThreshold() const { return true; }
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace sky
