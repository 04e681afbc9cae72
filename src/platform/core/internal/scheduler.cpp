/*
 * Runs coroutine sequences and calls component operations by name once their waits are over. A new
 * sequence runs at once to its first wait, where the awaiter records the frame and due time in the
 * coroutine's promise; later passes resume it when both allow. Delayed calls sit in a separate
 * list and run in order of due time. The list entries own the coroutine frames, so finishing,
 * stopping or clearing must destroy each frame exactly once.
 */
#include "platform/core/internal/scheduler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/std_compat.h"
#include "platform/log/log.h"

namespace rr {

// 0.1f widens to about 0.1000000015, which exceeds 0.1 by more than kTimeEpsilon, so six ticks of
// 1/60 s would miss it; going through the text "0.1" gives the double 0.1. Values that are not
// exactly a finite float come back unchanged.
double decimalSeconds(double s) {
  float f = static_cast<float>(s);
  if (static_cast<double>(f) != s || !std::isfinite(f)) return s;
  char buf[32];
  char* end = shortestFloat(buf, f);
  double d = s;
  readDecimal(buf, end, d);
  return d;
}

// Held by pointer in the list, so an entry keeps its address when a resumed sequence starts others
// and the vector grows.
struct Scheduler::SeqEntry {
  uint64_t id;
  Component* owner;
  Sequence::Handle h;  // null once finished or stopped
};

struct Scheduler::DelayedCall {
  Component* owner;
  std::string operation;
  double due;
  uint64_t addedFrame;
  uint64_t seq;
};

Scheduler::Scheduler(Engine& engine) : engine_(engine) {}

// Sequences still held at exit are left to the process's end, as a frame
// loop that stops leaves them.
Scheduler::~Scheduler() = default;

// Destroys suspended frames without resuming them, so it must not be called from inside a running
// sequence.
void Scheduler::clear() {
  for (auto& s : sequences_)
    if (s->h) s->h.destroy();
  sequences_.clear();
  delayed_.clear();
}

// ---- sequences ---------------------------------------------------------------

void WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
  Engine::get().scheduler_->beginWait(h.promise(), kind, amount);
}

void Scheduler::beginWait(Sequence::promise_type& p, WaitKind kind, double amount) const {
  p.wait = kind;
  // A wait begun in tick 10 can end in tick 11 at the earliest, but one begun during tick 10's
  // scene load records 9 and can end in tick 10.
  p.suspendFrame = engine_.waitBaseFrame();
  const Engine::Clock& k = engine_.clock_;
  p.due = (kind == WaitKind::RealSeconds ? k.realTime : k.gameTime) + decimalSeconds(amount);
}

// A sequence or delayed call needs an owner that stays: a hidden object's
// sequences are ended by the hiding, a removed component's by its removal,
// so one started later would outlive them.
bool Scheduler::refuses(Component* owner, const char* what) const {
  if (!owner) return false;
  bool hidden = owner->owner_ && !owner->owner_->activeInHierarchy();
  bool gone = owner->removed_ || (owner->owner_ && owner->owner_->isDestroyed());
  if (!hidden && !gone) return false;
  log::warn(std::string(what) + " of " + (owner->type_ ? owner->type_->name : std::string("a component")) + " on '" +
            (owner->owner_ ? owner->owner_->path() : std::string()) + "' not started: its object is " +
            (gone ? "being removed" : "hidden"));
  return true;
}

SequenceHandle Scheduler::startSequence(Component* owner, Sequence seq) {
  Sequence::Handle h = seq.release();
  if (!h) return {};
  if (refuses(owner, "a sequence")) {
    h.destroy();
    return {};
  }
  auto entry = std::make_unique<SeqEntry>(SeqEntry{engine_.nextId(), owner, h});
  SeqEntry* e = entry.get();
  // Listed before its first run, so the sequence can already be found and stopped by its own code.
  sequences_.push_back(std::move(entry));
  uint64_t id = e->id;
  auto& p = h.promise();
  p.running = true;
  h.resume();
  p.running = false;
  if (h.done() || p.stopped) {
    // The error lives in the coroutine frame, so it is copied out before the frame is destroyed.
    std::exception_ptr err = p.error;
    h.destroy();
    e->h = {};
    if (err) std::rethrow_exception(err);
  }
  return SequenceHandle{id};
}

