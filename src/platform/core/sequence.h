// Timed sequences: C++20 coroutines owned by a component and resumed by the
// frame loop after the frame steps.
//
//   Sequence waitForArm() { co_await seconds(armResetTime); armLock = true; }
//   handle = startSequence(waitForArm());
//
// Starting a sequence runs it at once up to its first wait. Stopping one, even
// from inside itself, lets it run on to its next wait, where it ends.
#pragma once

#include <cstdint>
#include <exception>

#include "platform/core/std_compat.h"

namespace rr {

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, Frame };

class Sequence {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double due = 0;             // game or real time at which the wait ends
    uint64_t suspendFrame = 0;  // frame in which the sequence last waited
    bool stopped = false;
    bool running = false;
    std::exception_ptr error;  // thrown inside; rethrown by the frame loop
    Sequence get_return_object() { return Sequence{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // An error inside a sequence ends it and reaches whoever resumed it (the
    // starting call or the frame loop), like an error in a frame step.
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_{};
};

// Awaitable waits. The times are read when the wait begins.
struct WaitAwaiter {
  WaitKind kind;
  double amount;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};
inline WaitAwaiter seconds(float s) { return {WaitKind::GameSeconds, s}; }
inline WaitAwaiter realSeconds(float s) { return {WaitKind::RealSeconds, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::Frame, 0}; }

// Names a started sequence; an empty handle stops nothing.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

}  // namespace rr
