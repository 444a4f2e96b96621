/*
 * Turns bytes from a laser range finder into readings. ParseLines appends each block to
 * m_strPending, cuts it into lines and hands each line to the type's ParseSentence. ParseSentence
 * checks the checksum with CheckSentence, splits fields with Fields, converts units with ToMetres
 * and writes the one m_Data record. The kinds completed in the latest block are kept in m_Kinds
 * for HasSentence, so callers read GetData and HasSentence right after ParseData. A rejected
 * sentence leaves m_Data as it was.
 */
#include "record/LaserRangerParser.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/AngleText.h"

namespace {

// Metres per foot and per yard; kDegree is pi/180, the radians in one degree.
constexpr double kFeet = 0.3048;
constexpr double kYards = 0.9144;
constexpr double kDegree = 0.017453292519943295;
// The largest azimuth or inclination a reading may carry, in degrees.
constexpr double kLargestAngle = 360.0;

// A missing field reads as 0.0, and so does text that _tstof cannot read as a number.
double Number(const CStringArray& fields, int i) { return i < fields.GetSize() ? _tstof(fields[i]) : 0.0; }

// A reading whose angles are no angles or whose distances are no numbers
// (a damaged or foreign sentence with a good checksum) is not taken.
bool IsReading(double distance1, double distance2, double azimuth, double inclination) {
  return std::isfinite(distance1) && std::isfinite(distance2) && IsAngleWithin(azimuth, kLargestAngle) &&
         IsAngleWithin(inclination, kLargestAngle);
}
// A missing field is an empty string, which the LA1KA parser treats as absent.
CString Field(const CStringArray& fields, int i) { return i < fields.GetSize() ? fields[i] : CString(); }

// The block as 8-bit text, one character per byte, so that lengths count
// bytes. A NUL belongs to no sentence and is dropped here, so that it can
// neither end the text early nor hide what follows it in the block.
CString ByteText(const BYTE* bytes, int count) {
  std::u16string text;
  text.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (bytes[i] != 0) text.push_back(static_cast<char16_t>(bytes[i]));
  return CString(std::move(text));
}

// One hexadecimal digit of either case, or -1 for any other character, which ends the checksum.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

// Only types 0 and 1 have a parser; any other value gives null, so callers must check the result.
std::unique_ptr<CLaserRangerParser> CLaserRangerParser::Create(int instrumentType) {
  if (instrumentType == 0) return std::make_unique<CLaserRangerParser_PLTIT>();
  if (instrumentType == 1) return std::make_unique<CLaserRangerParser_LA1KA>();
  return nullptr;
}

// The base parses nothing: every sentence gives kind 0 and every block FALSE.
int CLaserRangerParser::ParseSentence(CString, int* kind) {
  if (kind) *kind = 0;
  return 0;
}

BOOL CLaserRangerParser::ParseData(const BYTE*, int) { return FALSE; }

// m_Kinds holds only the latest block's kinds, so the answer is for that block; kind 0 is never
// listed.
BOOL CLaserRangerParser::HasSentence(int kind) const {
  if (kind == 0) return FALSE;
  for (int i = 0; i < m_Kinds.GetSize(); ++i)
    if (m_Kinds[i] == kind) return TRUE;
  return FALSE;
}

bool CLaserRangerParser::CheckSentence(const CString& sentence) {
  if (sentence.GetLength() < 2) return false;
  const int star = sentence.Find(u'*');
  if (star < 0) return false;
  int sum = 0;
  // The first character, normally "$", is left out of the sum. Example: in "$AB*03", 0x41 XOR 0x42
  // is 0x03, which matches.
  for (int i = 1; i < star; ++i) sum ^= sentence[i] & 0xFF;
  // The checksum is up to two hex digits; none at all is no checksum.
  int given = 0, digits = 0;
  for (int i = star + 1; i < sentence.GetLength() && digits < 2; ++i, ++digits) {
    const int d = HexDigit(sentence[i]);
    if (d < 0) break;
    given = given * 16 + d;
  }
  // One digit alone is accepted, so "*3" matches a sum of 3; digits after the second are ignored.
  return digits > 0 && given == sum;
}

BOOL CLaserRangerParser::ParseLines(const BYTE* bytes, int count) {
  m_Kinds.RemoveAll();
  // A null block or a negative count is handled as an empty one, which still lets lines already
  // pending be parsed.
  if (!bytes || count < 0) count = 0;
  m_Buffer.ClearBuffer();
  if (count > 0) m_Buffer.Write(bytes, static_cast<UINT>(count));
  m_strPending += ByteText(bytes, count);
  // At most kMaxLines non-empty lines are parsed per call; lines beyond that stay pending for the
  // next block.
  for (int handled = 0; handled <= kMaxLines - 1;) {
    // A line feed is looked for before a carriage return, so "\r\n" leaves "\r" on the line, which
    // SentenceText cuts off.
    int end = m_strPending.Find(u'\n');
    if (end < 0) end = m_strPending.Find(u'\r');
    if (end < 0) break;
    const CString line = m_strPending.Left(end);
    m_strPending = m_strPending.Mid(end + 1);
    // Empty lines, as from two line ends in a row, are skipped without counting toward the limit.
    if (line.IsEmpty()) continue;
    ++handled;
    int kind = 0;
    if (ParseSentence(line, &kind)) m_Kinds.Add(kind);
  }
  // An unfinished line longer than kMaxPending is dropped whole, together with any complete lines
  // the line limit left behind.
  if (m_strPending.GetLength() > kMaxPending) m_strPending.Empty();
  return m_Kinds.GetSize() > 0;
}

CString CLaserRangerParser::SentenceText(const CString& text) {
  const int dollar = text.Find(u'$');
  // Text before the first "$" is dropped; without any "$" the whole text is kept.
  CString s = dollar >= 0 ? text.Mid(dollar) : text;
  const int lf = s.Find(u'\n');
  if (lf >= 0) s = s.Left(lf);
  const int cr = s.Find(u'\r');
  if (cr >= 0) s = s.Left(cr);
  return s;
}

CStringArray CLaserRangerParser::Fields(const CString& sentence) {
  const int star = sentence.Find(u'*');
  // Only the text before the first "*" is split, so the checksum is no field. Example:
  // "$X,a,,b*hh" gives "$X", "a", "" and "b".
  const CString body = star >= 0 ? sentence.Left(star) : sentence;
  CStringArray fields;
  int start = 0;
  for (;;) {
    const int comma = body.Find(u',', start);
    if (comma < 0) {
      fields.Add(body.Mid(start));
      break;
    }
    fields.Add(body.Mid(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

double CLaserRangerParser::ToMetres(double value, const CString& unit) {
  // The unit must match exactly: 10 with "F" gives 3.048 m, while an empty or any other unit is
  // taken as metres.
  if (unit == CString(u"F")) return value * kFeet;
  if (unit == CString(u"Y")) return value * kYards;
  return value;
}

int CLaserRangerParser_PLTIT::ParseSentence(CString sentence, int* kind) {
  sentence = SentenceText(sentence);
  int found = 0;
  if (CheckSentence(sentence)) {
    // The tag may stand anywhere in the sentence text. A sentence that fails the checksum keeps
    // found at 0 and falls to default.
    if (sentence.Find(u"$PLTIT,ID") >= 0)
      found = LASER_SENTENCE_ID;
    else if (sentence.Find(u"$PLTIT,HV") >= 0)
      found = LASER_SENTENCE_HV;
    else if (sentence.Find(u"$PLTIT,HT") >= 0)
      found = LASER_SENTENCE_HT;
  }
  const CStringArray f = Fields(sentence);
  // Only the unit letter itself counts: "F" feet, "f" is not.
  auto unit = [&](int i) { return Field(f, i).Left(1); };
  switch (found) {
    case LASER_SENTENCE_ID:
      m_Data.IdValid = 1;
      m_Data.IdType = Field(f, 2);
      m_Data.IdVersion = Field(f, 3);
      break;
    case LASER_SENTENCE_HV: {
      // Fields 2 and 3 are the horizontal distance and its unit, 4 the azimuth, 6 the inclination,
      // 8 and 9 the slope distance and its unit.
      const double hd = ToMetres(Number(f, 2), unit(3)), sd = ToMetres(Number(f, 8), unit(9));
      const double azimuth = Number(f, 4), inclination = Number(f, 6);
      if (!IsReading(hd, sd, azimuth, inclination)) {
        // The sentence is reported as nothing parsed and m_Data is left untouched, so the earlier
        // reading survives.
        found = 0;
        break;
      }
      m_Data.HvValid = 1;
      m_Data.HvReserved = 0;
      m_Data.HorizontalDistance = hd;
      m_Data.Azimuth = azimuth;
      m_Data.Inclination = inclination;
      m_Data.SlopeDistance = sd;
      break;
    }
    case LASER_SENTENCE_HT: {
      const double height = ToMetres(Number(f, 2), unit(3));
      if (!std::isfinite(height)) {
        found = 0;
        break;
      }
      m_Data.HtValid = 1;
      m_Data.HtReserved = 0;
      m_Data.Height = height;
      break;
    }
    default:
      break;
  }
  if (kind) *kind = found;
  return found;
}

int CLaserRangerParser_LA1KA::ParseSentence(CString sentence, int* kind) {
  if (kind) *kind = 0;
  sentence = SentenceText(sentence);
  // Text before "$LA1KA" is cut, so the checksum is summed from just after this sentence's own
  // "$".
  const int word = sentence.Find(u"$LA1KA");
  if (word < 0) return 0;
  sentence = sentence.Mid(word);
  if (!CheckSentence(sentence)) return 0;
  const CStringArray f = Fields(sentence);
  if (Field(f, 1).IsEmpty() || Field(f, 3).IsEmpty() || Field(f, 6).IsEmpty()) return 0;
  // The unit is upper-cased first, so "f" and "y" count as feet and yards here, unlike in PLTIT.
  CString unit = Field(f, 2).Left(1);
  unit.MakeUpper();
  const double sd = ToMetres(Number(f, 1), unit);
  const double azimuth = Number(f, 3), inclination = Number(f, 6);
  // |cos(angle - 90 deg)| equals |sin(angle)|: 100 m at 60 deg gives 86.6 m, at 90 deg the full
  // 100 m, at 0 deg nothing.
  const double hd = sd * std::fabs(std::cos((inclination - 90.0) * kDegree));
  if (!IsReading(sd, hd, azimuth, inclination)) return 0;
  m_Data.HvValid = 1;
  m_Data.HvReserved = 0;
  m_Data.SlopeDistance = sd;
  m_Data.Azimuth = azimuth;
  m_Data.Inclination = inclination;
  m_Data.HorizontalDistance = hd;
  if (kind) *kind = LASER_SENTENCE_HV;
  return LASER_SENTENCE_HV;
}
