// The retained UI: widgets are components on scene objects under a Canvas.
// The UI system routes pointers (the mouse and every touch finger, each with
// its own id) to the widget under them and builds the frame's 2D draw list.
// Hidden objects take no pointer events and draw nothing.
//
// Layout. A `Canvas` covers the whole window and scales its reference
// resolution to the window. Every widget below it carries a `UiTransform`: an
// anchored rectangle inside its parent's rectangle, in reference pixels with
// the origin at the top-left and y pointing down. Anchors and pivot are
// fractions of the parent (0,0 top-left, 1,1 bottom-right). The object's
// local scale (x, y) scales the widget and its children about its pivot, for
// drawing and for pointer hits; position and rotation of the transform are
// not used by the UI. Objects without a UiTransform pass their parent's
// rectangle on to their children.
//
// Pointers. The topmost shown widget under a pointer that is a pointer target
// (an image or label with `raycastTarget`, or any object with a pointer
// handler) is hit; its event goes to the nearest object, from the hit one up
// to the canvas, that has enabled PointerHandler components, and to every one
// of them. Each pointer keeps its own hovered and pressed widget: enter and
// exit follow its moves, pointer-up goes to the widget it pressed (even when
// it has moved off it), and a click is an up over the pressed widget. A lifted
// touch finger also leaves its widget (exit after up); the mouse stays.
//
// Pads. While pad navigation is on (the default; a game turns it off while
// the pads play), game controllers work the menus: the d-pad (or the left
// stick pushed past half way) moves the focus between the controls, held
// it repeats; A clicks the focused button; left and right move a focused
// slider; B clicks the shown button marked `cancel` (a panel's back). The
// controls are the shown buttons and sliders a pointer would reach at their
// middle, so a control under a panel's dim is out of reach. The focused
// control gets pointer enter and exit as a hovered one does, and a ring is
// drawn behind it. The first use of a pad focuses the first control (top
// left first); when the focused control goes away the focus moves to the
// first one there is, and back to the control it left when that one is
// there again (a panel's button, once the panel closes). A pointer press
// hides the ring and drops the focus.
//
// Keys. While pad navigation is on, the keyboard works the menus the same
// way: the arrows move the focus (held, they repeat), Tab moves it to the
// next control in reading order and Shift+Tab to the one before, Enter
// (or the keypad's) is A, and Escape is B. A game that takes the keyboard
// for something else turns the keys off (setKeyNavigation: a key being
// bound), or Escape alone (setEscapeGoesBack: Escape pauses a fight).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/components.h"
#include "platform/ui/drawlist.h"

namespace rr {

struct PointerEvent {
  int pointerId = 0;   // mouse = 0, touch fingers from 1
  float x = 0, y = 0;  // window pixels, origin top-left
};

// Mixin for components that react to pointers on their object's widget.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}
  // Pointer-up over the widget the same pointer pressed.
  virtual void onPointerClick(const PointerEvent&) {}
  // A move of a pointer that is held down on this widget.
  virtual void onPointerDrag(const PointerEvent&) {}
};

class UiSystem {
 public:
  static UiSystem& get();
  void setScreenSize(int width, int height);
  int screenWidth() const;
  int screenHeight() const;

  // Pointer input, queued by the window (or a test) and delivered in the
  // tick's pointer-event step, in arrival order; a pointer goes down or up
  // at most once a tick (a quick tap's release comes in the next tick).
  void pointerDown(int pointerId, float x, float y);
  void pointerMove(int pointerId, float x, float y);
  void pointerUp(int pointerId, float x, float y);
  // Delivers the queued pointer events now (the engine's pointer step).
  void deliverPointerEvents();

  void buildDrawList(UiDrawList& out);
  // Forgets queued events and every pointer's hovered and pressed widget;
  // the screen size and the input listener stay.
  void reset();

  // A listener (a recorder of the run's input) hears every pointer event as
  // it is queued and every change of the screen size.
  enum class PointerAction { Down, Move, Up };
  class InputListener {
   public:
    virtual ~InputListener() = default;
    virtual void pointerQueued(PointerAction action, int pointerId, float x, float y) = 0;
    virtual void screenSizeChanged(int width, int height) = 0;
  };
  // Null: nobody listens (the default).
  void setInputListener(InputListener* listener);

