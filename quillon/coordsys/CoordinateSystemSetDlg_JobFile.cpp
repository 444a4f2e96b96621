// The ".DC" job-file import: fixed-column text records in the ANSI code
// page, one per line, lines ending in CR LF. Positions count characters
// from 0; a number field is 16 characters read with the C-runtime rule, a
// flag one character read as a decimal integer.
//
//   "64" projection        5 ReferenceLatitude (d.mmss), 21 CentralMeridian
//                          (d.mmss), 53 Tx, 69 Ty, 85 ProjectionHeight, 101 TK
//   "65" ellipsoid         4 Axis, 20 ReciprocalofFlatRate
//   "49" datum shift       4 method (2 or 3: in use), 37/53/69 RX/RY/RZ
//                          (x 3600), 85/101/117 DX/DY/DZ, 133 K
//   "50" plane adjustment  4 Orgx, 20 Orgy, 36 Cx, 52 Cy, 68 Ca (d.mmss), 84 Ck
//   "81" vertical          4 Mode, 5 Orgx, 21 Orgy, 37 DH, 53/69 NorthSlope/
//                          EastSlope (x 1000000)
//
// Reading stops at the first empty line; a last line without CR LF is read.
#include <memory>
#include <string>

#include "cartwell/CoordinateSystem.h"
#include "common/AngleText.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Numbers.h"
#include "platform/Time.h"

namespace {

// The records end at position 148; a line is kept only that far, so a huge
// file without line ends is read in bounded memory.
constexpr int kLineChars = 149;
// A character of the code page takes at most two bytes.
constexpr size_t kLineBytes = 2 * kLineChars;

double Field(const CString& line, int start) { return _tstof(line.Mid(start, 16)); }
double AngleField(const CString& line, int start) { return ConvertAngleDMS(Field(line, start), TRUE); }
int Flag(const CString& line, int at) { return _ttoi(line.Mid(at, 1)); }

// A name that stays one file inside the folder it is put in.
bool IsPlainName(const CString& name) {
  return !name.IsEmpty() && name != _T(".") && name != _T("..") && name.FindOneOf(_T("\\/:*?\"<>|")) < 0;
}

// The file manager lists "<name>.SP", "<name>.EP" and project folders
// "<name>" of the projects root by name.
bool NameTaken(const CString& root, const CString& name) {
  for (const char16_t* ext : {u"", u".SP", u".EP"})
    if (GetFileAttributes(root + name + ext) != INVALID_FILE_ATTRIBUTES) return true;
  return false;
}

// The name itself when free, else the first free one with a number after it,
// as a second import of the same stamp gets "1" appended. Empty when none is.
CString FreeName(const CString& root, const CString& name) {
  if (!NameTaken(root, name)) return name;
  for (int n = 1; n < 1000; ++n) {
    CString candidate;
    candidate.Format(_T("%s%d"), name.GetString(), n);
    if (!NameTaken(root, candidate)) return candidate;
  }
  return CString();
}

struct JobRecords {
  CoordinateSystem_Parameter par;
  bool anyRecord = false;
  bool vertical = false;
};

void ApplyProjection(const CString& line, CoordinateSystem_Parameter& par) {
  CoordinateSystem_ProjectParameter& p = par.ProjectPar;
  p.ReferenceLatitude = AngleField(line, 5);
  p.CentralMeridian = AngleField(line, 21);
  p.Tx = Field(line, 53);
  p.Ty = Field(line, 69);
  p.ProjectionHeight = Field(line, 85);
  p.TK = Field(line, 101);
  p.Type = ProjectType_TransverseMercator;
  // Named after the hour of the import.
  SYSTEMTIME now{};
  GetSystemTime(&now);
  CString name;
  name.Format(_T("%04d%02d%02d%02d"), now.wYear, now.wMonth, now.wDay, now.wHour);
  if (name == par.Name) name += _T("1");
  par.Name = name;
}

void ApplyRecord(const CString& line, JobRecords& out) {
  CoordinateSystem_Parameter& par = out.par;
  const CString code = line.Left(2);
  if (code == _T("64")) {
    ApplyProjection(line, par);
  } else if (code == _T("65")) {
    par.EllipsoidPar.Axis = Field(line, 4);
    par.EllipsoidPar.ReciprocalofFlatRate = Field(line, 20);
    par.EllipsoidPar.Name = _T("User Define");
  } else if (code == _T("49")) {
    CoordinateSystem_SevenParameter& s = par.SevenPar;
    const int method = Flag(line, 4);
    if (method == 2 || method == 3) s.Use = 1;
    s.RX = Field(line, 37) * 3600.0;
    s.RY = Field(line, 53) * 3600.0;
    s.RZ = Field(line, 69) * 3600.0;
    s.DX = Field(line, 85);
    s.DY = Field(line, 101);
    s.DZ = Field(line, 117);
    s.K = Field(line, 133);
  } else if (code == _T("50")) {
    CoordinateSystem_FourParameter& f = par.FourPar;
    f.Use = 1;
    f.Orgx = Field(line, 4);
    f.Orgy = Field(line, 20);
    f.Cx = Field(line, 36);
    f.Cy = Field(line, 52);
    f.Ca = AngleField(line, 68);
    f.Ck = Field(line, 84);
  } else if (code == _T("81")) {
    CoordinateSystem_VerticalBalancingParameter& v = par.VerticalPar;
    v.Use = 1;
    v.Mode = Flag(line, 4);
    v.Orgx = Field(line, 5);
    v.Orgy = Field(line, 21);
    v.DH = Field(line, 37);
    v.NorthSlope = Field(line, 53) * 1000000.0;
    v.EastSlope = Field(line, 69) * 1000000.0;
    out.vertical = true;
  } else {
    return;
  }
  out.anyRecord = true;
}

// Cuts the bytes into lines at CR LF and hands each line on, converted and
// cut to what the records use, until an empty line or the end of the file.
class LineCutter {
 public:
  explicit LineCutter(JobRecords& out) : out_(out) {}

