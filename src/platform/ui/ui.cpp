// The UI system: lays out the canvases' widget trees, routes queued pointer
// events to widgets (each pointer with its own hovered and pressed widget)
// and turns the shown widgets into the frame's draw list.
#include "platform/ui/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/pads.h"
#include "platform/ui/internal/text_layout.h"

namespace rr {

namespace {

// Maps a widget's own units to window pixels: p' = s * p + t per axis.
struct Xf {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  UiRect apply(const UiRect& r) const {
    float x0 = sx * r.x + tx, x1 = sx * (r.x + r.w) + tx;
    float y0 = sy * r.y + ty, y1 = sy * (r.y + r.h) + ty;
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
  }
};

struct Node {
  SceneObject* obj;
  uint64_t id;
  int parent;             // index of the parent node, -1 for a canvas root
  UiRect local;           // in the canvas's reference units, before scaling
  Xf xf;                  // this object's units to window pixels
  UiRect screen;          // window pixels
  bool portrait = false;  // the canvas lays out its portrait layout
  float alpha = 1;        // what it draws is this opaque (UiGroup)
};

bool hasPointerHandler(const SceneObject& o) {
  for (auto& c : o.components())
    if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
  return false;
}

bool isPointerTarget(const SceneObject& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (dynamic_cast<PointerHandler*>(c.get())) return true;
    if (auto* img = dynamic_cast<UiImage*>(c.get()); img && img->raycastTarget) return true;
    if (auto* txt = dynamic_cast<UiText*>(c.get()); txt && txt->raycastTarget) return true;
  }
  return false;
}

bool underEnabledCanvas(const SceneObject& o) {
  for (Transform* t = o.transform().parent(); t; t = t->parent())
    if (auto* c = t->object().getComponent<Canvas>(); c && c->enabled()) return true;
  return false;
}

enum class Ev { Down, Up, Enter, Exit, Click, Drag };

// The pointer id of a pad's presses and of the focus's enter and exit.
constexpr int kPadPointer = -1;
// The left stick counts as a d-pad push past this, and lets go below the second.
constexpr float kStickPush = 0.6f, kStickRelease = 0.35f;
// A held direction moves again after this long, then at this interval (real seconds).
constexpr double kRepeatDelay = 0.4, kRepeatEvery = 0.12;
// A pad moves a focused slider by this share of its range a step.
constexpr float kSliderSteps = 20;

UiButton* focusButton(const SceneObject& o) {
  auto* b = o.getComponent<UiButton>();
  return b && b->enabled() && b->interactable ? b : nullptr;
}
UiSlider* focusSlider(const SceneObject& o) {
  auto* s = o.getComponent<UiSlider>();
  return s && s->enabled() && s->interactable ? s : nullptr;
}

}  // namespace

struct UiSystem::Impl {
  int width = 1280, height = 720;

  struct Queued {
    enum Kind { Down, Move, Up } kind;
    int id;
    float x, y;
  };
  std::vector<Queued> queue;
  UiSystem::InputListener* listener = nullptr;

  struct PointerState {
    SceneObject* hover = nullptr;
    uint64_t hoverId = 0;
    SceneObject* press = nullptr;
    uint64_t pressId = 0;
    bool down = false;
  };
  std::map<int, PointerState> pointers;

  // Pad navigation.
  bool padNav = true;
  SceneObject* focus = nullptr;
  uint64_t focusId = 0;
  bool ringShown = false;
  // The controls the focus left when they went away (a button that opened a
  // panel over itself), the latest last: when the panel closes, the focus
  // goes back to the button that opened it. Objects are only compared,
  // never reached through, so an entry whose object is gone matches nothing.
  static constexpr size_t kBehindMost = 8;
  std::vector<std::pair<SceneObject*, uint64_t>> behind;
  SceneObject* submitted = nullptr;  // the button A holds down
  uint64_t submittedId = 0;
  std::array<bool, 4> dirHeld{};
  std::array<double, 4> nextRepeat{};
  std::array<std::array<bool, 4>, Pads::kSlots> stickHeld{};
  // Keys.
  bool keyNav = true;
  bool escapeBack = true;
  std::array<bool, 4> arrowHeld{};
  std::array<bool, 4> arrowMoves{};  // held since a press the menus took
  std::array<double, 4> arrowRepeat{};

