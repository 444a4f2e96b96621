/*
 * Parses an NTRIP source table line by line. ProcessString waits for the "SOURCETABLE 200 OK"
 * header, then takes CAS, STR and NET records until ENDSOURCETABLE, keeping the raw text and
 * adding each parsed record to its array. m_nState tracks progress: 0 idle, 1 header seen, 2
 * records arriving, 3 complete, 4 timed out by ProcessTimeout. Coded record fields are replaced
 * with readable text. Save writes the raw text to m_strFileName, Read replays a saved file through
 * ProcessString, and m_nCurrentStream selects a mount point.
 */
#include "satwire/SourceTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

// Field `index` of a ';'-separated line; the last field of a record takes the
// rest of the line. Missing fields are empty.
CString Field(const CString& line, int index, bool rest) {
  // Example: for "STR;MP1;Id;RTCM", index 1 is "MP1" and index 4 gives an empty string. With rest
  // set, the field also keeps any later ';' and the line's end.
  int start = 0;
  for (int i = 0; i < index; ++i) {
    int sep = line.Find(u';', start);
    if (sep < 0) return CString();
    start = sep + 1;
  }
  if (rest) return line.Mid(start);
  int sep = line.Find(u';', start);
  return sep < 0 ? line.Mid(start) : line.Mid(start, sep - start);
}

CString Trimmed(CString s) {
  s.Trim();
  return s;
}

// The leading decimal integer of a text (optional sign); 0 without digits.
long LeadingNumber(const CString& s) {
  std::string narrow = platform::ToUtf8(s.str());
  return std::strtol(narrow.c_str(), nullptr, 10);
}

// Text without leading digits, an empty field included, reads as 0 and so maps to "No". Other
// numbers keep the trimmed text; e.g. " 1 " gives "Yes" and "2" stays "2".
CString NmeaText(const CString& field) {
  CString t = Trimmed(field);
  switch (LeadingNumber(t)) {
    case 0: return _T("Client Must Send NMEA-GGA:No");
    case 1: return _T("Client Must Send NMEA-GGA:Yes");
    default: return t;
  }
}

CString CarrierText(const CString& field) {
  CString t = Trimmed(field);
  switch (LeadingNumber(t)) {
    case 0: return _T("DGPS");
    case 1: return _T("RTK(L1)");
    case 2: return _T("RTK(L1 & L2)");
    default: return t;
  }
}

CString SolutionText(const CString& field) {
  CString t = Trimmed(field);
  switch (LeadingNumber(t)) {
    case 0: return _T("Single Base");
    case 1: return _T("Network");
    default: return t;
  }
}

CString AuthenticationText(const CString& field) {
  CString t = Trimmed(field);
  if (t == _T("N")) return _T("None");
  if (t == _T("B")) return _T("Basic");
  if (t == _T("D")) return _T("Digest");
  return t;
}

CString ChargesText(const CString& field) {
  CString t = Trimmed(field);
  if (t == _T("N")) return _T("No user fee");
  if (t == _T("Y")) return _T("Usage is charged");
  return t;
}

// Fills the record's fields in order; false when a required field is empty.
bool Split(const CString& line, std::initializer_list<CString*> fields, int required) {
  // Index 1 skips the record tag. For example, casters pass required 2, which demands a non-empty
  // host and port.
  if (line.GetLength() <= 3) return false;
  int index = 1;
  int count = static_cast<int>(fields.size());
  for (CString* f : fields) {
    *f = Field(line, index, index == count);
    if (index <= required && f->IsEmpty()) return false;
    ++index;
  }
  return true;
}

}  // namespace

CSourceTable::CSourceTable() : m_nCurrentStream(-1), m_nState(0), m_nTimeoutCount(0) { Clear(); }

CSourceTable::CSourceTable(const CSourceTable& other) : CObject() { CopyFrom(other); }

