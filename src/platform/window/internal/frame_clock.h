// Turns measured wall-clock frame times into the game time each frame
// advances. A running average takes the jitter out (a slow machine that
// alternates 40 ms and 90 ms frames moves the game by an even ~65 ms), a
// carried remainder keeps game time in step with the wall clock over many
// frames, and stalls longer than a quarter second (window dragged, debugger)
// are dropped rather than replayed.
#pragma once

namespace rr {

class FrameSmoother {
 public:
  static constexpr double kLongestFrame = 0.25;

  // The step to advance for a frame that took `measured` seconds.
  double next(double measured) {
    if (!(measured > 0)) measured = 0;
    if (measured > kLongestFrame) measured = kLongestFrame;
    if (!started_) {
      started_ = true;
      average_ = measured;
    } else {
      average_ += (measured - average_) * 0.2;
    }
    double out = average_ + remainder_ * 0.1;
    if (out < 0) out = 0;
    remainder_ += measured - out;
    // A lasting change of pace (a heavy scene starts) is caught up quickly.
    if (remainder_ > kLongestFrame || remainder_ < -kLongestFrame) {
      out += remainder_;
      remainder_ = 0;
      average_ = measured;
      if (out < 0) out = 0;
      if (out > kLongestFrame) out = kLongestFrame;
    }
    return out;
  }
  double remainder() const { return remainder_; }

 private:
  bool started_ = false;
  double average_ = 0, remainder_ = 0;
};

}  // namespace rr