  // ---- layout ----

  std::vector<Node> collect() const {
    std::vector<Node> nodes;
    std::vector<Canvas*> canvases;
    for (Canvas* c : Engine::get().findComponents<Canvas>())
      if (c->enabled() && !c->object().isDestroyed() && !underEnabledCanvas(c->object())) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : canvases) {
      float s = c->scaleFor(width, height);
      Node root{&c->object(),
                c->object().id(),
                -1,
                UiRect{0, 0, static_cast<float>(width) / s, static_cast<float>(height) / s},
                Xf{s, s, 0, 0},
                UiRect{},
                c->portraitFor(width, height)};
      root.screen = root.xf.apply(root.local);
      nodes.push_back(root);
      int rootIndex = static_cast<int>(nodes.size()) - 1;
      for (auto* ch : c->object().transform().children()) visit(ch->object(), rootIndex, nodes);
    }
    return nodes;
  }

  void visit(SceneObject& o, int parentIndex, std::vector<Node>& nodes) const {
    if (!o.activeSelf() || o.isDestroyed()) return;
    // A slider places its fill and handle before they are laid out.
    for (auto& c : o.components())
      if (auto* s = dynamic_cast<UiSlider*>(c.get()); s && s->enabled()) s->syncVisuals();
    const Node& parent = nodes[static_cast<size_t>(parentIndex)];
    Node n{&o, o.id(), parentIndex, parent.local, parent.xf, UiRect{}, parent.portrait, parent.alpha};
    if (auto* g = o.getComponent<UiGroup>(); g && g->enabled()) n.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    float px = n.local.x + n.local.w * 0.5f, py = n.local.y + n.local.h * 0.5f;
    Vec3 sc = o.transform().localScale;
    if (auto* t = o.getComponent<UiTransform>()) {
      n.local = t->layout(parent.local, n.portrait);
      const UiVec2 piv = t->pivotFor(n.portrait);
      px = n.local.x + piv.x * n.local.w;
      py = n.local.y + piv.y * n.local.h;
      if (n.portrait) {
        sc.x *= t->portraitScale;
        sc.y *= t->portraitScale;
      }
    }
    // Local scale about the pivot, for this widget and everything below it.
    const Xf& p = parent.xf;
    n.xf = Xf{p.sx * sc.x, p.sy * sc.y, p.sx * px * (1 - sc.x) + p.tx, p.sy * py * (1 - sc.y) + p.ty};
    n.screen = n.xf.apply(n.local);
    nodes.push_back(n);
    int index = static_cast<int>(nodes.size()) - 1;
    for (auto* ch : o.transform().children()) visit(ch->object(), index, nodes);
  }

  static const Node* findNode(const std::vector<Node>& nodes, const SceneObject* o, uint64_t id) {
    if (!o) return nullptr;
    for (auto& n : nodes)
      if (n.obj == o && n.id == id) return &n;
    return nullptr;
  }

  // The object that takes an event at a point: the topmost pointer target
  // under it, then up to the nearest object with pointer handlers.
  static SceneObject* target(const std::vector<Node>& nodes, float x, float y) {
    for (size_t i = nodes.size(); i-- > 0;) {
      const Node& n = nodes[i];
      if (n.parent < 0 || !n.screen.contains(x, y) || !isPointerTarget(*n.obj)) continue;
      for (int j = static_cast<int>(i); j >= 0; j = nodes[static_cast<size_t>(j)].parent)
        if (hasPointerHandler(*nodes[static_cast<size_t>(j)].obj)) return nodes[static_cast<size_t>(j)].obj;
      return nullptr;  // a plain image blocks what lies under it
    }
    return nullptr;
  }

  // ---- events ----

  // Sends one event to every pointer handler of a widget that is shown under
  // a canvas. The handlers are those enabled when the event arrives; each of
  // them gets it even if an earlier one hides the widget (a button whose
  // release hides it still clicks).
  void deliver(SceneObject* o, uint64_t id, Ev ev, const PointerEvent& e) {
    if (!o || !findNode(collect(), o, id)) return;
    std::vector<PointerHandler*> handlers;
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) handlers.push_back(h);
    for (PointerHandler* h : handlers) {
      switch (ev) {
        case Ev::Down: h->onPointerDown(e); break;
        case Ev::Up: h->onPointerUp(e); break;
        case Ev::Enter: h->onPointerEnter(e); break;
        case Ev::Exit: h->onPointerExit(e); break;
        case Ev::Click: h->onPointerClick(e); break;
        case Ev::Drag: h->onPointerDrag(e); break;
      }
    }
  }

  void updateHover(PointerState& st, const PointerEvent& e) {
    std::vector<Node> nodes = collect();
    SceneObject* now = target(nodes, e.x, e.y);
    if (now == st.hover && (!now || now->id() == st.hoverId)) return;
    SceneObject* old = st.hover;
    uint64_t oldId = st.hoverId;
    st.hover = now;
    st.hoverId = now ? now->id() : 0;
    deliver(old, oldId, Ev::Exit, e);
    deliver(now, st.hoverId, Ev::Enter, e);
  }

  void leave(PointerState& st, const PointerEvent& e) {
    SceneObject* old = st.hover;
    uint64_t oldId = st.hoverId;
    st.hover = nullptr;
    st.hoverId = 0;
    deliver(old, oldId, Ev::Exit, e);
  }

  void process(const Queued& q) {
    PointerEvent e{q.id, q.x, q.y};
    bool touch = q.id != 0;
    PointerState& st = pointers[q.id];
    switch (q.kind) {
      case Queued::Down: {
        Input::noteUsed(Input::Device::Pointer);
        if (focus || ringShown) dropFocus();
        if (st.down) release(st, e);  // a lost release: let go of the old press first
        updateHover(st, e);
        SceneObject* t = target(collect(), e.x, e.y);
        st.down = true;
        st.press = t;
        st.pressId = t ? t->id() : 0;
        deliver(t, st.pressId, Ev::Down, e);
        break;
      }
      case Queued::Move:
        updateHover(st, e);
        if (st.down) deliver(st.press, st.pressId, Ev::Drag, e);
        break;
      case Queued::Up:
        updateHover(st, e);
        if (st.down) release(st, e);
        if (touch) {
          leave(st, e);
          pointers.erase(q.id);
        }
        break;
    }
  }

  void release(PointerState& st, const PointerEvent& e) {
    SceneObject* t = st.press;
    uint64_t id = st.pressId;
    st.down = false;
    st.press = nullptr;
    st.pressId = 0;
    deliver(t, id, Ev::Up, e);
    if (t && target(collect(), e.x, e.y) == t && t->id() == id) deliver(t, id, Ev::Click, e);
  }

  // ---- pad focus ----

  static float centreX(const Node& n) { return n.screen.x + n.screen.w * 0.5f; }
  static float centreY(const Node& n) { return n.screen.y + n.screen.h * 0.5f; }

  // A control the focus can be on: shown, interactable, and the one a pointer
  // at its middle would reach.
  static bool reachable(const std::vector<Node>& nodes, const Node& n) {
    if (n.parent < 0 || (!focusButton(*n.obj) && !focusSlider(*n.obj))) return false;
    return target(nodes, centreX(n), centreY(n)) == n.obj;
  }

  static std::vector<const Node*> controls(const std::vector<Node>& nodes) {
    std::vector<const Node*> out;
    for (const Node& n : nodes)
      if (reachable(nodes, n)) out.push_back(&n);
    return out;
  }

  // Reading order: by rows (centres within 8 pixels are one row), then across.
  static bool readsBefore(const Node* a, const Node* b) {
    const float dy = centreY(*a) - centreY(*b);
    return dy < -8 || (std::fabs(dy) <= 8 && centreX(*a) < centreX(*b));
  }

  // Tab: the next control in reading order (Shift+Tab the one before),
  // round from the last to the first.
  void step(bool back) {
    std::vector<Node> nodes = collect();
    std::vector<const Node*> cs = controls(nodes);
    ringShown = true;
    if (cs.empty()) return;
    std::stable_sort(cs.begin(), cs.end(), readsBefore);
    const Node* from = focusNode(nodes);
    size_t at = 0;
    if (from) {
      const size_t i = static_cast<size_t>(std::find(cs.begin(), cs.end(), from) - cs.begin());
      at = back ? (i + cs.size() - 1) % cs.size() : (i + 1) % cs.size();
    } else if (back) {
      at = cs.size() - 1;
    }
    setFocus(nodes, cs[at]->obj);
  }

  // Top left first: by rows (centres within 8 pixels are one row), then across.
  static const Node* first(const std::vector<const Node*>& cs) {
    const Node* best = nullptr;
    for (const Node* n : cs) {
      if (!best) {
        best = n;
        continue;
      }
      if (readsBefore(n, best)) best = n;
    }
    return best;
  }

  PointerEvent padEvent(const Node* n) const {
    return n ? PointerEvent{kPadPointer, centreX(*n), centreY(*n)} : PointerEvent{kPadPointer, 0, 0};
  }

  void setFocus(const std::vector<Node>& nodes, SceneObject* o) {
    const uint64_t id = o ? o->id() : 0;
    if (o == focus && id == focusId) return;
    SceneObject* old = focus;
    uint64_t oldId = focusId;
    focus = o;
    focusId = id;
    deliver(old, oldId, Ev::Exit, padEvent(findNode(nodes, old, oldId)));
    deliver(o, id, Ev::Enter, padEvent(findNode(nodes, o, id)));
  }

  // The focus's node when it is still on a reachable control.
  const Node* focusNode(const std::vector<Node>& nodes) const {
    const Node* n = findNode(nodes, focus, focusId);
    return n && reachable(nodes, *n) ? n : nullptr;
  }

  void move(UiSystem::Nav dir) {
    std::vector<Node> nodes = collect();
    std::vector<const Node*> cs = controls(nodes);
    ringShown = true;
    const Node* from = focusNode(nodes);
    if (!from) {
      const Node* f = first(cs);
      setFocus(nodes, f ? f->obj : nullptr);
      return;
    }
    if (UiSlider* sl = focusSlider(*from->obj); sl && (dir == UiSystem::Nav::Left || dir == UiSystem::Nav::Right)) {
      float step = (sl->maxValue - sl->minValue) / kSliderSteps;
      if (sl->wholeNumbers) step = std::max(1.0f, std::round(step));
      sl->setValue(sl->value() + (dir == UiSystem::Nav::Right ? step : -step));
      return;
    }
    const float cx = centreX(*from), cy = centreY(*from);
    const Node* best = nullptr;
    float bestScore = 0;
    for (const Node* n : cs) {
      if (n == from) continue;
      const float dx = centreX(*n) - cx, dy = centreY(*n) - cy;
      float along = 0, across = 0;
      switch (dir) {
        case UiSystem::Nav::Up: along = -dy, across = std::fabs(dx); break;
        case UiSystem::Nav::Down: along = dy, across = std::fabs(dx); break;
        case UiSystem::Nav::Left: along = -dx, across = std::fabs(dy); break;
        case UiSystem::Nav::Right: along = dx, across = std::fabs(dy); break;
      }
      if (along <= 1) continue;
      const float score = along + 2 * across;
      if (!best || score < bestScore) {
        best = n;
        bestScore = score;
      }
    }
    if (best) setFocus(nodes, best->obj);
  }

  void dropFocus() {
    std::vector<Node> nodes = collect();
    setFocus(nodes, nullptr);
    ringShown = false;
    behind.clear();
  }

  // The focused control has gone: back to the latest control left behind
  // that is there again (the panel over it closed), else to the first
  // control there is, keeping the one that went for when it comes back.
  void refocus(const std::vector<Node>& nodes) {
    for (size_t i = behind.size(); i-- > 0;) {
      const Node* n = findNode(nodes, behind[i].first, behind[i].second);
      if (n && reachable(nodes, *n)) {
        behind.resize(i);
        setFocus(nodes, n->obj);
        return;
      }
    }
    if (behind.size() == kBehindMost) behind.erase(behind.begin());
    behind.emplace_back(focus, focusId);
    const Node* f = first(controls(nodes));
    setFocus(nodes, f ? f->obj : nullptr);
  }

  // ---- drawing ----

  static void drawImage(const UiImage& img, const Node& n, UiDrawList& out) {
    UiRect r = n.screen;
    float fill = img.fillAmount();
    if (img.fillMethod == UiFill::Horizontal) {
      if (fill <= 0) return;
      float w = r.w * fill;
      if (img.fillOrigin == UiAlign::Right) r.x += r.w - w;
      r.w = w;
    }
    UiDrawCmd c;
    c.kind = UiDrawCmd::Kind::Rect;
    c.rect = r;
    c.r = img.color.r * img.tint.r;
    c.g = img.color.g * img.tint.g;
    c.b = img.color.b * img.tint.b;
    c.a = img.color.a * img.tint.a * n.alpha;
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    float radius = img.cornerRadius * std::min(std::fabs(n.xf.sx), std::fabs(n.xf.sy));
    c.cornerRadius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    c.texture = img.texture;
    out.cmds.push_back(std::move(c));
  }

  static void drawText(const UiText& t, const Node& n, UiDrawList& out) {
    if (t.text.empty() || t.color.a * n.alpha <= 0) return;
    std::vector<std::string_view> lines = text::lines(t.text);
    const UiRect& r = n.screen;
    float unit = std::fabs(n.xf.sy);
    float size = t.fontSize * unit;
    if (t.bestFit && size > 0) {
      float widest = 0;
      for (auto& l : lines) widest = std::max(widest, text::width(l, size, t.bold));
      if (widest > r.w && widest > 0) size = std::max(t.minFontSize * unit, size * r.w / widest);
    }
    if (size <= 0) return;
    float lineHeight = size * 1.2f;
    float top = text::blockTop(r, lineHeight, lines.size());
    const float outline = t.outlineColor.a > 0 ? t.outlineWidth * unit : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      UiDrawCmd c;
      c.kind = UiDrawCmd::Kind::Text;
      c.rect = UiRect{r.x, top + lineHeight * static_cast<float>(i), r.w, lineHeight};
      c.r = t.color.r;
      c.g = t.color.g;
      c.b = t.color.b;
      c.a = t.color.a * n.alpha;
      c.text = std::string(lines[i]);
      c.fontSize = size;
      c.align = static_cast<int>(t.alignment);
      c.bold = t.bold;
      if (outline > 0) {
        // The outline: the line eight times around its place, under it.
        static constexpr float kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& d : kAround) {
          UiDrawCmd o = c;
          o.rect.x += d[0] * outline;
          o.rect.y += d[1] * outline;
          o.r = t.outlineColor.r;
          o.g = t.outlineColor.g;
          o.b = t.outlineColor.b;
          o.a = t.outlineColor.a * c.a;
          out.cmds.push_back(std::move(o));
        }
      }
      out.cmds.push_back(std::move(c));
    }
  }
};