void Scheduler::stopSequence(SequenceHandle handle) {
  if (!handle) return;
  for (auto& s : sequences_) {
    if (s->id != handle.id || !s->h) continue;
    auto& p = s->h.promise();
    p.stopped = true;
    // A running coroutine cannot have its frame destroyed under it; the flag makes whoever resumed
    // it do so once it suspends.
    if (!p.running) {
      s->h.destroy();
      s->h = {};
    }
    return;
  }
}

void Scheduler::stopAllSequences(Component* owner) {
  for (auto& s : sequences_) {
    if (s->owner != owner || !s->h) continue;
    auto& p = s->h.promise();
    p.stopped = true;
    if (!p.running) {
      s->h.destroy();
      s->h = {};
    }
  }
}

size_t Scheduler::runningSequences() const {
  size_t n = 0;
  for (auto& s : sequences_)
    if (s->h) ++n;
  return n;
}

void Scheduler::runSequences() {
  // Sequences started during this pass have already had their first run and wait for the next one.
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    SeqEntry* s = sequences_[i].get();
    if (!s->h) continue;
    auto& p = s->h.promise();
    if (p.stopped || engine_.frame_ <= p.suspendFrame) continue;
    bool due = p.wait == WaitKind::Frame ||
               (p.wait == WaitKind::GameSeconds && engine_.clock_.gameTime + kTimeEpsilon >= p.due) ||
               (p.wait == WaitKind::RealSeconds && engine_.clock_.realTime + kTimeEpsilon >= p.due);
    if (!due) continue;
    Sequence::Handle h = s->h;
    p.running = true;
    h.resume();
    s = sequences_[i].get();  // the vector may have grown
    p.running = false;
    if (h.done() || p.stopped) {
      std::exception_ptr err = p.error;
      h.destroy();
      s->h = {};
      if (err) {
        eraseFinishedSequences();
        std::rethrow_exception(err);
      }
    }
  }
  eraseFinishedSequences();
}

void Scheduler::eraseFinishedSequences() {
  sequences_.erase(
      std::remove_if(sequences_.begin(), sequences_.end(), [](const std::unique_ptr<SeqEntry>& s) { return !s->h; }),
      sequences_.end());
}

// ---- delayed calls -----------------------------------------------------------

void Scheduler::addDelayedCall(Component* owner, std::string operation, float seconds) {
  // Unlike a sequence, a delayed call is accepted from a hidden object; only removal refuses it.
  if (owner && (owner->removed_ || (owner->owner_ && owner->owner_->isDestroyed()))) {
    refuses(owner, "a delayed call");
    return;
  }
  delayed_.push_back({owner, std::move(operation), engine_.clock_.gameTime + decimalSeconds(std::max(0.0f, seconds)),
                      engine_.waitBaseFrame(), ++delayedSeq_});
}

void Scheduler::cancelDelayedCalls(Component* owner) {
  delayed_.erase(
      std::remove_if(delayed_.begin(), delayed_.end(), [owner](const DelayedCall& d) { return d.owner == owner; }),
      delayed_.end());
}

void Scheduler::runDelayedCalls() {
  // Searches afresh after every call, since an operation may add or cancel others; equal due times
  // run in the order they were added.
  for (;;) {
    // Earliest due call first; calls added during this pass wait for the next frame.
    auto best = delayed_.end();
    for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
      if (it->addedFrame >= engine_.frame_ || engine_.clock_.gameTime + kTimeEpsilon < it->due) continue;
      if (best == delayed_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
    }
    if (best == delayed_.end()) return;
    // Copied and erased before it runs, because the operation may change the list.
    DelayedCall call = *best;
    delayed_.erase(best);
    if (call.owner->owner_->isDestroyed()) continue;
    call.owner->call(call.operation);
  }
}

}  // namespace rr
