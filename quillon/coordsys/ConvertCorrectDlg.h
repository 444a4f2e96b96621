// The one-point correction (199): a known point and the same point measured
// in WGS 84 shift the project's coordinate system onto that point.
#pragma once

#include "common/IconButton.h"
#include "coordsys/ConvertCorrect.h"
#include "platform/ui.h"

class CConvertCorrectDlg : public CDialog {
 public:
  explicit CConvertCorrectDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnKnownPoint();
  void OnWgs84Point();

  CConvertCorrect m_ConvertCorrect;
  int m_bKnownSet = 0;
  int m_bWgs84Set = 0;
  BOOL m_bUseH = TRUE;
  BOOL m_bUseV = TRUE;

  CIconButton m_btnKnown;
  CIconButton m_btnWgs84;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