UiSystem::UiSystem() : impl_(new Impl) {}

UiSystem& UiSystem::get() {
  static UiSystem s;
  return s;
}

void UiSystem::setScreenSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == impl_->width && height == impl_->height) return;
  impl_->width = width;
  impl_->height = height;
  if (impl_->listener) impl_->listener->screenSizeChanged(width, height);
}
int UiSystem::screenWidth() const { return impl_->width; }
int UiSystem::screenHeight() const { return impl_->height; }

void UiSystem::pointerDown(int pointerId, float x, float y) {
  impl_->queue.push_back({Impl::Queued::Down, pointerId, x, y});
  if (impl_->listener) impl_->listener->pointerQueued(PointerAction::Down, pointerId, x, y);
}
void UiSystem::pointerMove(int pointerId, float x, float y) {
  impl_->queue.push_back({Impl::Queued::Move, pointerId, x, y});
  if (impl_->listener) impl_->listener->pointerQueued(PointerAction::Move, pointerId, x, y);
}
void UiSystem::pointerUp(int pointerId, float x, float y) {
  impl_->queue.push_back({Impl::Queued::Up, pointerId, x, y});
  if (impl_->listener) impl_->listener->pointerQueued(PointerAction::Up, pointerId, x, y);
}

void UiSystem::setInputListener(InputListener* listener) { impl_->listener = listener; }

