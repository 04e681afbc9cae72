// The widget components: canvas, anchored rectangles, images, labels,
// sliders, buttons and designer-bound pointer events.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/log/log.h"
#include "platform/ui/ui.h"

namespace rr {

// ---- content values ------------------------------------------------------------

void FieldCodec<UiVec2>::read(UiVec2& out, const ContentValue& v, LoadContext&) {
  // Anything but a two-element list is refused before indexing, so a lone number or a triple is
  // reported with its own content instead of being partly read.
  if (!v.isArray() || v.size() != 2) throw ContentError("expected a pair [x, y], found " + v.dump());
  out.x = v[0].asFloat();
  out.y = v[1].asFloat();
}

// The match is exact and case-sensitive: "Left" raises an error rather than falling back to a
// default, and out is then left as it was.
void FieldCodec<UiAlign>::read(UiAlign& out, const ContentValue& v, LoadContext&) {
  std::string s = v.asString();
  if (s == "left") out = UiAlign::Left;
  else if (s == "center") out = UiAlign::Center;
  else if (s == "right") out = UiAlign::Right;
  else throw ContentError("expected \"left\", \"center\" or \"right\", found \"" + clipText(s) + "\"");
}

void FieldCodec<UiFill>::read(UiFill& out, const ContentValue& v, LoadContext&) {
  std::string s = v.asString();
  if (s == "none") out = UiFill::None;
  else if (s == "horizontal") out = UiFill::Horizontal;
  else throw ContentError("expected \"none\" or \"horizontal\", found \"" + clipText(s) + "\"");
}

// Shape, class name and operation are checked at once, while the object path is left to a
// callback. Until that callback has run, target() returns null.
void FieldCodec<UiCall>::read(UiCall& out, const ContentValue& v, LoadContext& ctx) {
  if (!v.isObject())
    throw ContentError("expected a call {\"object\", \"component\", \"operation\"}, found " + v.dump());
  // Unknown keys are looked for before missing ones, so a misspelled "operaton" is reported under
  // its own spelling and not as a missing "operation".
  for (const std::string& k : v.keys())
    if (k != "object" && k != "component" && k != "operation")
      throw ContentError("a call has no key \"" + clipText(k) + "\" (object, component, operation)");
  for (const char* k : {"object", "component", "operation"})
    if (!v.has(k)) throw ContentError(std::string("a call needs \"") + k + "\"");
  std::string path = v["object"].asString();
  std::string cls = v["component"].asString();
  std::string op = v["operation"].asString();
  const TypeInfo* t = Registry::get().find(cls);
  if (!t) throw ContentError("unknown component class '" + clipText(cls) + "'");
  if (!t->hasMethod(op)) throw ContentError(cls + " has no operation '" + clipText(op) + "'");
  out.component = cls;
  out.operation = op;
  // The reference resolves after the whole scene is built; it writes into
  // its own shared slot, so a later re-read of the list cannot leave it
  // pointing into freed storage.
  auto ref = std::make_shared<UiCall::Ref>();
  // The callback below holds this slot by value as well, so the slot outlives the UiCall if the
  // call is destroyed before the path resolves.
  out.ref_ = ref;
  // path and cls are captured by copy because both locals are gone by the time this runs. Whether
  // the object has the component can only be asked here, once the object itself is known.
  ctx.resolveObject(path, [ref, path, cls](SceneObject* o) {
    if (!o->getComponent(cls)) throw ContentError("object '" + clipText(path) + "' has no " + cls);
    ref->object = o;
    ref->id = o->id();
  });
}

// ---- events ----------------------------------------------------------------------

UiCall::UiCall(SceneObject& target, std::string component_, std::string operation_)
    : component(std::move(component_)), operation(std::move(operation_)) {
  setTarget(&target);
}

// The stored pointer is not dereferenced here; it goes to isAlive together with the id taken when
// it was set. Null therefore covers a call that was never bound, one not yet resolved and one
// whose object is gone.
SceneObject* UiCall::target() const {
  return ref_ && ref_->object && UiSystem::isAlive(ref_->object, ref_->id) ? ref_->object : nullptr;
}

// Makes a new slot instead of writing to the old one, because copies of a call can share a slot
// and would all be retargeted. remapTargets relies on this: redirecting the copied event must
// leave the source event's targets alone.
void UiCall::setTarget(SceneObject* object) {
  ref_ = std::make_shared<Ref>();
  ref_->object = object;
  ref_->id = object ? object->id() : 0;
}

// Calls without a live target are skipped and keep the slot they have; the others move to whatever
// the map gives for their object.
void UiEvent::remapTargets(const CopyMap& map) {
  for (UiCall& c : calls)
    if (SceneObject* o = c.target()) c.setTarget(map.object(o));
}

void UiEvent::invoke() const {
  // Callbacks may change this event (or remove its owner's bindings); work on copies.
  std::vector<UiCall> boundCalls = calls;
  std::vector<std::function<void()>> fns = listeners_;
  for (const UiCall& c : boundCalls) {
    // The target is looked up right before its own call and not for the whole list in advance, so
    // an object that an earlier call in this loop left dead is skipped.
    SceneObject* o = c.target();
    if (!o) continue;
    Component* comp = o->getComponent(c.component);
    if (!comp) continue;
    if (!comp->call(c.operation))
      log::warn("UI event: " + c.component + " on '" + o->path() + "' has no operation '" + c.operation + "'");
  }
  // Listeners run after all bound calls. Empty functions are passed over, since calling an empty
  // std::function throws.
  for (auto& fn : fns)
    if (fn) fn();
}

// ---- layout ----------------------------------------------------------------------

bool Canvas::portraitFor(int width, int height) const {
  // Both portrait sizes must be set; leaving either at 0 keeps the landscape reference in use. A
  // square window counts as landscape.
  return portraitReferenceWidth > 0 && portraitReferenceHeight > 0 && height > width;
}

// Screen pixels per reference pixel. For a 1280x720 reference in a 2560x720 window the width ratio
// is 2 and the height ratio 1: expand takes the smaller, 1, so the whole reference fits, while
// match 0 gives 2, match 1 gives 1 and match 0.5 gives about 1.41.
float Canvas::scaleFor(int width, int height) const {
  const bool portrait = portraitFor(width, height);
  const float rw = portrait ? portraitReferenceWidth : referenceWidth;
  const float rh = portrait ? portraitReferenceHeight : referenceHeight;
  // Written as !(rw > 0) so that NaN is caught along with zero and negatives. An empty window also
  // ends here, before the divisions and logarithms below could yield zero or infinity.
  if (!(rw > 0) || !(rh > 0) || width <= 0 || height <= 0) return 1;
  if (expand) return std::min(static_cast<float>(width) / rw, static_cast<float>(height) / rh);
  float m = std::clamp(match, 0.0f, 1.0f);
  // Blending the logarithms makes the mix geometric: ratios of 2 and 0.5 at match 0.5 give 1,
  // where a plain average would give 1.25.
  float lw = std::log2(static_cast<float>(width) / rw);
  float lh = std::log2(static_cast<float>(height) / rh);
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::reflect(Reflect<Canvas>& r) {
  // A reference screen of 16384 pixels a side is twice an 8K screen; one
  // far larger draws the whole UI smaller than a pixel.
  constexpr double kRef = 16384;
  // The landscape sizes must be positive, but the portrait ones may be 0, which is how portraitFor
  // knows that the canvas has no portrait reference.
  r.field("referenceWidth", &Canvas::referenceWidth)
      .positive()
      .atMost(kRef)
      .field("referenceHeight", &Canvas::referenceHeight)
      .positive()
      .atMost(kRef)
      .field("match", &Canvas::match)
      .range(0, 1)
      .field("expand", &Canvas::expand)
      .field("portraitReferenceWidth", &Canvas::portraitReferenceWidth)
      .range(0, kRef)
      .field("portraitReferenceHeight", &Canvas::portraitReferenceHeight)
      .range(0, kRef)
      .field("sortOrder", &Canvas::sortOrder);
}

namespace {
// A portrait value, or the landscape one where content gave none.
UiVec2 either(bool portrait, UiVec2 p, UiVec2 l) {
  // NaN marks a value as not given, and each axis falls back on its own: portrait {NaN, 40} over
  // landscape {10, 20} gives {10, 40}.
  if (!portrait) return l;
  return {std::isnan(p.x) ? l.x : p.x, std::isnan(p.y) ? l.y : p.y};
}
}  // namespace

UiVec2 UiTransform::pivotFor(bool portrait) const { return either(portrait, portraitPivot, pivot); }

// The size is added to the anchor box: anchors 0 to 1 with size -20 leave a margin, while equal
// anchors make size the plain width. In a parent {0, 0, 1000, 500}, full anchors, pivot 0.5,
// position 0 and size {-20, -20} give {10, 10, 980, 480}.
UiRect UiTransform::layout(const UiRect& p, bool portrait) const {
  const UiVec2 amin = either(portrait, portraitAnchorMin, anchorMin);
  const UiVec2 amax = either(portrait, portraitAnchorMax, anchorMax);
  const UiVec2 piv = pivotFor(portrait);
  const UiVec2 pos = either(portrait, portraitPosition, position);
  const UiVec2 sz = either(portrait, portraitSize, size);
  float ax0 = p.x + amin.x * p.w, ax1 = p.x + amax.x * p.w;
  float ay0 = p.y + amin.y * p.h, ay1 = p.y + amax.y * p.h;
  // Margins larger than the anchor box leave an empty rectangle, not a flipped one.
  float w = std::max(0.0f, (ax1 - ax0) + sz.x);
  float h = std::max(0.0f, (ay1 - ay0) + sz.y);
  // The pivot serves twice: here it picks a point in the anchor box, and in the return it is the
  // point of the widget placed there. A change of size thus spreads around the pivot, and a width
  // cut to 0 collapses onto it.
  float px = ax0 + (ax1 - ax0) * piv.x + pos.x;
  float py = ay0 + (ay1 - ay0) * piv.y + pos.y;
  return {px - piv.x * w, py - piv.y * h, w, h};
}

void UiTransform::reflect(Reflect<UiTransform>& r) {
  // The layout adds, scales and rounds these numbers: within a hundred
  // thousand reference pixels (80 reference screens) they stay whole
  // pixels; far beyond, a widget's sum becomes an infinity and its
  // rectangle nothing.
  constexpr double kPx = 1e5;
  r.field("anchorMin", &UiTransform::anchorMin)
      .range(-kPx, kPx)
      .field("anchorMax", &UiTransform::anchorMax)
      .range(-kPx, kPx)
      .field("pivot", &UiTransform::pivot)
      .range(-kPx, kPx)
      .field("position", &UiTransform::position)
      .range(-kPx, kPx)
      .field("size", &UiTransform::size)
      .range(-kPx, kPx)
      .field("portraitAnchorMin", &UiTransform::portraitAnchorMin)
      .range(-kPx, kPx)
      .field("portraitAnchorMax", &UiTransform::portraitAnchorMax)
      .range(-kPx, kPx)
      .field("portraitPivot", &UiTransform::portraitPivot)
      .range(-kPx, kPx)
      .field("portraitPosition", &UiTransform::portraitPosition)
      .range(-kPx, kPx)
      .field("portraitSize", &UiTransform::portraitSize)
      .range(-kPx, kPx)
      .field("portraitScale", &UiTransform::portraitScale)
      .range(-kPx, kPx);
}

// ---- image -----------------------------------------------------------------------

float UiImage::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }

// std::clamp passes NaN through, as comparisons with it are false, so NaN is turned into 0 first.
// fillAmount() repeats the rule because reflect binds fillAmount_ directly and bypasses this
// setter.
void UiImage::setFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); }