  // Where a shown widget is on the screen now (window pixels, scale applied);
  // empty when the object is hidden or not under a canvas.
  std::optional<UiRect> screenRect(const SceneObject& widget) const;
  // The object that would take a pointer event at a window point, or null.
  SceneObject* targetAt(float x, float y) const;
  // The widget a pointer holds down, or null.
  SceneObject* pressedBy(int pointerId) const;
  // True while the object is alive in the engine (never dereferences it).
  static bool isAlive(const SceneObject* object, uint64_t id);

  // Pad navigation (see the top of this file). deliverPadNavigation reads
  // the pads of this tick (the engine's pointer step); the rest act at once.
  enum class Nav { Up, Down, Left, Right };
  void setPadNavigation(bool on);
  bool padNavigation() const;
  void deliverPadNavigation();
  void navigate(Nav direction);
  void submitDown();  // A went down: the focused button is pressed
  void submitUp();    // A went up: released, and clicked if still focused
  void cancel();      // B: the shown cancel button is clicked
  // The keyboard's part of the navigation (on at the start and after reset()).
  void setKeyNavigation(bool on);
  bool keyNavigation() const;
  void setEscapeGoesBack(bool on);
  // The focused control, or null; whether its ring is drawn.
  SceneObject* focused() const;
  bool focusShown() const;
  void setFocus(SceneObject* control);

 private:
  UiSystem();
  void deliverKeyNavigation(double now);
  struct Impl;
  Impl* impl_;
};

// ---- designer-bound events ----------------------------------------------------

class UiCall;
template <>
struct FieldCodec<UiCall>;

// One call bound in content: an operation by name of the component of a class
// on an object. Content form: {"object": "Red", "component": "TovController",
// "operation": "left1PressDown"}; the object path, the class and the operation
// are checked when the scene loads.
class UiCall {
 public:
  std::string component;
  std::string operation;

  UiCall() = default;
  UiCall(SceneObject& target, std::string component, std::string operation);
  // The bound object; null when none is bound or it has been removed.
  SceneObject* target() const;
  void setTarget(SceneObject* object);

 private:
  friend struct FieldCodec<UiCall>;
  struct Ref {
    SceneObject* object = nullptr;
    uint64_t id = 0;
  };
  // Shared by copies; filled once when the scene's references resolve.
  std::shared_ptr<Ref> ref_ = std::make_shared<Ref>();
};

// A parameterless event: calls bound in content, then listeners added by
// code. A call whose object is gone or no longer has the component is skipped.
class UiEvent {
 public:
  std::vector<UiCall> calls;

  UiEvent() = default;
  // Copies keep the designer-bound calls only, as component copies do.
  UiEvent(const UiEvent& o) : calls(o.calls) {}
  UiEvent& operator=(const UiEvent& o) {
    calls = o.calls;
    return *this;
  }
  void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  // Points calls into a copied tree at the copies (see CopyMap).
  void remapTargets(const CopyMap& map);
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldCodec<UiCall> {
  static const char* kind() { return "a call {\"object\", \"component\", \"operation\"}"; }
  static void read(UiCall& out, const ContentValue& v, LoadContext& ctx);
};
// A copied widget's calls follow the copy: calls bound inside the copied tree
// go to the copies, others stay. Event types derived from UiEvent also need
// `template <> struct IsReference<TheirType> : std::true_type {};`.
template <class T>
struct RefRemap<T, std::enable_if_t<std::is_base_of_v<UiEvent, T>>> {
  static void apply(T& ev, const CopyMap& map) { ev.remapTargets(map); }
};
template <>
struct IsReference<UiEvent> : std::true_type {};

// Every event type (UiEvent and the game's own event types derived from it)
// reads as a list of calls.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_base_of_v<UiEvent, T>>> {
  static const char* kind() { return "a list of calls"; }
  static void read(T& out, const ContentValue& v, LoadContext& ctx) {
    FieldCodec<std::vector<UiCall>>::read(out.calls, v, ctx);
  }
};

// ---- layout -------------------------------------------------------------------

