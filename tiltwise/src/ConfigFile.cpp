/*
 * Keeps a settings file as text lines of the form [key]value ending in CR LF. Load reads the whole
 * file into m_Text after mapping the device path to a host path, and the Read methods look values
 * up in that text. Create opens a new, truncated file, and the Write methods append formatted
 * lines to it. m_bWriteOK turns FALSE after a failed write, a failed close, or a write with no
 * open file, and only Create sets it back to TRUE.
 */
#include "tiltwise/ConfigFile.h"

#include <filesystem>
#include <iterator>

#include "platform/DevicePath.h"

int CConfigFile::Load(CString path) {
  std::filesystem::path host = platform::MapDevicePath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host, ec)) return 0;
  std::ifstream in(host, std::ios::binary);
  if (!in) return 0;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  m_Text = CString::FromAnsi(bytes);
  return 1;
}

int CConfigFile::Create(CString path) {
  // Any file still open is closed before the new stream replaces it.
  Close();
  std::filesystem::path host = platform::MapDevicePath(path);
  auto file = std::make_unique<std::ofstream>(host, std::ios::binary | std::ios::trunc);
  if (!*file) return 0;
  m_File = std::move(file);
  m_bWriteOK = TRUE;
  return 1;
}

void CConfigFile::Close() {
  if (m_File) {
    m_File->close();
    if (m_File->fail()) m_bWriteOK = FALSE;
    m_File.reset();
  }
}

// The value is the text after the first "[key]" up to the next carriage return, so "[Gain]1.5\r\n"
// with key Gain gives "1.5". An absent key, an unloaded file, or a match on a last line with no CR
// all give an empty string.
CString CConfigFile::FindValue(CString key) const {
  if (m_Text.IsEmpty()) return CString();
  CString pattern = _T("[") + key + _T("]");
  int at = m_Text.Find(pattern);
  if (at < 0) return CString();
  int start = at + pattern.GetLength();
  int cr = m_Text.Find(u'\r', start);
  if (cr < 0) return CString();
  return m_Text.Mid(start, cr - start);
}

// An empty value counts as missing: the call returns 0 and leaves out unchanged, as in ReadInt and
// ReadString.
int CConfigFile::ReadDouble(CString key, double& out) const {
  CString v = FindValue(key);
  if (v.IsEmpty()) return 0;
  out = _tstof(v);
  return 1;
}

int CConfigFile::ReadInt(CString key, int& out) const {
  CString v = FindValue(key);
  if (v.IsEmpty()) return 0;
  out = _ttoi(v);
  return 1;
}

int CConfigFile::ReadString(CString key, CString& out) const {
  CString v = FindValue(key);
  if (v.IsEmpty()) return 0;
  out = v;
  return 1;
}

void CConfigFile::WriteLine(const CString& line) {
  if (!m_File) {
    m_bWriteOK = FALSE;
    return;
  }
  // The whole converted line is written, however long.
  std::string bytes = line.ToAnsi();
  m_File->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!*m_File) m_bWriteOK = FALSE;
}

void CConfigFile::WriteDouble(CString key, double value) {
  CString line;
  // Ten decimals keep the value precise enough for ReadDouble to read it back.
  line.Format(_T("[%s]%.10f\r\n"), key, value);
  WriteLine(line);
}

void CConfigFile::WriteInt(CString key, int value) {
  CString line;
  line.Format(_T("[%s]%d\r\n"), key, value);
  WriteLine(line);
}

void CConfigFile::WriteString(CString key, CString value) {
  CString line;
  line.Format(_T("[%s]%s\r\n"), key, value);
  WriteLine(line);
}