void UiImage::reflect(Reflect<UiImage>& r) {
  r.field("color", &UiImage::color)
      .field("cornerRadius", &UiImage::cornerRadius)
      .atLeast(0)
      .field("fillMethod", &UiImage::fillMethod)
      .field("fillOrigin", &UiImage::fillOrigin)
      .field("fillAmount", &UiImage::fillAmount_)
      .range(0, 1)
      .field("raycastTarget", &UiImage::raycastTarget)
      .field("texture", &UiImage::texture);
}

// ---- text ------------------------------------------------------------------------

namespace {

// Fixed-point text with `decimals` digits after the point. Like the runtime
// the game's numbers were first shown with, the value is taken to 15
// significant digits and then rounded half away from zero, so 2.5 shows as
// "3" and 1.005 as "1.01".
std::string fixedPoint(double value, int decimals) {
  // The value must be finite: "inf" has no 'e' for strchr to find below. formatNumber sorts such
  // values out before calling here.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // d.dddddddddddddde±XX
  std::string digits;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  // For 1.005 with two decimals the exponent is 0, so intDigits is 1 and keep is 3; the digit
  // after "100" is 5, which rounds it to "101", shown as 1.01. Values below 0.1 make intDigits
  // negative.
  int intDigits = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // digits before the point
  int keep = intDigits + decimals;                           // significant digits that stay
  // The first digit lies beyond the place that decides rounding, so the result is zero: 0.004 with
  // one decimal has intDigits -2 and keep -1.
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    // The carry moves left through nines and stops at the first other digit. If up is still set
    // afterwards, all kept digits were nines or none were kept: 0.06 with one decimal has keep 0,
    // and the inserted 1 becomes 0.1.
    for (int i = keep - 1; up && i >= 0; --i) {
      char& d = digits[static_cast<size_t>(i)];
      if (d == '9') {
        d = '0';
      } else {
        ++d;
        up = false;
      }
    }
    if (up) {  // 9.99 → 10.0
      digits.insert(digits.begin(), '1');
      ++intDigits;
    }
  }
  // Digit k of the result stands at 10^(intDigits - 1 - k).
  auto digitAt = [&](int k) {
    // Places without a stored digit read as zero: a negative k is a gap after the point, as in
    // 0.05, and a k past the end fills out numbers longer than 15 digits.
    return k >= 0 && k < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(k)] : '0';
  };
  std::string out;
  if (intDigits <= 0) out = "0";
  for (int k = 0; k < intDigits; ++k) out += digitAt(k);
  if (decimals > 0) {
    out += '.';
    for (int k = intDigits; k < intDigits + decimals; ++k) out += digitAt(k);
  }
  // A value that rounds to zero shows as 0, not -0.
  if (value < 0 && out.find_first_not_of("0.") != std::string::npos) out.insert(out.begin(), '-');
  return out;
}

