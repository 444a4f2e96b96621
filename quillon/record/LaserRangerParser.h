// Sentence parsers of the two laser range finder types: "$PLTIT" (type 0)
// and "$LA1KA" (type 1). A parser splits received blocks into lines, keeps
// an unfinished line for the next block and updates one reading record.
#pragma once

#include <memory>

#include "platform/afx.h"
#include "record/LaserRanger.h"
#include "satwire/BufferData.h"

class CLaserRangerParser {
 public:
  CLaserRangerParser() = default;
  virtual ~CLaserRangerParser() = default;
  CLaserRangerParser(const CLaserRangerParser&) = delete;
  CLaserRangerParser& operator=(const CLaserRangerParser&) = delete;

  // One sentence: the kind parsed into *kind and returned, 0 when nothing.
  virtual int ParseSentence(CString sentence, int* kind);
  // One received block; TRUE when it completed at least one known sentence.
  virtual BOOL ParseData(const BYTE* bytes, int count);
  virtual BOOL HasSentence(int kind) const;

  const LaserRangerData& GetData() const { return m_Data; }
  const CString& GetPending() const { return m_strPending; }

  // The parser of an instrument type, null for an unknown type.
  static std::unique_ptr<CLaserRangerParser> Create(int instrumentType);
  // "$...*hh": the XOR of the characters after the first one up to the "*"
  // equals the two hexadecimal digits after it.
  static bool CheckSentence(const CString& sentence);

  // The longest unfinished line kept for the next block, and the most lines
  // handled from one block.
  static constexpr int kMaxPending = 1000;
  static constexpr int kMaxLines = 1001;

 protected:
  // The line splitting both instrument types share.
  BOOL ParseLines(const BYTE* bytes, int count);
  // The sentence from its first "$" up to its first line end.
  static CString SentenceText(const CString& text);
  // The comma-separated fields of the text before the "*".
  static CStringArray Fields(const CString& sentence);
  // A distance in metres from its value and unit letter.
  static double ToMetres(double value, const CString& unit);

  CBufferData m_Buffer;
  CString m_strPending;
  CArray<int, int> m_Kinds;
  LaserRangerData m_Data;
};

// "$PLTIT,ID,<type>,<version>*hh"
// "$PLTIT,HV,<hd>,<unit>,<azimuth>,D,<inclination>,D,<sd>,<unit>*hh"
// "$PLTIT,HT,<height>,<unit>*hh"
// Unit letters F (feet) and Y (yards), case-sensitive; anything else metres.
class CLaserRangerParser_PLTIT : public CLaserRangerParser {
 public:
  int ParseSentence(CString sentence, int* kind) override;
  BOOL ParseData(const BYTE* bytes, int count) override { return ParseLines(bytes, count); }
};

// "$LA1KA,<sd>,<unit>,<azimuth>,,,<vertical angle>,...*hh": fields 1, 3 and
// 6 must be present; the unit letter is upper-cased; the horizontal
// distance is the slope distance times |cos(vertical angle - 90 deg)|.
class CLaserRangerParser_LA1KA : public CLaserRangerParser {
 public:
  int ParseSentence(CString sentence, int* kind) override;
  BOOL ParseData(const BYTE* bytes, int count) override { return ParseLines(bytes, count); }
};