CSourceTable CSourceTable::operator=(const CSourceTable& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

CSourceTable::~CSourceTable() { Clear(); }

// The target's old records are dropped, then state, raw text, file name and every record are
// copied.
void CSourceTable::CopyFrom(const CSourceTable& other) {
  m_nState = other.m_nState;
  m_nTimeoutCount = other.m_nTimeoutCount;
  m_nCurrentStream = other.m_nCurrentStream;
  m_strSourceTable = other.m_strSourceTable;
  m_strFileName = other.m_strFileName;
  m_arrCaster.RemoveAll();
  m_arrStream.RemoveAll();
  m_arrNetwork.RemoveAll();
  for (int i = 0; i < other.m_arrCaster.GetSize(); ++i) m_arrCaster.Add(other.m_arrCaster[i]);
  for (int i = 0; i < other.m_arrStream.GetSize(); ++i) m_arrStream.Add(other.m_arrStream[i]);
  for (int i = 0; i < other.m_arrNetwork.GetSize(); ++i) m_arrNetwork.Add(other.m_arrNetwork[i]);
}

// m_strFileName is kept, so a cleared table can still be read or saved.
void CSourceTable::Clear() {
  m_nTimeoutCount = 0;
  m_arrCaster.RemoveAll();
  m_arrStream.RemoveAll();
  m_arrNetwork.RemoveAll();
  m_nCurrentStream = -1;
  m_nState = 0;
  m_strSourceTable.Empty();
}

// The header may appear anywhere in the text and restarts the table. Other lines are taken only in
// states 1 and 2 and are appended to the raw text whatever they hold. Tags are tested in the order
// CAS, STR, NET, END, so a line holding several counts as the first. Returns 1 for a header,
// tagged record or end line, even when the record failed to parse.
int CSourceTable::ProcessString(CString text) {
  if (text.Find(_T("SOURCETABLE 200 OK")) >= 0) {
    m_arrCaster.RemoveAll();
    m_arrStream.RemoveAll();
    m_arrNetwork.RemoveAll();
    m_strSourceTable = _T("SOURCETABLE 200 OK\r\n");
    m_nState = 1;
    // A new download starts its own time-out count.
    m_nTimeoutCount = 0;
    return 1;
  }
  if (m_nState != 1 && m_nState != 2) return 0;
  m_strSourceTable += text;
  if (text.Find(_T("CAS;")) >= 0) {
    m_nState = 2;
    CasterDetails c;
    if (GetCasterDetails(text, c)) m_arrCaster.Add(c);
    return 1;
  }
  if (text.Find(_T("STR;")) >= 0) {
    m_nState = 2;
    StreamDetails s;
    if (GetStreamDetails(text, s)) m_arrStream.Add(s);
    return 1;
  }
  if (text.Find(_T("NET;")) >= 0) {
    m_nState = 2;
    NetworkDetails n;
    if (GetNetworkDetails(text, n)) m_arrNetwork.Add(n);
    return 1;
  }
  if (text.Find(_T("ENDSOURCETABLE")) >= 0) {
    m_nState = 3;
    // With no streams the current selection is left as it was.
    if (m_arrStream.GetSize() > 0) m_nCurrentStream = 0;
    return 1;
  }
  return 0;
}

// Only a new header resets the count. The first 20 calls return 0; the 21st and every later call
// set state 4 and return 1.
int CSourceTable::ProcessTimeout() {
  if (++m_nTimeoutCount > 20) {
    m_nState = 4;
    return 1;
  }
  return 0;
}

// Status text for states 1 to 4; any other state gives an empty string.
CString CSourceTable::GetState(int) const {
  switch (m_nState) {
    case 1: return _T("获取开始");
    case 2: return _T("获取中...");
    case 3: return _T("获取结束");
    case 4: return _T("获取超时");
    default: return CString();
  }
}

// Caster records need a host and a port, and only the NMEA field is converted.
int CSourceTable::GetCasterDetails(CString line, CasterDetails& c) {
  if (!Split(line,
             {&c.Host, &c.Port, &c.Identifier, &c.Operator, &c.NMEA, &c.Country, &c.Latitude, &c.Longitude,
              &c.FallbackHost, &c.FallbackPort, &c.Miscellaneous},
             2))
    return 0;
  c.NMEA = NmeaText(c.NMEA);
  return 1;
}

// Stream records need only a mount point; carrier, NMEA, solution, authentication and charges are
// converted.
int CSourceTable::GetStreamDetails(CString line, StreamDetails& s) {
  if (!Split(line,
             {&s.Mountpoint, &s.Identifier, &s.Format, &s.FormatDetails, &s.Carrier, &s.NavSystem, &s.Network,
              &s.Country, &s.Latitude, &s.Longitude, &s.NMEA, &s.Solution, &s.Generator, &s.Compression,
              &s.Authentication, &s.Charges, &s.Bitrate, &s.Miscellaneous},
             1))
    return 0;
  s.Carrier = CarrierText(s.Carrier);
  s.NMEA = NmeaText(s.NMEA);
  s.Solution = SolutionText(s.Solution);
  s.Authentication = AuthenticationText(s.Authentication);
  s.Charges = ChargesText(s.Charges);
  return 1;
}

int CSourceTable::GetNetworkDetails(CString line, NetworkDetails& n) {
  if (!Split(line,
             {&n.Identifier, &n.Operator, &n.Authentication, &n.Charges, &n.WebNet, &n.WebStream, &n.WebRegister,
              &n.Miscellaneous},
             1))
    return 0;
  n.Authentication = AuthenticationText(n.Authentication);
  n.Charges = ChargesText(n.Charges);
  return 1;
}

// Writes to the name plus ".tmp" and renames that over the target, so a failed write never opens
// the target. The stream is closed by its scope before the rename. Returns 0 for an empty name, an
// open or write failure, or a failed rename; after a failed rename the temporary file is removed.
int CSourceTable::Save() {
  if (m_strFileName.IsEmpty()) return 0;
  std::filesystem::path path = platform::MapDevicePath(m_strFileName.str());
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  // Every converted byte: a table with Chinese text must keep its end line.
  std::string bytes = platform::ToMultiByte(m_strSourceTable.str(), CP_ACP);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 0;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return 0;
  }
  return 1;
}