// The number after a format letter ("F2" → 2); `fallback` when there is
// none, -1 when it is not a small number.
int precisionOf(std::string_view format, int fallback) {
  if (format.size() <= 1) return fallback;
  int n = 0;
  for (char ch : format.substr(1)) {
    if (ch < '0' || ch > '9') return -1;
    n = n * 10 + (ch - '0');
    // Checking inside the loop stops a long run of digits before n can overflow.
    if (n > 20) return -1;
  }
  return n;
}

}  // namespace

// "F" defaults to two decimals and "D" rounds to a whole number, so -7 with "D3" gives "-007".
// Other letters, an empty format or an unusable precision such as "F2x" end in the general form at
// the bottom.
std::string formatNumber(double value, std::string_view format) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char kind = format.empty() ? 'G' : format[0];
  if (kind == 'F' || kind == 'f') {
    int n = precisionOf(format, 2);
    if (n >= 0) return fixedPoint(value, n);
  } else if (kind == 'D' || kind == 'd') {
    int n = precisionOf(format, 1);
    if (n >= 0) {
      // Zero padding counts digits only; the sign goes in front of it.
      std::string whole = fixedPoint(value, 0);
      bool negative = whole[0] == '-';
      if (negative) whole.erase(0, 1);
      if (static_cast<int>(whole.size()) < n) whole.insert(0, static_cast<size_t>(n) - whole.size(), '0');
      return negative ? "-" + whole : whole;
    }
  }
  char buf[64];
  // Seven significant digits hide the noise of a float widened to double, so 0.1f shows as 0.1.
  // Larger numbers turn to exponent form: 12345678 gives "1.234568e+07".
  std::snprintf(buf, sizeof buf, "%.7g", value);
  std::string out = buf;
  if (out == "-0") out = "0";
  return out;
}