void UiSystem::deliverPointerEvents() {
  // Handlers may queue further events (tests, scripted input); those wait for
  // the next tick. A pointer goes down or up at most once a tick: a tap
  // whose press and release arrived together is a press now and a release
  // in the next tick (with that pointer's later events), so the game sees it.
  std::vector<Impl::Queued> batch, later;
  batch.swap(impl_->queue);
  std::vector<int> changed, deferred;
  auto has = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  for (const auto& q : batch) {
    bool edge = q.kind != Impl::Queued::Move;
    if (has(deferred, q.id) || (edge && has(changed, q.id))) {
      if (!has(deferred, q.id)) deferred.push_back(q.id);
      later.push_back(q);
      continue;
    }
    if (edge) changed.push_back(q.id);
    impl_->process(q);
  }
  // Events queued by handlers come after the deferred ones.
  later.insert(later.end(), impl_->queue.begin(), impl_->queue.end());
  impl_->queue.swap(later);
}

void UiSystem::buildDrawList(UiDrawList& out) {
  std::vector<Node> nodes = impl_->collect();
  for (const Node& n : nodes) {
    if (n.parent < 0) continue;  // the canvas itself draws nothing
    if (impl_->ringShown && n.obj == impl_->focus && n.id == impl_->focusId && n.alpha > 0) {
      // The focus ring: a bright rounded rectangle just behind the control.
      const float unit = std::min(std::fabs(n.xf.sx), std::fabs(n.xf.sy));
      const float pad = 6 * unit;
      UiDrawCmd ring;
      ring.rect = UiRect{n.screen.x - pad, n.screen.y - pad, n.screen.w + 2 * pad, n.screen.h + 2 * pad};
      ring.r = 1;
      ring.g = 0.93f;
      ring.b = 0.45f;
      ring.a = 1;
      const UiImage* img = n.obj->getComponent<UiImage>();
      const float radius = img ? img->cornerRadius * unit + pad : std::min(ring.rect.w, ring.rect.h) * 0.5f;
      ring.cornerRadius = std::clamp(radius, 0.0f, std::min(ring.rect.w, ring.rect.h) * 0.5f);
      out.cmds.push_back(std::move(ring));
    }
    for (auto& c : n.obj->components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<UiImage*>(c.get())) Impl::drawImage(*img, n, out);
      else if (auto* txt = dynamic_cast<UiText*>(c.get())) Impl::drawText(*txt, n, out);
    }
  }
}