struct UiVec2 {
  float x = 0, y = 0;
};
template <>
struct FieldCodec<UiVec2> {
  static const char* kind() { return "a pair [x, y]"; }
  static void read(UiVec2& out, const ContentValue& v, LoadContext&);
};
// A range a pair's field gives holds for both of its numbers.
template <>
struct LimitsOf<UiVec2> {
  static constexpr bool kApplies = true;
  static void check(const UiVec2& v, const FieldLimits& l) {
    l.check(v.x);
    l.check(v.y);
  }
};

// The root of a UI tree: covers the window; `referenceWidth` ×
// `referenceHeight` reference pixels scale to the window, matching its width
// (`match` 0), its height (1) or a blend in between. With `expand` the
// reference rectangle always fits inside the window instead (the smaller of
// the two ratios), so a layout made for it never runs off a window of
// another shape: the window's longer side only gains room.
//
// Phones are held both ways. A canvas with a portrait reference
// (`portraitReferenceWidth` × `portraitReferenceHeight`, both above 0) uses
// it in a window taller than wide, and its widgets use their portrait
// layout (see UiTransform). Canvases draw in `sortOrder`, then scene order;
// later ones are on top.
class Canvas : public Component {
 public:
  float referenceWidth = 1280;
  float referenceHeight = 720;
  float match = 0.5f;
  bool expand = false;
  float portraitReferenceWidth = 0;
  float portraitReferenceHeight = 0;
  int sortOrder = 0;
  // Whether a window of this size gets the portrait layout.
  bool portraitFor(int width, int height) const;
  // Reference pixels to window pixels for a window size.
  float scaleFor(int width, int height) const;
  static void reflect(Reflect<Canvas>& r);
};

// An anchored rectangle: the anchors pick a box inside the parent's rectangle
// (equal anchors make a point), `size` is added to that box's size, and the
// `pivot` point of the widget sits `position` away from the same fraction of
// the anchor box.
//
// Under a canvas in its portrait layout the `portrait…` values take the
// place of the ones above; each that content leaves out (not a number, the
// default) keeps the landscape value. `portraitScale` multiplies the
// object's local scale there, about the pivot, children included.
class UiTransform : public Component {
 public:
  UiVec2 anchorMin{0.5f, 0.5f};
  UiVec2 anchorMax{0.5f, 0.5f};
  UiVec2 pivot{0.5f, 0.5f};
  UiVec2 position;
  UiVec2 size{100, 100};
  static constexpr float kSame = std::numeric_limits<float>::quiet_NaN();
  UiVec2 portraitAnchorMin{kSame, kSame};
  UiVec2 portraitAnchorMax{kSame, kSame};
  UiVec2 portraitPivot{kSame, kSame};
  UiVec2 portraitPosition{kSame, kSame};
  UiVec2 portraitSize{kSame, kSame};
  float portraitScale = 1;
  // The rectangle inside a parent rectangle, in the parent's units, in the
  // landscape or the portrait layout.
  UiRect layout(const UiRect& parent, bool portrait = false) const;
  // The pivot of that layout.
  UiVec2 pivotFor(bool portrait) const;
  static void reflect(Reflect<UiTransform>& r);
};

// ---- widgets ------------------------------------------------------------------

enum class UiAlign { Left = 0, Center = 1, Right = 2 };
template <>
struct FieldCodec<UiAlign> {
  static const char* kind() { return "\"left\", \"center\" or \"right\""; }
  static void read(UiAlign& out, const ContentValue& v, LoadContext&);
};

enum class UiFill { None, Horizontal };
template <>
struct FieldCodec<UiFill> {
  static const char* kind() { return "\"none\" or \"horizontal\""; }
  static void read(UiFill& out, const ContentValue& v, LoadContext&);
};

// A filled (optionally rounded) rectangle. With `fillMethod` "horizontal" it
// shows `fillAmount` of its width from the `fillOrigin` side: health bars.
class UiImage : public Component {
 public:
  Color color;
  float cornerRadius = 0;  // reference pixels
  UiFill fillMethod = UiFill::None;
  UiAlign fillOrigin = UiAlign::Left;  // left or right
  bool raycastTarget = true;
  std::string texture;  // "" or a named render target
  // Multiplied into `color` by controls for their state feedback.
  Color tint;