void UiText::setNumber(double value, std::string_view format) { text = formatNumber(value, format); }

void UiText::reflect(Reflect<UiText>& r) {
  // A line taller than the reference screen (720 px in the game's canvases)
  // shows no text; a thousand reference pixels is past any of them.
  r.field("text", &UiText::text)
      .field("fontSize", &UiText::fontSize)
      .positive()
      .atMost(1000)
      .field("bold", &UiText::bold)
      .field("color", &UiText::color)
      .field("outlineColor", &UiText::outlineColor)
      .field("outlineWidth", &UiText::outlineWidth)
      .range(0, 20)
      .field("alignment", &UiText::alignment)
      .field("bestFit", &UiText::bestFit)
      .field("minFontSize", &UiText::minFontSize)
      .positive()
      .atMost(1000)
      .field("raycastTarget", &UiText::raycastTarget);
}

// ---- slider ----------------------------------------------------------------------

float UiSlider::constrain(float v) const {
  // The ends may be given in reverse, but std::clamp has undefined behaviour when its low bound
  // exceeds the high one, so they are sorted first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) {
    // In a range from 0.4 to 2.6, 2.6 rounds to 3 and is brought back to 2, and 0.4 rounds to 0
    // and is brought up to 1.
    v = std::round(v);
    // Rounding must not leave a range whose ends are not whole numbers.
    if (v < lo) v = std::ceil(lo);
    if (v > hi) v = std::floor(hi);
  }
  return v;
}