void UiSystem::reset() {
  impl_->queue.clear();
  impl_->pointers.clear();
  impl_->padNav = true;
  impl_->focus = impl_->submitted = nullptr;
  impl_->focusId = impl_->submittedId = 0;
  impl_->ringShown = false;
  impl_->dirHeld = {};
  impl_->stickHeld = {};
  impl_->keyNav = impl_->escapeBack = true;
  impl_->arrowHeld = impl_->arrowMoves = {};
}

// ---- pad navigation -------------------------------------------------------------

void UiSystem::setPadNavigation(bool on) {
  if (on == impl_->padNav) return;
  impl_->padNav = on;
  if (!on) {
    submitUp();
    impl_->dropFocus();
    impl_->dirHeld = {};
  }
}
bool UiSystem::padNavigation() const { return impl_->padNav; }

void UiSystem::deliverPadNavigation() {
  Impl& m = *impl_;
  const double now = Time::realtimeAsDouble();
  if (!m.padNav) {
    deliverKeyNavigation(now);  // follows the held arrows only
    return;
  }
  // A focus whose control has gone moves on (see refocus), or goes while
  // the ring is hidden.
  if (m.focus) {
    std::vector<Node> nodes = m.collect();
    if (!m.focusNode(nodes)) {
      if (m.ringShown) m.refocus(nodes);
      else m.setFocus(nodes, nullptr);
    }
  }
  // Directions: the d-pad or the left stick of any pad.
  static constexpr PadButton kDpad[4] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                                         PadButton::DpadRight};
  for (int d = 0; d < 4; ++d) {
    bool held = false;
    for (int slot = 0; slot < Pads::kSlots; ++slot) {
      const float x = Pads::axis(slot, PadAxis::LeftX), y = Pads::axis(slot, PadAxis::LeftY);
      const float v = d == 0 ? -y : d == 1 ? y : d == 2 ? -x : x;
      bool& stick = m.stickHeld[static_cast<size_t>(slot)][static_cast<size_t>(d)];
      stick = stick ? v > kStickRelease : v > kStickPush;
      held = held || stick || Pads::held(slot, kDpad[d]);
    }
    bool& was = m.dirHeld[static_cast<size_t>(d)];
    double& next = m.nextRepeat[static_cast<size_t>(d)];
    if (held && (!was || now >= next)) {
      next = now + (was ? kRepeatEvery : kRepeatDelay);
      m.move(static_cast<Nav>(d));
    }
    was = held;
  }
  for (int slot = 0; slot < Pads::kSlots; ++slot) {
    if (Pads::wentDown(slot, PadButton::A)) submitDown();
    if (Pads::wentUp(slot, PadButton::A)) submitUp();
    if (Pads::wentDown(slot, PadButton::B)) cancel();
  }
  deliverKeyNavigation(now);
}

