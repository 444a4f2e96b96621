// Small "[key]value" text files in the ANSI code page, one key per CR LF
// line: the editor's feature defaults ("Entity.cfg").
#pragma once

#include "platform/afx.h"

class CEntity;

class CTextProfile {
 public:
  CTextProfile() = default;
  ~CTextProfile() { Close(); }
  CTextProfile(const CTextProfile&) = delete;
  CTextProfile& operator=(const CTextProfile&) = delete;

  // Reads the whole file as text; FALSE when it cannot be opened.
  BOOL Load(const CString& path, UINT openFlags = CFile::modeRead);
  // The value of "[key]": from after the bracket up to the next CR, looked
  // up only at the start of a line; empty when there is none.
  CString GetValue(const CString& key) const;
  BOOL GetString(const CString& key, CString& out) const;
  BOOL GetInt(const CString& key, int& out) const;

  // Opens for writing at the end of the file.
  BOOL OpenForWrite(const CString& path, UINT openFlags);
  BOOL WriteString(const CString& key, const CString& value);
  BOOL WriteInt(const CString& key, int value);
  BOOL WriteLong(const CString& key, long value);
  void Close();

  CString m_strText;

 private:
  BOOL WriteLine(const CString& line);
  CFile m_File;
  BOOL m_bOpen = FALSE;
  BOOL m_bFailed = FALSE;
};

// The 15 keys of a feature's defaults, written in order; FALSE when the file
// cannot be written.
BOOL SaveEntityDefaults(const CEntity& entity, const CString& path);
// Reads the keys that hold a value into the feature; FALSE, changing
// nothing, when the file cannot be read.
BOOL LoadEntityDefaults(CEntity& entity, const CString& path);