// Constrained again on reading, since the limits or wholeNumbers may have changed after value_ was
// stored.
float UiSlider::value() const { return constrain(value_); }

void UiSlider::setValue(float v) {
  // A NaN would pass through the clamp into value_ and then compare unequal to every later value,
  // firing the event each time.
  if (std::isnan(v)) return;
  float before = value();
  value_ = constrain(v);
  syncVisuals();
  // The event fires only on a real change, and last, so callbacks already see the new value and
  // the moved handle.
  if (value_ != before) onValueChanged.invoke();
}

float UiSlider::normalizedValue() const {
  // Guards the division below. A reversed range works too: from 10 down to 0, the value 7.5 gives
  // 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// Only horizontal anchors are written. The fill spans from 0 to t of its parent, while the handle
// has both anchors at t, so its width comes from its size alone.
void UiSlider::syncVisuals() {
  float t = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = t;
  }
  if (handleRect) {
    handleRect->anchorMin.x = t;
    handleRect->anchorMax.x = t;
  }
}

void UiSlider::onCreate() {
  // Written straight to value_ rather than through setValue, so bringing the loaded value into
  // range does not fire onValueChanged.
  value_ = constrain(value_);
  syncVisuals();
}

// -1 means no drag. A leftover id would make onPointerDown refuse new presses until that pointer's
// release arrived.
void UiSlider::onDisable() { dragPointer_ = -1; }

// Measures against the parent of the fill, or else of the handle, because their anchors are
// fractions of that parent's rectangle; the slider's own rectangle serves when neither has a
// parent. With an area at x 100 and 200 wide, a pointer at 150 gives t 0.25, or 2.5 in a range of
// 0 to 10.
void UiSlider::dragTo(float x) {
  SceneObject* area = &object();
  for (UiTransform* part : {fillRect, handleRect})
    if (part && part->object().transform().parent()) {
      area = &part->object().transform().parent()->object();
      break;
    }
  auto r = UiSystem::get().screenRect(*area);
  if (!r || r->w <= 0) return;
  float t = std::clamp((x - r->x) / r->w, 0.0f, 1.0f);
  setValue(minValue + (maxValue - minValue) * t);
}

void UiSlider::onPointerDown(const PointerEvent& e) {
  // The first pointer owns the drag; a second finger is ignored until the first one is released.
  if (!interactable || dragPointer_ >= 0) return;
  dragPointer_ = e.pointerId;
  dragTo(e.x);
}

void UiSlider::onPointerDrag(const PointerEvent& e) {
  if (interactable && e.pointerId == dragPointer_) dragTo(e.x);
}