// The keyboard works the menus as a pad does: the arrows as the d-pad (held,
// they repeat), Tab and Shift+Tab through the controls in reading order,
// Enter as A and Escape as B.
void UiSystem::deliverKeyNavigation(double now) {
  Impl& m = *impl_;
  static constexpr const char* kArrows[4] = {"up", "down", "left", "right"};
  for (int d = 0; d < 4; ++d) {
    // Held keys are followed even while the keys are not the menus' (a
    // fight, a key being bound), so that an arrow held over that time does
    // not move the focus later.
    const size_t i = static_cast<size_t>(d);
    const bool held = Input::getKey(kArrows[d]);
    const bool acting = m.padNav && m.keyNav;
    if (held && !m.arrowHeld[i]) {
      m.arrowRepeat[i] = now + kRepeatDelay;
      m.arrowMoves[i] = acting;  // only a press the menus took repeats
      if (acting) m.move(static_cast<Nav>(d));
    } else if (held && m.arrowMoves[i] && acting && now >= m.arrowRepeat[i]) {
      m.arrowRepeat[i] = now + kRepeatEvery;
      m.move(static_cast<Nav>(d));
    }
    m.arrowHeld[i] = held;
  }
  if (!m.padNav || !m.keyNav) return;
  if (Input::getKeyDown("tab")) m.step(Input::getKey("left shift") || Input::getKey("right shift"));
  for (const char* enter : {"return", "keypad enter"}) {
    if (Input::getKeyDown(enter)) submitDown();
    if (Input::getKeyUp(enter)) submitUp();
  }
  if (m.escapeBack && Input::getKeyDown("escape")) cancel();
}