  // false once an empty line has ended the reading.
  bool Feed(const char* bytes, size_t n) {
    for (size_t i = 0; i < n && !stopped_; ++i) {
      const char b = bytes[i];
      if (pendingCR_) {
        pendingCR_ = false;
        if (b == '\n') {
          EndLine();
          continue;
        }
        Add('\r');
      }
      if (b == '\r')
        pendingCR_ = true;
      else
        Add(b);
    }
    return !stopped_;
  }

  // The end of the file: a last line without CR LF is read too.
  void Finish() {
    if (stopped_) return;
    if (pendingCR_) Add('\r');
    pendingCR_ = false;
    if (length_ > 0) EndLine();
  }

 private:
  void Add(char b) {
    if (kept_.size() < kLineBytes) kept_.push_back(b);
    ++length_;
  }
  void EndLine() {
    if (length_ == 0) {
      stopped_ = true;
      return;
    }
    const CString line = CString(platform::FromMultiByte(kept_, CP_ACP)).Left(kLineChars);
    ApplyRecord(line, out_);
    kept_.clear();
    length_ = 0;
  }

  JobRecords& out_;
  std::string kept_;
  unsigned long long length_ = 0;
  bool pendingCR_ = false;
  bool stopped_ = false;
};

}  // namespace

BOOL CCoordinateSystemSetDlg::ParseJobFile(CString path, CoordinateSystem_Parameter& par, CString projectsRoot) {
  JobRecords records{par};
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
  try {
    LineCutter cutter(records);
    constexpr UINT kChunk = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
      const UINT n = file.Read(buffer.get(), kChunk);
      if (n == 0 || !cutter.Feed(buffer.get(), n)) break;
    }
    cutter.Finish();
  } catch (CFileException* e) {
    e->Delete();
    return FALSE;
  }
  file.Close();
  // Nothing the file said replaces what the caller holds.
  if (!records.anyRecord) return FALSE;
  if (records.vertical && !projectsRoot.IsEmpty()) {
    // The imported system is kept where the file manager lists it, under a
    // name no entry there has: an entry of that name is the user's (or an
    // earlier import's) and stays. An import that could not be kept is no
    // import.
    if (projectsRoot.Right(1) != _T("\\")) projectsRoot += _T("\\");
    if (!IsPlainName(records.par.Name)) return FALSE;
    const CString name = FreeName(projectsRoot, records.par.Name);
    if (name.IsEmpty()) return FALSE;
    records.par.Name = name;
    CCoordinateSystem copy;
    copy.SetCoordinateSystemPar(records.par);
    if (!copy.Save_SP(projectsRoot + name + _T(".SP"))) return FALSE;
  }
  par = records.par;
  return TRUE;
}
