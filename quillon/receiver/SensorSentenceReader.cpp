/*
 * Reassembles the receiver's byte blocks into lines and turns each '$SENSOR' sentence that passes
 * its XOR checksum into the reader's pose sample. Intake appends the bytes to the pending buffer,
 * cuts it at each line feed and hands each non-empty line to ProcessLine. ProcessLine overwrites
 * m_Sample and raises m_nStored. Intake calls m_OnSample whenever the count rises, so the callback
 * reads the sample that was just stored.
 */
#include "receiver/SensorSentenceReader.h"

#include <string>

#include "platform/Numbers.h"

BOOL CheckSensorSentence(const CString& sentence) {
  if (sentence.GetLength() < 2) return FALSE;
  const int star = sentence.Find(_T('*'));
  // The XOR starts at index 1, skipping the '$'. For example, "$AB*03" gives 'A' (0x41) ^ 'B'
  // (0x42) = 0x03, which formats as "03" and matches the two characters after '*'.
  unsigned c = static_cast<unsigned>(sentence[1]) & 0xFF;
  for (int i = 2; i <= star - 1; ++i) c ^= static_cast<unsigned>(sentence[i]) & 0xFF;
  CString sum;
  sum.Format(_T("%02X"), c);
  // Without a '*' the sum meets the sentence's first two characters, "$S".
  return sum == sentence.Mid(star + 1, 2) ? TRUE : FALSE;
}

int CSensorSentenceReader::Intake(const BYTE* bytes, int count) {
  if (!bytes || count <= 0) return 0;
  // NUL bytes would end the text early; they carry nothing.
  std::string text;
  text.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (bytes[i] != 0) text.push_back(static_cast<char>(bytes[i]));
  m_strBuffer += CString::FromAnsi(text);

  const int before = m_nStored;
  // Each pass removes one line and its line feed from the front of the buffer, so the search
  // starts again from the front; a trailing partial line waits for the next block.
  for (int lf = m_strBuffer.Find(_T('\n')); lf >= 0; lf = m_strBuffer.Find(_T('\n'))) {
    CString line = m_strBuffer.Left(lf);
    m_strBuffer = m_strBuffer.Mid(lf + 1);
    const int cr = line.Find(_T('\r'));
    // Everything from the first carriage return on is cut, so a CRLF ending leaves the bare
    // sentence.
    if (cr >= 0) line = line.Left(cr);
    if (line.IsEmpty()) continue;
    const int stored = m_nStored;
    ProcessLine(line);
    // Only a line that stored a sample triggers the callback. A false answer discards the rest of
    // this block and any partial line.
    if (m_nStored != stored && m_OnSample && !m_OnSample()) {
      m_strBuffer.Empty();
      break;
    }
  }
  // Only the last kMaxPending characters of an unterminated tail are kept.
  if (m_strBuffer.GetLength() > kMaxPending) m_strBuffer = m_strBuffer.Right(kMaxPending);
  return m_nStored - before;
}

BOOL CSensorSentenceReader::ProcessLine(CString line) {
  // Text before the first '$' is dropped, so the checksum and the fields start at the sentence
  // itself.
  const int dollar = line.Find(_T('$'));
  if (dollar < 0) return FALSE;
  line = line.Mid(dollar);
  // Any other sentence counts as handled but changes nothing.
  if (line.Find(_T("$SENSOR")) < 0) return TRUE;
  if (!CheckSensorSentence(line)) {
    ++m_nBadChecksum;
    return TRUE;
  }
  // At most 16 fields are kept: the tag and 15 values. Text past the sixteenth comma is ignored,
  // and fields that are absent stay empty.
  CString fields[16];
  int n = 0, start = 0;
  while (n < 16) {
    const int comma = line.Find(_T(','), start);
    fields[n++] = comma < 0 ? line.Mid(start) : line.Mid(start, comma - start);
    if (comma < 0) break;
    start = comma + 1;
  }
  // _tcstod stops at the first character that is not part of a number, so the last field's "*hh"
  // is ignored; an empty field reads as 0.
  auto value = [&](int i) { return _tcstod(fields[i].GetString(), nullptr); };
  PoseSensorData& s = m_Sample;
  s.GyroX = value(1);
  s.GyroY = value(2);
  s.GyroZ = value(3);
  s.Pitch = value(4);
  s.Roll = value(5);
  s.Rot = value(6);
  s.MagneticX = value(7);
  s.MagneticY = value(8);
  s.MagneticZ = value(9);
  s.Magnetic2X = value(10);
  s.Magnetic2Y = value(11);
  s.Magnetic2Z = value(12);
  s.Sensor13 = value(13);
  s.Sensor14 = value(14);
  s.Sensor15 = value(15);
  ++m_nStored;
  return TRUE;
}
