/*
 * Creates, opens and saves a project: a folder named after it that holds an XML ".GSW" file with
 * the head information, work options and data options, plus fixed subfolders for data, maps,
 * configuration, logs, pictures and sharing. Create and Open each write or read the ".GSW" file
 * first, then set and make the subfolders, and set m_bOpen only when both succeed. The setters
 * replace one group of settings and rewrite the whole file at m_strFilePath. The creation time
 * goes through RoundToWholeSecond before it is written, and LoadGSW must find the elements in the
 * order SaveGSW writes them.
 */
#include "project/Project.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <ctime>

#include "common/TextHelpers.h"
#include "platform/File.h"
#include "platform/Markup.h"

namespace {

// About 3,000 years of seconds.
constexpr double kMaxCarriedSeconds = 1e11;

BOOL FolderExists(const CString& path) {
  const DWORD a = GetFileAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

// CreateDirectory makes one level only, so the parent must already exist.
BOOL EnsureFolder(const CString& path) {
  if (FolderExists(path)) return TRUE;
  return CreateDirectory(path, nullptr);
}

CString IntText(int value) {
  CString text;
  text.Format(_T("%d"), value);
  return text;
}

// Each child is looked up after the one found before it, so the order of the
// file is binding and a missing child leaves its field as it was.
void ReadText(CMarkup& xml, LPCTSTR name, CString& field) {
  if (xml.FindElem(name)) field = xml.GetData();
}

void ReadInt(CMarkup& xml, LPCTSTR name, int& field) {
  // Text that is not a number reads as 0.
  if (xml.FindElem(name)) field = _ttoi(xml.GetData());
}

}  // namespace

WholeSecondTime RoundToWholeSecond(int year, int month, int day, int hour, int minute, double second) {
  const double rounded = std::floor(second + 0.5);
  if (rounded < 60.0 && rounded >= 0.0)
    return {year, month, day, hour, minute, static_cast<int>(rounded)};
  // A second that is no number, or that would carry more than a few thousand
  // years, comes from a damaged file: the minute stands and the second is 0.
  // So does a date the calendar cannot reach.
  const WholeSecondTime kept{year, month, day, hour, minute, 0};
  if (!(std::fabs(rounded) <= kMaxCarriedSeconds)) return kept;
  const long long tmYear = static_cast<long long>(year) - 1900;
  const long long tmMonth = static_cast<long long>(month) - 1;
  // Year and month are moved to the std::tm base in 64 bits; one that falls below the int range
  // keeps the minute.
  if (tmYear < INT_MIN || tmMonth < INT_MIN) return kept;
  // Plain calendar arithmetic in UTC so that the host's zone never enters.
  std::tm t{};
  t.tm_year = static_cast<int>(tmYear);
  t.tm_mon = static_cast<int>(tmMonth);
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  errno = 0;
  const std::time_t start = timegm(&t);
  // -1 is also a valid time, so only a set errno marks a failure.
  if (start == -1 && errno != 0) return kept;
  const std::time_t s = start + static_cast<std::time_t>(rounded);
  std::tm n{};
  // A failed conversion, or a year that would overflow an int once 1900 is added back, keeps the
  // minute.
  if (!gmtime_r(&s, &n) || n.tm_year > INT_MAX - 1900) return kept;
  return {n.tm_year + 1900, n.tm_mon + 1, n.tm_mday, n.tm_hour, n.tm_min, n.tm_sec};
}

CProject::CProject() { ResetInfo(); }

BOOL CProject::IsValidName(const CString& name) {
  // Rejects an empty name, "." and "..", and any name holding a character Windows forbids in file
  // names.
  if (name.IsEmpty() || name == _T(".") || name == _T("..")) return FALSE;
  return name.FindOneOf(_T("\\/:*?\"<>|")) < 0 ? TRUE : FALSE;
}

CString CProject::StripExtension(const CString& name, const CString& extension) {
  const int n = extension.GetLength();
  // Case-insensitive, and only when something is left: "Road.gsw" gives "Road", while ".GSW" alone
  // stays as it is.
  if (name.GetLength() > n && name.Right(n).CompareNoCase(extension) == 0) return name.Left(name.GetLength() - n);
  return name;
}

void CProject::ResetInfo() { m_Info = ProjectInfo(); }

BOOL CProject::Create(CString rootFolder, ProjectInfo info) {
  if (!FolderExists(rootFolder)) return FALSE;
  info.Name = StripExtension(info.Name, _T(".GSW"));
  if (!IsValidName(info.Name)) return FALSE;
  CString folder = rootFolder;
  if (folder.Right(1) != _T("\\")) folder += _T("\\");
  folder += info.Name + _T("\\");
  if (!EnsureFolder(folder)) return FALSE;
  m_Info = info;
  const CString file = folder + info.Name + _T(".GSW");
  if (!SaveGSW(file)) return FALSE;
  m_strFilePath = file;
  // The project counts as open only once its subfolders exist; if SetFolders fails, m_strFilePath
  // already names the new file while m_bOpen stays FALSE.
  m_bOpen = FALSE;
  if (!SetFolders(folder)) return FALSE;
  m_bOpen = TRUE;
  return TRUE;
}

BOOL CProject::Open(CString path) {
  m_bOpen = FALSE;
  if (path.IsEmpty()) return FALSE;
  const DWORD a = GetFileAttributes(path);
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  const int slash = path.ReverseFind(_T('\\'));
  // The folder is the path up to and including its last backslash; a path with none gives an empty
  // folder.
  const CString folder = path.Left(slash + 1);
  if (!LoadGSW(path)) return FALSE;
  m_strFilePath = path;
  if (!SetFolders(folder)) return FALSE;
  m_bOpen = TRUE;
  return TRUE;
}

BOOL CProject::SaveGSW(CString path) {
  CMarkup xml;
  xml.SetDoc(_T("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  xml.AddElem(_T("WORK"));
  xml.IntoElem();
  xml.AddElem(_T("HEAD"));
  xml.IntoElem();
  xml.AddElem(_T("Ver"), _T("1.0.1.1"));
  xml.AddElem(_T("Name"), m_Info.Name);
  xml.AddElem(_T("Operator"), m_Info.Operator);
  xml.AddElem(_T("Instrument"), m_Info.Instrument);
  xml.AddElem(_T("Remark"), m_Info.Remark);
  // Rounded before it is written: "%.0f" alone would write a second of 60.
  const WholeSecondTime t =
      RoundToWholeSecond(m_Info.Year, m_Info.Month, m_Info.Day, m_Info.Hour, m_Info.Minute, m_Info.Second);
  CString created;
  created.Format(_T("%d-%d-%d %d:%d:%d"), t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
  xml.AddElem(_T("CreateDateTime"), created);
  xml.OutOfElem();
  xml.AddElem(_T("WorkOption"));
  xml.IntoElem();
  xml.AddElem(_T("Zone"), IntText(m_WorkOption.Zone));
  xml.AddElem(_T("ArithmeticType"), IntText(m_WorkOption.ArithmeticType));
  xml.AddElem(_T("StakeoutPlaySound"), IntText(m_WorkOption.StakeoutPlaySound));
  xml.AddElem(_T("CoordinateSystemParEncrypt"), IntText(m_WorkOption.CoordinateSystemParEncrypt));
  xml.AddElem(_T("CompensationType"), IntText(m_WorkOption.CompensationType));
  xml.OutOfElem();
  xml.AddElem(_T("DataOption"));
  xml.IntoElem();
  xml.AddElem(_T("DataFileName"), m_DataOption.DataFileName);
  xml.AddElem(_T("Mode"), IntText(m_DataOption.Mode));
  xml.AddElem(_T("Mode_Sub"), IntText(m_DataOption.Mode_Sub));
  xml.AddElem(_T("DictionaryFileName"), m_DataOption.DictionaryFileName);
  xml.OutOfElem();
  xml.OutOfElem();
  return xml.Save(path) ? TRUE : FALSE;
}

BOOL CProject::LoadGSW(CString path) {
  CMarkup xml;
  if (!xml.Load(path)) return FALSE;
  if (!xml.FindElem(_T("WORK"))) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(_T("HEAD"))) return FALSE;
  xml.IntoElem();
  // Reset first so that a field missing from the file holds its default and nothing from an
  // earlier project.
  ResetInfo();
  CString ver, created;
  ReadText(xml, _T("Ver"), ver);  // written always, never compared
  ReadText(xml, _T("Name"), m_Info.Name);
  ReadText(xml, _T("Operator"), m_Info.Operator);
  ReadText(xml, _T("Instrument"), m_Info.Instrument);
  ReadText(xml, _T("Remark"), m_Info.Remark);
  ReadText(xml, _T("CreateDateTime"), created);
  DateData date;
  TimeData time;
  // A CreateDateTime that does not parse leaves the reset time.
  if (ParseDateTime(created, date, time)) {
    m_Info.Year = date.Year;
    m_Info.Month = date.Month;
    m_Info.Day = date.Day;
    m_Info.Hour = time.Hour;
    m_Info.Minute = time.Minute;
    m_Info.Second = time.Second;
  }
  xml.OutOfElem();
  if (xml.FindElem(_T("WorkOption"))) {
    xml.IntoElem();
    ReadInt(xml, _T("Zone"), m_WorkOption.Zone);
    ReadInt(xml, _T("ArithmeticType"), m_WorkOption.ArithmeticType);
    ReadInt(xml, _T("StakeoutPlaySound"), m_WorkOption.StakeoutPlaySound);
    ReadInt(xml, _T("CoordinateSystemParEncrypt"), m_WorkOption.CoordinateSystemParEncrypt);
    ReadInt(xml, _T("CompensationType"), m_WorkOption.CompensationType);
    xml.OutOfElem();
  } else {
    // An old file without options: the defaults, the tilt setting kept.
    m_WorkOption.Zone = 8;
    m_WorkOption.ArithmeticType = 0;
    m_WorkOption.StakeoutPlaySound = 1;
    m_WorkOption.CoordinateSystemParEncrypt = 0;
  }
  // Without DataOption the current data options are left as they were.
  if (xml.FindElem(_T("DataOption"))) {
    xml.IntoElem();
    ReadText(xml, _T("DataFileName"), m_DataOption.DataFileName);
    ReadInt(xml, _T("Mode"), m_DataOption.Mode);
    ReadInt(xml, _T("Mode_Sub"), m_DataOption.Mode_Sub);
    ReadText(xml, _T("DictionaryFileName"), m_DataOption.DictionaryFileName);
    xml.OutOfElem();
  }
  return TRUE;
}

BOOL CProject::SetFolders(CString folder) {
  m_strProjectPath = folder;
  m_strDataPath = folder + _T("Data\\");
  m_strMapPath = folder + _T("Map\\");
  m_strConfigPath = folder + _T("Config\\");
  m_strLogPath = folder + _T("Log\\");
  m_strPicturePath = m_strDataPath + _T("Picture\\");
  m_strSharePath = folder + _T("Share\\");
  // Picture lies inside Data, so Data must be made before it; the first folder that cannot be made
  // stops the rest.
  for (const CString* f : {&m_strDataPath, &m_strMapPath, &m_strConfigPath, &m_strLogPath, &m_strPicturePath,
                           &m_strSharePath})
    if (!EnsureFolder(*f)) return FALSE;
  return TRUE;
}

void CProject::SetWorkInfo(ProjectInfo info) {
  // The project name is never changed here, and whether the file was saved is not reported.
  info.Name = m_Info.Name;
  m_Info = info;
  SaveGSW(m_strFilePath);
}

void CProject::SetWorkOption(WorkOption option) {
  m_WorkOption = option;
  SaveGSW(m_strFilePath);
}

BOOL CProject::SetDataOption(DataOption option) {
  m_DataOption = option;
  return SaveGSW(m_strFilePath);
}
