// Helpers shared by the receiver parsers: field cutting and number readings
// of text sentences, little-endian reads of binary frames, the NovAtel CRC-32,
// GPS week/seconds to calendar time and the NovAtel solution texts.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/afx.h"

class CGPSPositionData;
struct SatelliteGroup;
struct SatInfo;
struct DateData;
struct TimeData;

namespace satwire {

// ---- text sentences -------------------------------------------------------

// Appends received bytes to text one byte per character (byte value = code
// unit), so checksums and offsets work as on the wire. Zero bytes are dropped:
// a stray NUL must neither hide the rest of a block nor glue lines together.
void AppendBytesAsText(std::u16string& text, const unsigned char* bytes, int count);

// Fields 0..count-1 of a line cut at commas; fields beyond the line are empty.
std::vector<CString> CutFields(const CString& line, int count);
// Number of comma-separated fields of the line (commas + 1).
int CountFields(const CString& line);

// Leading-number readings with the old C runtime's rules (empty text gives 0).
int ReadInt(const CString& field);
double ReadReal(const CString& field);
// Leading hexadecimal digits (either case, optional 0x prefix).
unsigned long ReadHex(const CString& field);

// "hhmmss.ss": fields shorter than 5 characters give 0:00:00.
void ReadTimeField(const CString& field, int& hour, int& minute, double& second);
// A time field that names a time of day: "hhmmss" with an optional fraction
// (a leap second's 60 among them). False for an empty field, which a
// receiver sends before its clock is set, or a damaged one.
bool ReadTimeOfDay(const CString& field, TimeData& time);
// "ddmm.mmmm" / "dddmm.mmmm" with `degreeDigits` digits of degrees.
double ReadDegreesMinutes(const CString& field, int degreeDigits);

// The text of a line up to (not including) its first "*", or the whole line.
CString BeforeStar(const CString& text);

// Where a "$" sentence starts in a received line: the last "$" before the
// "*" that ends it, so noise and stray "$" in front of it ("$$GNGGA") are
// dropped instead of spoiling the checksum. -1 when the line has no "$".
int NmeaSentenceStart(const CString& line);

// The date of a fix whose time is the position sentence's own, when the date
// comes from a ZDA or RMC sentence of a neighbouring second: that sentence's
// date moved by a day when midnight lies between the two (more than 12 hours
// apart): a fix's time far earlier than the sentence's lies on the next day,
// far later on the day before.
DateData FixDateFromZda(const DateData& zdaDate, const TimeData& zdaTime, const TimeData& fixTime);

// The date field of an RMC sentence, "ddmmyy": true with the calendar date
// when it is six digits naming a real day. Two-digit years from 80 on are
// 1980 to 1999 (GPS time begins in 1980), the others 2000 to 2079.
bool ReadRmcDate(const CString& field, DateData& date);

// Whether two times of day name the same fix: equal to within the hundredth
// of a second that a stored time keeps.
bool SameTimeOfDay(const TimeData& a, const TimeData& b);

// ---- NMEA / NovAtel checks ------------------------------------------------

// NMEA checksum: XOR of the characters after the start marker up to the first
// "*", which must be followed by exactly two hex digits and nothing but the
// line end. A sentence without "*" fails.
int NmeaChecksumOk(const CString& sentence);

// NovAtel CRC-32 (reflected 0xEDB88320, initial 0, no final inversion).
unsigned long NovatelCrc32Value(int index);
unsigned long NovatelBlockCrc32(unsigned long count, const unsigned char* buffer);
// "#...*xxxxxxxx": the CRC of the text between "#" and "*" against the eight
// hex digits after "*" (either case, nothing but the line end after them).
int NovatelAsciiCrcOk(const CString& line);

// ---- binary frames ----------------------------------------------------------

template <typename T>
inline T ReadLE(const unsigned char* p, size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof(T));  // frames are little-endian, like the host
  return v;
}

// GGA fix quality to the solution text and code of a position record; a
// quality outside the table shows its number and leaves the code as it was.
// The Trimble parser's table has no wide-lane solution (8).
void ApplyGgaQuality(int quality, CGPSPositionData& data, bool withWideLane);

// ---- received numbers ----------------------------------------------------------

// A received angle in whole degrees, or -1 (the satellite is not shown) when
// it is not finite or lies outside [lo, hi].
int WholeDegreesOrInvalid(double degrees, double lo, double hi);
// A received age in whole seconds; false (the field stays as it is) when it
// is not finite, negative or beyond any age a receiver reports.
bool WholeSeconds(double seconds, int& out);

// ---- GPS time ----------------------------------------------------------------

// GPS week and seconds of the week to the calendar date and time of day in
// GPS time (no leap seconds), counted from 6 January 1980.
void GpsToCalendar(unsigned week, double seconds, int& year, int& month, int& day, int& hour, int& minute,
                   double& second);
int GpsDateTime(unsigned short week, double seconds, DateData& date, TimeData& time);
// GPS - UTC leap seconds in force at a GPS time.
int GpsUtcLeapSeconds(unsigned week, double seconds);
// The same instant as UTC: GPS time less the leap seconds in force.
int GpsToUtcDateTime(unsigned short week, double seconds, DateData& date, TimeData& time);

// ---- solution texts ----------------------------------------------------------

// NovAtel position type to the solution text shown to the user.
CString NovatelSolnStatus(int positionType);
// NovAtel position type to the GGA-style quality code of the position record.
int NovatelPosType(int positionType);

// ---- satellites ----------------------------------------------------------------

// Adds a satellite to its system's group; a full group (32) drops it.
void AppendSat(SatelliteGroup& group, const SatInfo& sat);

}  // namespace satwire
