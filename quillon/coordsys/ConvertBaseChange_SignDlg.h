// Calibration from a marked point: the mark's known grid coordinates (the
// reference) against its WGS-84 position measured now (the current point).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CConvertBaseChange_SignDlg : public CDialog {
 public:
  explicit CConvertBaseChange_SignDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnReferencePoint();
  void OnCurrentPoint();

  PointData m_ReferencePoint;
  PointData m_CurrentPoint;
  BOOL m_bReferenceSet = FALSE;
  BOOL m_bCurrentSet = FALSE;
  // The icons the point buttons show (185 unset, 184 set).
  UINT m_nReferenceIcon = 185;
  UINT m_nCurrentIcon = 185;

  CIconButton m_btnReference;
  CIconButton m_btnCurrent;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void Refresh();
  DECLARE_MESSAGE_MAP()
};
