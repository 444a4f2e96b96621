/*
 * Gathers bytes without their NULs and hands back complete lines one at a time, cut where the
 * chosen mode allows.
 */
#include "datalink/ReceiverLineBuffer.h"

void ReceiverLineBuffer::Append(const char* data, long length) {
  if (!data || length <= 0) return;
  for (long i = 0; i < length; ++i)
    if (data[i] != '\0') m_Pending.push_back(data[i]);
}

bool ReceiverLineBuffer::Next(std::string& line) {
  size_t end = m_Ends == LineEnds::Any ? m_Pending.find_first_of("\r\n") : m_Pending.find('\n');
  if (end == std::string::npos) return false;
  // CR LF ends a line as a pair; with Any, "a\rb\n" yields "a\r" then "b\n".
  if (m_Pending[end] == '\r' && end + 1 < m_Pending.size() && m_Pending[end + 1] == '\n') ++end;
  line.assign(m_Pending, 0, end + 1);
  m_Pending.erase(0, end + 1);
  return true;
}

void ReceiverLineBuffer::Cap() {
  if (m_Pending.size() > kMaxPending) m_Pending.clear();
}