void UiSlider::onPointerUp(const PointerEvent& e) {
  // Does not ask for interactable, so a slider switched off in mid-drag still lets go of its
  // pointer.
  if (e.pointerId == dragPointer_) dragPointer_ = -1;
}

void UiSlider::reflect(Reflect<UiSlider>& r) {
  // The handle sits at (value - min) / (max - min): the difference must
  // stay a float (the settings' sliders run from 0 to 100).
  constexpr double kMax = 1e9;
  r.field("minValue", &UiSlider::minValue)
      .range(-kMax, kMax)
      .field("maxValue", &UiSlider::maxValue)
      .range(-kMax, kMax)
      .field("wholeNumbers", &UiSlider::wholeNumbers)
      .field("value", &UiSlider::value_)
      .range(-kMax, kMax)
      .field("interactable", &UiSlider::interactable)
      .field("fillRect", &UiSlider::fillRect)
      .field("handleRect", &UiSlider::handleRect)
      .field("onValueChanged", &UiSlider::onValueChanged);
}

// ---- button ----------------------------------------------------------------------

namespace {
// Keeps the vector a set: a repeated press or enter adds no second entry. removeId in turn does
// nothing for an id that is not there.
void addId(std::vector<int>& v, int id) {
  if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
void removeId(std::vector<int>& v, int id) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); }
}  // namespace

// The first matching state wins: disabled, pressed, hovered, then normal. It writes the image's
// tint and leaves its color alone; a button without an image on its object still works, just
// without the feedback.
void UiButton::applyTint() {
  UiImage* img = getComponent<UiImage>();
  if (!img) return;
  if (!interactable) img->tint = disabledColor;
  else if (isPressed()) img->tint = pressedColor;
  else if (isHovered()) img->tint = highlightedColor;
  else img->tint = normalColor;
}

void UiButton::onEnable() { applyTint(); }

// The lists are emptied before tinting, so a button disabled under a finger does not come back
// looking pressed or hovered.
void UiButton::onDisable() {
  pressed_.clear();
  hovered_.clear();
  applyTint();
}

void UiButton::onPointerDown(const PointerEvent& e) {
  // A press on a non-interactable button is not recorded. Release and exit have no such test, so
  // ids added earlier are still removed if the button is switched off in between.
  if (!interactable) return;
  addId(pressed_, e.pointerId);
  applyTint();
}

void UiButton::onPointerUp(const PointerEvent& e) {
  removeId(pressed_, e.pointerId);
  applyTint();
}

void UiButton::onPointerEnter(const PointerEvent& e) {
  // Hovering is recorded even while the button is not interactable, so the next tint after it is
  // switched on again can show the highlight.
  addId(hovered_, e.pointerId);
  applyTint();
}

void UiButton::onPointerExit(const PointerEvent& e) {
  // Only the hover ends here; a pointer held down that slides off keeps the button in its pressed
  // color until its release.
  removeId(hovered_, e.pointerId);
  applyTint();
}

void UiButton::onPointerClick(const PointerEvent&) {
  // Tested again because the button may have been switched off between the press and the click.
  if (interactable) onClick.invoke();
}

void UiButton::reflect(Reflect<UiButton>& r) {
  r.field("interactable", &UiButton::interactable)
      .field("normalColor", &UiButton::normalColor)
      .field("highlightedColor", &UiButton::highlightedColor)
      .field("pressedColor", &UiButton::pressedColor)
      .field("disabledColor", &UiButton::disabledColor)
      .field("cancel", &UiButton::cancel)
      .field("onClick", &UiButton::onClick);
}

void UiEventTrigger::reflect(Reflect<UiEventTrigger>& r) {
  r.field("pointerDown", &UiEventTrigger::pointerDown)
      .field("pointerUp", &UiEventTrigger::pointerUp)
      .field("pointerEnter", &UiEventTrigger::pointerEnter)
      .field("pointerExit", &UiEventTrigger::pointerExit)
      .field("pointerClick", &UiEventTrigger::pointerClick);
}

// ---- group ---------------------------------------------------------------------

void UiGroup::reflect(Reflect<UiGroup>& r) { r.field("alpha", &UiGroup::alpha).range(0, 1); }

}  // namespace rr
