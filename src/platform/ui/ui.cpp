// The UI system: lays out the canvases' widget trees, routes queued pointer
// events to widgets (each pointer with its own hovered and pressed widget)
// and turns the shown widgets into the frame's draw list.
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/engine.h"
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
    Node n{&o, o.id(), parentIndex, parent.local, parent.xf, UiRect{}, parent.portrait};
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
    c.a = img.color.a * img.tint.a;
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    float radius = img.cornerRadius * std::min(std::fabs(n.xf.sx), std::fabs(n.xf.sy));
    c.cornerRadius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    c.texture = img.texture;
    out.cmds.push_back(std::move(c));
  }

  static void drawText(const UiText& t, const Node& n, UiDrawList& out) {
    if (t.text.empty() || t.color.a <= 0) return;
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
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      UiDrawCmd c;
      c.kind = UiDrawCmd::Kind::Text;
      c.rect = UiRect{r.x, top + lineHeight * static_cast<float>(i), r.w, lineHeight};
      c.r = t.color.r;
      c.g = t.color.g;
      c.b = t.color.b;
      c.a = t.color.a;
      c.text = std::string(lines[i]);
      c.fontSize = size;
      c.align = static_cast<int>(t.alignment);
      c.bold = t.bold;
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
}

}  // namespace rr
