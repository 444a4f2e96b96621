// One control-point pair entered or edited (30106): the known point in the
// current coordinate system, the same point in WGS 84, and whether the pair
// takes part in the horizontal and the vertical solution.
#pragma once

#include "cartwell/CoordinateCalculate.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CConvertControlLibraryNewDlg : public CDialog {
 public:
  explicit CConvertControlLibraryNewDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnKnownPoint();
  void OnWgs84Point();

  // The pair: preset by the caller for editing, read back after OK.
  ControlCoordinateLibraryData m_Data;
  int m_bKnownSet = 0;
  int m_bWgs84Set = 0;
  // 0 adding, 1 editing.
  int m_nEditMode = 0;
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
