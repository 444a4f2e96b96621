// Key-value text file: one "[key]value" line per entry, CR LF, ANSI code page.
#pragma once

#include <fstream>
#include <memory>

#include "platform/afx.h"

class CConfigFile {
 public:
  int Load(CString path);
  int Create(CString path);
  void Close();
  CString FindValue(CString key) const;
  int ReadDouble(CString key, double& out) const;
  int ReadInt(CString key, int& out) const;
  int ReadString(CString key, CString& out) const;
  void WriteDouble(CString key, double value);
  void WriteInt(CString key, int value);
  void WriteString(CString key, CString value);
  // FALSE once a write failed since Create.
  BOOL WriteOK() const { return m_bWriteOK; }

 private:
  void WriteLine(const CString& line);

  std::unique_ptr<std::ofstream> m_File;
  CString m_Text;
  BOOL m_bWriteOK = TRUE;
};