// Returns 0 for an empty name or a file that cannot be opened. State 1 lets records in even before
// a header. The arrays are not cleared, so a file without a header line adds to the existing
// records. At most 1000 lines are read, each keeping its terminator. Lines split at '\n', or at
// '\r' when no '\n' remains, and trailing text without either is not processed.
int CSourceTable::Read() {
  std::ifstream in(platform::MapDevicePath(m_strFileName.str()), std::ios::binary);
  if (m_strFileName.IsEmpty() || !in) return 0;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CString text(platform::FromMultiByte(bytes, CP_ACP));
  m_nState = 1;
  for (int lines = 0; lines < 1000; ++lines) {
    int end = text.Find(u'\n');
    if (end < 0) end = text.Find(u'\r');
    if (end < 0) break;
    CString line = text.Left(end + 1);
    text = text.Mid(end + 1);
    ProcessString(line);
  }
  return 1;
}

CString CSourceTable::GetCurrentMountPoint() const {
  if (m_nCurrentStream < 0 || m_nCurrentStream >= m_arrStream.GetSize()) return CString();
  return m_arrStream[m_nCurrentStream].Mountpoint;
}

// A blank name returns 0 and leaves the selection unchanged. Otherwise the selection is cleared
// first, so a name without an exact match leaves no stream selected; the first match wins.
int CSourceTable::SetMountPoint(CString name) {
  name.Trim();
  if (name.IsEmpty()) return 0;
  m_nCurrentStream = -1;
  for (int i = 0; i < m_arrStream.GetSize(); ++i) {
    if (m_arrStream[i].Mountpoint == name) {
      m_nCurrentStream = i;
      return 1;
    }
  }
  return 0;
}
