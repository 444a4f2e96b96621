// The kind of file "导入本地数据" imports: another survey data file (with the
// point types it takes), a localisation control-point file, or a text file
// of a user-defined layout. Edits copies of the library's import settings.
#pragma once

#include "common/IconButton.h"
#include "coordsys/CoordinateLibrary.h"
#include "platform/ui.h"

class CInputCoordinateLibImportDlg : public CDialog {
 public:
  explicit CInputCoordinateLibImportDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnDataFile();
  void OnControlFile();
  void OnDefineFile();

  // Set before showing; after IDOK the chosen kind's settings.
  CoordinateLibrary_ImportParameter m_Parameter;
  CoordinateLibrary_TypeFilter m_ImportTypes;

  CIconButton m_btnClose;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
