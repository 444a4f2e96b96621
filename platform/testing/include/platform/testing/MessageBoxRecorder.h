// Records every message box shown while it lives and answers from a script
// (or with the default button), so tests never block on a dialog.
#pragma once

#include <deque>
#include <vector>

#include "platform/Notifier.h"

namespace platform::testing {

class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // Answers for the next boxes, in order; after that the default button.
  void Answer(int id) { answers_.push_back(id); }
  const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
  std::vector<CString> Texts() const;
  void Clear() { shown_.clear(); }

 private:
  std::deque<int> answers_;
  std::vector<MessageBoxRequest> shown_;
  MessageBoxHandler previous_;
};

}  // namespace platform::testing
