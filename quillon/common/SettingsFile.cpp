/*
 * Each side writes or reads the shared settings frame with its own markup object. The writer's
 * constructor builds the declaration, HEAD, the settings element and Ver, and leaves the cursor
 * inside the settings element. Each later Write then adds a sibling there, and BeginGroup and
 * EndGroup step one level in and out. The reader enters the same two levels, and each Read
 * searches forward from the last element found.
 */
#include "common/SettingsFile.h"

CSettingsWriter::CSettingsWriter(LPCTSTR settingsElement) {
  m_Xml.SetDoc(_T("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  m_Xml.AddElem(_T("HEAD"));
  m_Xml.IntoElem();
  m_Xml.AddElem(settingsElement);
  m_Xml.IntoElem();
  m_Xml.AddElem(_T("Ver"), _T("1.0.1.1"));
}

void CSettingsWriter::WriteInt(LPCTSTR name, int value) {
  CString text;
  text.Format(_T("%d"), value);
  m_Xml.AddElem(name, text);
}

void CSettingsWriter::WriteDouble(LPCTSTR name, double value, int decimals) {
  CString format, text;
  // Example: decimals 3 builds the format "%.3f", so 2.5 is written as "2.500".
  format.Format(_T("%%.%df"), decimals);
  text.Format(format, value);
  m_Xml.AddElem(name, text);
}

void CSettingsWriter::WriteString(LPCTSTR name, const CString& value) { m_Xml.AddElem(name, value); }

void CSettingsWriter::BeginGroup(LPCTSTR name) {
  m_Xml.AddElem(name);
  m_Xml.IntoElem();
}

void CSettingsWriter::EndGroup() { m_Xml.OutOfElem(); }

BOOL CSettingsWriter::Save(const CString& path) { return m_Xml.Save(path) ? TRUE : FALSE; }

BOOL CSettingsReader::Enter(LPCTSTR settingsElement) {
  if (!m_Xml.FindElem(_T("HEAD"))) return FALSE;
  m_Xml.IntoElem();
  if (!m_Xml.FindElem(settingsElement)) return FALSE;
  m_Xml.IntoElem();
  CString ver;
  // Reading Ver moves the cursor past it, so the owner's values are searched from after Ver.
  ReadString(_T("Ver"), ver);  // written always, never compared
  return TRUE;
}

BOOL CSettingsReader::Open(const CString& path, LPCTSTR settingsElement) {
  if (!m_Xml.Load(path)) return FALSE;
  return Enter(settingsElement);
}

BOOL CSettingsReader::OpenDoc(const CString& doc, LPCTSTR settingsElement) {
  if (!m_Xml.SetDoc(doc)) return FALSE;
  return Enter(settingsElement);
}

BOOL CSettingsReader::ReadInt(LPCTSTR name, int& value) {
  if (!m_Xml.FindElem(name)) return FALSE;
  // Text that is not a number reads as 0, and the call still returns TRUE.
  value = _ttoi(m_Xml.GetData());
  return TRUE;
}

BOOL CSettingsReader::ReadDouble(LPCTSTR name, double& value) {
  if (!m_Xml.FindElem(name)) return FALSE;
  value = _tstof(m_Xml.GetData());
  return TRUE;
}

BOOL CSettingsReader::ReadString(LPCTSTR name, CString& value) {
  if (!m_Xml.FindElem(name)) return FALSE;
  value = m_Xml.GetData();
  return TRUE;
}

BOOL CSettingsReader::EnterGroup(LPCTSTR name) {
  if (!m_Xml.FindElem(name)) return FALSE;
  m_Xml.IntoElem();
  return TRUE;
}

void CSettingsReader::LeaveGroup() { m_Xml.OutOfElem(); }