void UiSystem::setKeyNavigation(bool on) {
  if (on == impl_->keyNav) return;
  impl_->keyNav = on;
  if (!on) submitUp();
}
bool UiSystem::keyNavigation() const { return impl_->keyNav; }
void UiSystem::setEscapeGoesBack(bool on) { impl_->escapeBack = on; }

void UiSystem::navigate(Nav direction) { impl_->move(direction); }

void UiSystem::submitDown() {
  Impl& m = *impl_;
  std::vector<Node> nodes = m.collect();
  const Node* n = m.focusNode(nodes);
  if (!n) {
    m.move(Nav::Down);  // nothing focused: the first control is
    return;
  }
  m.ringShown = true;
  if (!focusButton(*n->obj)) return;
  submitUp();
  m.submitted = n->obj;
  m.submittedId = n->id;
  m.deliver(n->obj, n->id, Ev::Down, m.padEvent(n));
}

void UiSystem::submitUp() {
  Impl& m = *impl_;
  SceneObject* o = m.submitted;
  const uint64_t id = m.submittedId;
  m.submitted = nullptr;
  m.submittedId = 0;
  if (!o) return;
  std::vector<Node> nodes = m.collect();
  const Node* n = Impl::findNode(nodes, o, id);
  m.deliver(o, id, Ev::Up, m.padEvent(n));
  if (n && o == m.focus && id == m.focusId && Impl::reachable(nodes, *n)) m.deliver(o, id, Ev::Click, m.padEvent(n));
}

