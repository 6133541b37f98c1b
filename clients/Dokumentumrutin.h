#pragma once
// What the document forms share: the busy window for the span of a block.

#include <memory>

#include "Pleasewait.h"

namespace dokumentumrutin {

// Shows the program's busy window (a window of its own when the start-up
// made none) at once, and closes it when the block is left, however it is
// left, so a failure never leaves it on the screen.
class BusyWindow {
 public:
  BusyWindow() {
    if (formPleaseWait) {
      window_ = formPleaseWait;
    } else {
      own_ = std::make_unique<TformPleaseWait>();
      window_ = own_.get();
    }
    window_->ShowNow();
  }
  ~BusyWindow() { window_->Close(); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

 private:
  std::unique_ptr<TformPleaseWait> own_;
  TformPleaseWait* window_ = nullptr;
};

}  // namespace dokumentumrutin
