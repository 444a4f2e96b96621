// Calibration from the base point: its coordinates before the base changed
// (the reference) against the position the new base reports for itself,
// less the base antenna height (the current point).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CConvertBaseChange_BaseDlg : public CDialog {
 public:
  explicit CConvertBaseChange_BaseDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnReferencePoint();
  void OnBaseAntenna();
  void OnBaseInfo();

  PointData m_ReferencePoint;
  PointData m_CurrentPoint;
  BOOL m_bReferenceSet = FALSE;
  BOOL m_bCurrentSet = FALSE;
  // The icon the reference button shows (185 unset, 184 set).
  UINT m_nReferenceIcon = 185;

  CIconButton m_btnReference;
  CIconButton m_btnAntenna;
  CIconButton m_btnBaseInfo;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The current point from the received base position, when there is one.
  void TakeBasePosition();
  void Refresh();
  DECLARE_MESSAGE_MAP()
};
