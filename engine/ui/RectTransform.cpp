/*
 * Layout is computed on demand from the fields and the parents, with nothing cached. Place does
 * the main work: it recurses to the top, then builds each level's matrix and rectangle from its
 * parent's on the way back. The matrix, corner, bounds and hit queries rest on it, while Size and
 * LocalRect follow the same sizing rule without building matrices. An object carrying a root
 * canvas takes its size from that canvas and ends the recursion.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace sky {

SKY_REGISTER_COMPONENT(RectTransform);
SKY_FIELDS(RectTransform, field("anchorMin", &RectTransform::anchorMin),
           field("anchorMax", &RectTransform::anchorMax), field("pivot", &RectTransform::pivot),
           field("anchoredPosition", &RectTransform::anchoredPosition),
           field("anchoredZ", &RectTransform::anchoredZ),
           field("sizeDelta", &RectTransform::sizeDelta));

namespace {

// The root canvas on this very object, if any: it drives the element's rectangle.
const Canvas* DrivingCanvas(const SceneObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->IsRoot() ? canvas : nullptr;
}

glm::mat3 Translation(Vec2 t) {
  glm::mat3 m(1.0f);
  // glm matrices are indexed by column, so m[2] is the translation column.
  m[2] = glm::vec3(t, 1);
  return m;
}

}  // namespace

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

RectTransform* RectTransform::ParentRect() const {
  for (SceneObject* o = Object().Parent(); o; o = o->Parent())
    if (auto* rect = o->GetComponent<RectTransform>()) return rect;
  return nullptr;
}

Canvas* RectTransform::OwningCanvas() const {
  return Object().GetComponentInParent<Canvas>();
}

Rect RectTransform::ParentLocalRect() const {
  // Without a parent element the rectangle is empty, so anchors add nothing and the size is just
  // sizeDelta.
  const RectTransform* parent = ParentRect();
  return parent ? parent->LocalRect() : Rect{};
}

Vec2 RectTransform::Size() const {
  if (const Canvas* canvas = DrivingCanvas(Object())) return canvas->Size();
  const Rect parent = ParentLocalRect();
  // Anchors 0 to 1 in a parent 400 wide with a sizeDelta of -20 give 380; equal anchors give
  // sizeDelta itself.
  return (anchorMax - anchorMin) * parent.size + sizeDelta;
}

Rect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  return {-size * pivot, size};
}

RectTransform::Placement RectTransform::Place() const {
  if (const Canvas* canvas = DrivingCanvas(Object())) {
    const Vec2 size = canvas->Size();
    // Shifting by size * pivot puts the canvas's bottom-left corner at (0, 0), whatever its pivot.
    return {Translation(size * pivot), {-size * pivot, size}};
  }
  const RectTransform* parentRect = ParentRect();
  const Placement parent = parentRect ? parentRect->Place() : Placement{glm::mat3(1.0f), Rect{}};
  const Rect& outer = parent.localRect;
  const Vec2 anchorLow = outer.min + anchorMin * outer.size;
  const Vec2 anchorHigh = outer.min + anchorMax * outer.size;
  // The object's local position moves the element too, so placement tweens and sliding knobs
  // work on UI objects as on any other.
  const Vec3 local = Object().LocalPosition();
  // The pivot also picks the reference point between the anchors: with anchors 0 and 1 and pivot
  // 0.5, offsets count from the parent's centre.
  const Vec2 pivotAt =
      anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition + Vec2(local.x, local.y);

  // Roll about Z only: the canvas is flat.
  const Vec3 euler = Object().LocalEulerAngles();
  const float radians = euler.z * Math::kDegToRad;
  const float c = std::cos(radians), s = std::sin(radians);
  glm::mat3 rotation(1.0f);
  // These are columns, so a positive angle turns counterclockwise: at 90 degrees (1, 0) goes to
  // (0, 1).
  rotation[0] = {c, s, 0};
  rotation[1] = {-s, c, 0};
  const Vec3 scale3 = Object().LocalScale();
  glm::mat3 scale(1.0f);
  scale[0][0] = scale3.x;
  scale[1][1] = scale3.y;

  const Vec2 size = (anchorMax - anchorMin) * outer.size + sizeDelta;
  // Read right to left: scale and turn about the pivot, move the pivot into place, then apply the
  // parent's matrix. Another order would scale or swing the offset too. The rectangle stays
  // unscaled, as scale lives only in the matrix.
  return {parent.canvasMatrix * Translation(pivotAt) * rotation * scale, {-size * pivot, size}};
}

glm::mat3 RectTransform::CanvasMatrix() const {
  return Place().canvasMatrix;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
  const Placement placed = Place();
  const glm::mat3& m = placed.canvasMatrix;
  const Rect& r = placed.localRect;
  const Vec2 lo = r.min, hi = r.Max();
  auto map = [&](Vec2 p) { return Vec2(m * glm::vec3(p, 1)); };
  return {map(lo), map({lo.x, hi.y}), map(hi), map({hi.x, lo.y})};
}

Rect RectTransform::CanvasRect() const {
  return BoundsOf(CanvasCorners());
}

Rect RectTransform::BoundsOf(const std::array<Vec2, 4>& corners) {
  // Starting from a corner rather than zero keeps the origin out of the bounds.
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {lo, hi - lo};
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = OwningCanvas();
  if (!canvas) return {};
  const float scale = canvas->ScaleFactor();
  const Rect r = CanvasRect();
  return {r.min * scale, r.size * scale};
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
  const glm::mat3 m = CanvasMatrix();
  // A zero scale has no inverse; the far point returned instead falls outside any ordinary
  // rectangle, so hit tests fail.
  if (std::abs(glm::determinant(m)) < 1e-12f) return {1e30f, 1e30f};  // scaled to nothing
  return Vec2(glm::inverse(m) * glm::vec3(canvasPoint, 1));
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
  // Testing in the element's own units follows its rotation, unlike a test against CanvasRect;
  // edges count as inside.
  return LocalRect().Contains(CanvasToLocal(canvasPoint));
}

}  // namespace sky
