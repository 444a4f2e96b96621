// Text lines out of a byte stream that arrives in blocks of any size (the
// receiver's port, a caster's socket). NUL bytes are dropped; text that runs
// on without a line end past kMaxPending is discarded, so a peer streaming
// binary cannot grow it without bound.
#pragma once

#include <string>

class ReceiverLineBuffer {
 public:
  // LineEnds::Any cuts at the earliest CR, LF or CR LF (a CR-only line is not
  // merged into the next LF line); LineEnds::LineFeed only at LF, the line
  // keeping any CR.
  enum class LineEnds { Any, LineFeed };
  static constexpr size_t kMaxPending = 8 * 1024;

  explicit ReceiverLineBuffer(LineEnds ends = LineEnds::Any) : m_Ends(ends) {}

  void Append(const char* data, long length);
  // The next whole line with its line end; false when none is complete.
  bool Next(std::string& line);
  // After the lines were taken: drops a tail that outgrew the limit.
  void Cap();
  void Clear() { m_Pending.clear(); }
  size_t Pending() const { return m_Pending.size(); }

 private:
  LineEnds m_Ends;
  std::string m_Pending;
};
