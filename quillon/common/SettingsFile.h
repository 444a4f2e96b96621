// The frame every XML settings file shares: declaration, HEAD, one settings
// element holding Ver "1.0.1.1" first and then the owner's values (plain or in
// groups), each the text of its own element. Reading is forward-only: an
// element that stands before one already read is not found and its value
// keeps what it held.
#pragma once

#include "platform/Markup.h"
#include "platform/afx.h"

class CSettingsWriter {
 public:
  explicit CSettingsWriter(LPCTSTR settingsElement);
  void WriteInt(LPCTSTR name, int value);
  void WriteDouble(LPCTSTR name, double value, int decimals);
  void WriteString(LPCTSTR name, const CString& value);
  // Groups may nest; every BeginGroup is closed by its EndGroup.
  void BeginGroup(LPCTSTR name);
  void EndGroup();
  BOOL Save(const CString& path);
  CString GetDoc() const { return m_Xml.GetDoc(); }

 private:
  CMarkup m_Xml;
};

class CSettingsReader {
 public:
  // Loads the file and enters HEAD and the settings element; FALSE when the
  // file cannot be loaded or lacks either.
  BOOL Open(const CString& path, LPCTSTR settingsElement);
  BOOL OpenDoc(const CString& doc, LPCTSTR settingsElement);
  BOOL ReadInt(LPCTSTR name, int& value);
  BOOL ReadDouble(LPCTSTR name, double& value);
  BOOL ReadString(LPCTSTR name, CString& value);
  BOOL EnterGroup(LPCTSTR name);
  void LeaveGroup();

 private:
  BOOL Enter(LPCTSTR settingsElement);
  CMarkup m_Xml;
};
