// The scheduler of timed sequences and delayed calls: what a component's
// startSequence() and invoke() ask for, resumed by the frame loop in step 5
// of each tick (sequences whose waits are due, then delayed calls due).
// Internal to the core: components reach it through Component, the frame
// loop through Engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/sequence.h"

namespace rr {

class Component;
class Engine;

// Game time runs in doubles; comparisons of due times allow this much.
inline constexpr double kTimeEpsilon = 1e-9;

// Durations arrive as 32-bit floats written by designers (0.1f is a little
// more than 0.1). Game time runs in doubles, so a wait of 0.1 s must read as
// the 0.1 that was written, or it would end one frame late: the shortest
// decimal that gives back the same float.
double decimalSeconds(double s);

class Scheduler {
 public:
  explicit Scheduler(Engine& engine);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Sequences. Starting one runs it at once up to its first wait; an owner
  // that is hidden or being removed gets none (a warning says so).
  SequenceHandle startSequence(Component* owner, Sequence seq);
  void stopSequence(SequenceHandle h);
  void stopAllSequences(Component* owner);
  size_t runningSequences() const;
  // Resumes the sequences whose waits are due (step 5).
  void runSequences();

  // Delayed calls of an owner's operation by name, after `seconds` of game time.
  void addDelayedCall(Component* owner, std::string operation, float seconds);
  void cancelDelayedCalls(Component* owner);
  // Calls what is due, earliest first (step 5, after the sequences).
  void runDelayedCalls();

  // Ends every sequence and drops every delayed call (Engine::reset).
  void clear();

  // Where a wait begun now ends (WaitAwaiter::await_suspend).
  void beginWait(Sequence::promise_type& p, WaitKind kind, double amount) const;

 private:
  struct SeqEntry;
  struct DelayedCall;
  bool refuses(Component* owner, const char* what) const;
  void eraseFinishedSequences();

  Engine& engine_;
  std::vector<std::unique_ptr<SeqEntry>> sequences_;
  std::vector<DelayedCall> delayed_;
  uint64_t delayedSeq_ = 0;
};

}  // namespace rr
