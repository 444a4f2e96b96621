#include "common/ExtendRemarkList.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/DevicePath.h"

namespace {

// The program folder with its trailing backslash: the module file name cut
// after its last backslash (empty when it holds none).
CString ProgramFolderWithSlash() {
  TCHAR name[MAX_PATH] = {};
  GetModuleFileName(nullptr, name, MAX_PATH);
  CString path(name);
  int slash = path.ReverseFind(_T('\\'));
  return slash >= 0 ? path.Left(slash + 1) : CString();
}

// One line of the file: the key before the first comma, the remark between
// the first and the second comma, trimmed; an empty remark takes the key.
void AddLine(const CString& line, CArray<ExtendRemarkItem, const ExtendRemarkItem&>& out) {
  ExtendRemarkItem item;
  int comma = line.Find(_T(','));
  if (comma < 0) {
    item.key = line;
  } else {
    item.key = line.Left(comma);
    int second = line.Find(_T(','), comma + 1);
    item.remark = second < 0 ? line.Mid(comma + 1) : line.Mid(comma + 1, second - comma - 1);
  }
  if (item.key.IsEmpty()) return;
  item.remark.Trim();
  if (item.remark.IsEmpty()) item.remark = item.key;
  out.Add(item);
}

}  // namespace

CExtendRemarkList::CExtendRemarkList() : m_strFilePath(ProgramFolderWithSlash() + _T("ExtendRemark.txt")) {}

BOOL CExtendRemarkList::LoadDefault() { return Load(m_strFilePath); }

void CExtendRemarkList::ParseText(const CString& text, CArray<ExtendRemarkItem, const ExtendRemarkItem&>& out) {
  // A line ends at the next LF, or at the next CR when no LF is left; only
  // the part before its first CR or LF counts. Every line is read, however
  // many there are.
  CString rest = text;
  while (!rest.IsEmpty()) {
    int end = rest.Find(_T('\n'));
    if (end < 0) end = rest.Find(_T('\r'));
    if (end < 0) {
      AddLine(rest, out);
      break;
    }
    CString line = rest.Left(end);
    int cr = line.Find(_T('\r'));
    if (cr >= 0) line = line.Left(cr);
    AddLine(line, out);
    rest = rest.Mid(end + 1);
  }
}

BOOL CExtendRemarkList::Load(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::ifstream in(platform::MapDevicePath(path.GetString()), std::ios::binary);
  if (!in) return FALSE;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ParseText(CString::FromAnsi(bytes), m_arrRemark);
  return TRUE;
}

BOOL CExtendRemarkList::Save() { return SaveFile(m_strFilePath); }

BOOL CExtendRemarkList::SaveFile(CString path) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  for (int i = 0; i < GetCount(); ++i) {
    CString line;
    line.Format(_T("%s,%s,\r\n"), m_arrRemark[i].key.GetString(), m_arrRemark[i].remark.GetString());
    bytes += line.ToAnsi();
  }
  // Through a temporary file and a rename: a failed write keeps the old file.
  std::filesystem::path host = platform::MapDevicePath(path.GetString());
  std::filesystem::path temp = host;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return FALSE;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return FALSE;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, host, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return FALSE;
  }
  return TRUE;
}

ExtendRemarkItem CExtendRemarkList::GetRemark(int index) const {
  if (index < 0 || index >= GetCount()) return ExtendRemarkItem();
  return m_arrRemark[index];
}

BOOL CExtendRemarkList::IsStorable(const ExtendRemarkItem& item) {
  for (const CString* text : {&item.key, &item.remark})
    if (text->FindOneOf(_T(",\r\n")) >= 0) return FALSE;
  return TRUE;
}

BOOL CExtendRemarkList::AddRemark(ExtendRemarkItem item) {
  if (item.key.IsEmpty() || !IsStorable(item)) return FALSE;
  m_arrRemark.Add(item);
  return TRUE;
}

BOOL CExtendRemarkList::ModifyRemark(int index, ExtendRemarkItem item) {
  if (index < 0 || index >= GetCount() || !IsStorable(item)) return FALSE;
  m_arrRemark[index] = item;
  return TRUE;
}

void CExtendRemarkList::RemoveRemark(int index) {
  if (index >= 0 && index < GetCount()) m_arrRemark.RemoveAt(index);
}

void CExtendRemarkList::RemoveAll() { m_arrRemark.RemoveAll(); }