  float fillAmount() const;     // always within 0..1
  void setFillAmount(float f);  // clamped to 0..1; NaN counts as 0
  static void reflect(Reflect<UiImage>& r);

 private:
  float fillAmount_ = 1;
};

// A text label on one or more lines ('\n'), vertically centred in its
// rectangle. `bestFit` shrinks the font (down to `minFontSize`) until every
// line fits the width. With an `outlineColor` of some alpha the text is
// drawn with an outline `outlineWidth` reference pixels wide, so that it
// reads over any background.
class UiText : public Component {
 public:
  std::string text;
  float fontSize = 24;  // reference pixels per em
  bool bold = false;
  Color color;
  Color outlineColor{0, 0, 0, 0};  // no outline while its alpha is 0
  float outlineWidth = 0;
  UiAlign alignment = UiAlign::Center;
  bool bestFit = false;
  float minFontSize = 10;
  bool raycastTarget = false;

  void setText(std::string t) { text = std::move(t); }
  // Shows a number in a .NET-style format: "F0", "F2" (fixed decimals),
  // "D" (whole number), "" (shortest).
  void setNumber(double value, std::string_view format = "F0");
  static void reflect(Reflect<UiText>& r);
};

// Formats a number as UiText::setNumber does.
std::string formatNumber(double value, std::string_view format);

// A value in [minValue, maxValue], optionally whole numbers, dragged by a
// pointer along its width (pressing jumps to the pointer). It moves its
// `fillRect` (right anchor at the value) and `handleRect` (both anchors at the
// value); dragging maps over the fill's or handle's parent rectangle when one
// is set, else over the slider's own.
class UiSlider : public Component, public PointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  UiTransform* fillRect = nullptr;
  UiTransform* handleRect = nullptr;
  UiEvent onValueChanged;

  // The value clamped to the range (and rounded for whole numbers).
  float value() const;
  // Clamps and rounds; fires onValueChanged when the value changes. NaN is
  // ignored.
  void setValue(float v);
  float normalizedValue() const;
  // Puts the fill and handle rectangles at the value.
  void syncVisuals();

  void onCreate() override;
  void onDisable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  static void reflect(Reflect<UiSlider>& r);

 private:
  float constrain(float v) const;
  void dragTo(float x);
  float value_ = 0;
  int dragPointer_ = -1;
};

// A clickable control: tints the image on its object by state and fires
// `onClick` when a pointer is released over it after pressing it.
class UiButton : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  // A pad's B clicks it: the back or close control of its panel.
  bool cancel = false;
  UiEvent onClick;

  bool isPressed() const { return !pressed_.empty(); }
  bool isHovered() const { return !hovered_.empty(); }

  void onEnable() override;
  void onDisable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerEnter(const PointerEvent& e) override;
  void onPointerExit(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;
  static void reflect(Reflect<UiButton>& r);

 private:
  void applyTint();
  std::vector<int> pressed_, hovered_;
};

// Designer-bound calls per pointer event of its object's widget.
class UiEventTrigger : public Component, public PointerHandler {
 public:
  UiEvent pointerDown, pointerUp, pointerEnter, pointerExit, pointerClick;

  void onPointerDown(const PointerEvent&) override { pointerDown.invoke(); }
  void onPointerUp(const PointerEvent&) override { pointerUp.invoke(); }
  void onPointerEnter(const PointerEvent&) override { pointerEnter.invoke(); }
  void onPointerExit(const PointerEvent&) override { pointerExit.invoke(); }
  void onPointerClick(const PointerEvent&) override { pointerClick.invoke(); }
  static void reflect(Reflect<UiEventTrigger>& r);
};

// Fades its object and everything below it: `alpha` multiplies the alpha of
// what they draw (0 draws nothing). Pointers reach them as before: a control
// faded out still takes a press where it sits.
class UiGroup : public Component {
 public:
  float alpha = 1;
  static void reflect(Reflect<UiGroup>& r);
};

// Registers Canvas, UiTransform, UiImage, UiText, UiSlider, UiButton,
// UiEventTrigger and UiGroup with the reflection registry.
void registerUiComponents();

}  // namespace rr
