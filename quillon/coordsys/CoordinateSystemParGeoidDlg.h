// The geoid page: the geoid grid file (".GGF" or ".SGF") and how heights are
// interpolated in it.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemParGeoidDlg : public CDialog {
 public:
  explicit CCoordinateSystemParGeoidDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnOpen();

  // Whether a file is a geoid grid the converter can use, tried on a
  // converter of its own so that no live one changes.
  static BOOL IsGeoidFile(const CString& path);

  BOOL m_bUse = FALSE;
  CComboBox m_listMode;
  CString m_strGeoidFile;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CoordinateSystem_GeoidPar m_Parameter;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
