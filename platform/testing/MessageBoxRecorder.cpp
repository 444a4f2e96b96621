/*
 * While alive, records every message box request and answers from queued answers in order, else
 * the default for its type; destruction restores the previous handler, so nested recorders must
 * end in reverse order.
 */
#include "platform/testing/MessageBoxRecorder.h"

namespace platform::testing {

MessageBoxRecorder::MessageBoxRecorder() {
  previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
    shown_.push_back(r);
    if (!answers_.empty()) {
      int a = answers_.front();
      answers_.pop_front();
      return a;
    }
    return DefaultMessageBoxAnswer(r.type);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHandler(previous_); }

std::vector<CString> MessageBoxRecorder::Texts() const {
  std::vector<CString> out;
  for (const auto& r : shown_) out.push_back(r.text);
  return out;
}

}  // namespace platform::testing