void UiSystem::cancel() {
  Impl& m = *impl_;
  std::vector<Node> nodes = m.collect();
  const Node* back = nullptr;
  for (const Node* n : Impl::controls(nodes))
    if (UiButton* b = focusButton(*n->obj); b && b->cancel) back = n;  // the topmost
  if (!back) return;
  SceneObject* o = back->obj;
  const uint64_t id = back->id;
  const PointerEvent e = m.padEvent(back);
  m.deliver(o, id, Ev::Down, e);
  m.deliver(o, id, Ev::Up, e);
  m.deliver(o, id, Ev::Click, e);
}

SceneObject* UiSystem::focused() const { return isAlive(impl_->focus, impl_->focusId) ? impl_->focus : nullptr; }
bool UiSystem::focusShown() const { return impl_->ringShown && focused(); }

void UiSystem::setFocus(SceneObject* control) {
  std::vector<Node> nodes = impl_->collect();
  impl_->setFocus(nodes, control);
  impl_->ringShown = control != nullptr;
}

std::optional<UiRect> UiSystem::screenRect(const SceneObject& widget) const {
  std::vector<Node> nodes = impl_->collect();
  if (const Node* n = Impl::findNode(nodes, &widget, widget.id())) return n->screen;
  return std::nullopt;
}

SceneObject* UiSystem::targetAt(float x, float y) const { return Impl::target(impl_->collect(), x, y); }

SceneObject* UiSystem::pressedBy(int pointerId) const {
  auto it = impl_->pointers.find(pointerId);
  if (it == impl_->pointers.end() || !it->second.down) return nullptr;
  const auto& st = it->second;
  return isAlive(st.press, st.pressId) ? st.press : nullptr;
}

bool UiSystem::isAlive(const SceneObject* object, uint64_t id) {
  return object && id != 0 && Engine::get().objectById(id) == object;
}

// The fonts load here, at start-up, rather than at the first measurement.
void registerUiComponents() {
  text::preloadFonts();
  registerComponent<Canvas>("Canvas");
  registerComponent<UiTransform>("UiTransform");
  registerComponent<UiImage>("UiImage");
  registerComponent<UiText>("UiText");
  registerComponent<UiSlider>("UiSlider");
  registerComponent<UiButton>("UiButton");
  registerComponent<UiEventTrigger>("UiEventTrigger");
  registerComponent<UiGroup>("UiGroup");
}

}  // namespace rr
