/*
 * Reads and writes "[key]value" lines in the ANSI code page. Load reads a whole file into
 * m_strText for the getters. OpenForWrite, the Write calls and Close append lines to an open
 * CFile, catching write and close exceptions into m_bFailed. SaveEntityDefaults and
 * LoadEntityDefaults map a feature's name, note, type and style fields to fixed keys.
 */
#include "TextProfile.h"

#include <vector>

#include "Entity.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"

BOOL CTextProfile::Load(const CString& path, UINT openFlags) {
  // Any pending write is closed before reading.
  Close();
  CFile file;
  if (!file.Open(path, openFlags)) return FALSE;
  m_strText.Empty();
  // The whole file is read in one call; an empty file skips the read and leaves the text empty.
  std::vector<char> bytes(static_cast<size_t>(file.GetLength()));
  UINT got = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  file.Close();
  m_strText = CString(platform::FromMultiByte(std::string_view(bytes.data(), got), CP_ACP));
  return TRUE;
}

CString CTextProfile::GetValue(const CString& key) const {
  if (m_strText.IsEmpty()) return CString();
  const CString tag = u"[" + key + u"]";
  // A key only counts at the start of a line, so that a note holding
  // "[nType]2" cannot change the type.
  for (int at = m_strText.Find(tag); at >= 0; at = m_strText.Find(tag, at + 1)) {
    if (at > 0 && m_strText[at - 1] != u'\n' && m_strText[at - 1] != u'\r') continue;
    // With "[nType]2\r\n" the tag is found at 0, the value starts at 7 and ends at the CR at 8,
    // giving "2".
    int start = at + tag.GetLength();
    int cr = m_strText.Find(u'\r', start);
    // A value with no CR after it, as on a last line without a line end, reads as empty.
    return cr < 0 ? CString() : m_strText.Mid(start, cr - start);
  }
  return CString();
}

BOOL CTextProfile::GetString(const CString& key, CString& out) const {
  CString v = GetValue(key);
  if (v.IsEmpty()) return FALSE;
  out = v;
  return TRUE;
}

BOOL CTextProfile::GetInt(const CString& key, int& out) const {
  CString v = GetValue(key);
  if (v.IsEmpty()) return FALSE;
  // Any non-empty value counts as found; text that is not a number gives 0.
  out = _ttoi(v);
  return TRUE;
}

BOOL CTextProfile::OpenForWrite(const CString& path, UINT openFlags) {
  Close();
  if (!m_File.Open(path, openFlags)) return FALSE;
  // Writing starts at the end, so a file opened without truncation is appended to.
  m_File.SeekToEnd();
  m_bOpen = TRUE;
  m_bFailed = FALSE;
  return TRUE;
}

BOOL CTextProfile::WriteLine(const CString& line) {
  if (!m_bOpen) return FALSE;
  // A failed write is recorded in m_bFailed and reported as FALSE instead of passing the exception
  // on.
  std::string bytes = platform::ToMultiByte(line.str(), CP_ACP);
  try {
    m_File.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  } catch (...) {
    m_bFailed = TRUE;
    return FALSE;
  }
  return TRUE;
}

BOOL CTextProfile::WriteString(const CString& key, const CString& value) {
  CString line;
  // Each line ends in CR LF, whose CR is where GetValue stops.
  line.Format(u"[%s]%s\r\n", key, value);
  return WriteLine(line);
}

BOOL CTextProfile::WriteInt(const CString& key, int value) {
  CString line;
  line.Format(u"[%s]%d\r\n", key, value);
  return WriteLine(line);
}

BOOL CTextProfile::WriteLong(const CString& key, long value) {
  CString line;
  line.Format(u"[%s]%ld\r\n", key, value);
  return WriteLine(line);
}

void CTextProfile::Close() {
  if (m_bOpen) {
    try {
      m_File.Close();
    } catch (...) {
      // Recorded rather than thrown, so the destructor's Close does not pass the exception on.
      m_bFailed = TRUE;
    }
  }
  m_bOpen = FALSE;
}

BOOL SaveEntityDefaults(const CEntity& e, const CString& path) {
  CTextProfile p;
  if (!p.OpenForWrite(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
  // The && chain stops at the first failed write, leaving the later keys unwritten; modeCreate
  // truncates, so the file then holds only the keys written so far.
  BOOL ok = p.WriteString(u"strName", e.strName) && p.WriteString(u"strNote", e.strNote) &&
            p.WriteInt(u"nType", e.nType) && p.WriteString(u"StylePoint.strFontName", e.StylePoint.strFontName) &&
            p.WriteInt(u"StylePoint.nIndex", e.StylePoint.nIndex) &&
            p.WriteLong(u"StylePoint.clrPoint", static_cast<long>(e.StylePoint.clrPoint)) &&
            p.WriteInt(u"StylePoint.nSize", e.StylePoint.nSize) &&
            p.WriteInt(u"StyleLine.nStyle", e.StyleLine.nStyle) &&
            p.WriteLong(u"StyleLine.clrLine", static_cast<long>(e.StyleLine.clrLine)) &&
            p.WriteInt(u"StyleLine.nWidth", e.StyleLine.nWidth) &&
            p.WriteInt(u"StylePlane.nOutlineStyle", e.StylePlane.nOutlineStyle) &&
            p.WriteLong(u"StylePlane.clrOutline", static_cast<long>(e.StylePlane.clrOutline)) &&
            p.WriteInt(u"StylePlane.nOutlineWidth", e.StylePlane.nOutlineWidth) &&
            p.WriteInt(u"StylePlane.nFillStyle", e.StylePlane.nFillStyle) &&
            p.WriteLong(u"StylePlane.clrFill", static_cast<long>(e.StylePlane.clrFill));
  p.Close();
  return ok;
}

BOOL LoadEntityDefaults(CEntity& e, const CString& path) {
  CTextProfile p;
  if (!p.Load(path)) return FALSE;
  // Colours are read as int and cast back, so a stored 255 for StylePlane.clrFill gives COLORREF
  // 255.
  auto color = [&](const char16_t* key, COLORREF& out) {
    int v = 0;
    if (p.GetInt(key, v)) out = static_cast<COLORREF>(v);
  };
  // Each missing or empty key leaves its field as it was.
  p.GetString(u"strName", e.strName);
  p.GetString(u"strNote", e.strNote);
  p.GetInt(u"nType", e.nType);
  p.GetString(u"StylePoint.strFontName", e.StylePoint.strFontName);
  p.GetInt(u"StylePoint.nIndex", e.StylePoint.nIndex);
  color(u"StylePoint.clrPoint", e.StylePoint.clrPoint);
  p.GetInt(u"StylePoint.nSize", e.StylePoint.nSize);
  p.GetInt(u"StyleLine.nStyle", e.StyleLine.nStyle);
  color(u"StyleLine.clrLine", e.StyleLine.clrLine);
  p.GetInt(u"StyleLine.nWidth", e.StyleLine.nWidth);
  p.GetInt(u"StylePlane.nOutlineStyle", e.StylePlane.nOutlineStyle);
  color(u"StylePlane.clrOutline", e.StylePlane.clrOutline);
  p.GetInt(u"StylePlane.nOutlineWidth", e.StylePlane.nOutlineWidth);
  p.GetInt(u"StylePlane.nFillStyle", e.StylePlane.nFillStyle);
  color(u"StylePlane.clrFill", e.StylePlane.clrFill);
  return TRUE;
}
