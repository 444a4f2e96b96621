// The user's own text export formats and the settings file that keeps them
// ("EntityExport.eef" for features, "DataExport.ded" for points).
#pragma once

#include "platform/afx.h"

struct ExportFileFormat {
  CString TableName;
  CString DefineFormat;
  CString ListSeparator = u",";
  int AngleFormat = 0;
  CString ExtendName = u"dat";
  int WriteHead = 0;
};

class CDefineFileFormat : public CObject {
 public:
  CDefineFileFormat() = default;
  ~CDefineFileFormat() override = default;

  // Remembers the path and reads it; FALSE, with the list kept, when the file
  // is missing or not a format list.
  BOOL Load(CString path);
  // Writes every format to the remembered path.
  BOOL Save();

  CString m_strFilePath;
  CArray<ExportFileFormat, const ExportFileFormat&> m_Formats;
};
