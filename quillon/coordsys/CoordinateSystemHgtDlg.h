// The height-correction hub: the height-fitting surface, the vertical
// adjustment and the geoid model behind three buttons, each showing whether
// its part is in use.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemHgtDlg : public CDialog {
 public:
  explicit CCoordinateSystemHgtDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnHeightFitting();
  void OnVertical();
  void OnGeoid();

  CoordinateSystem_HeightFittingParameter m_HeightFittingPar;
  CoordinateSystem_VerticalBalancingParameter m_VerticalPar;
  CoordinateSystem_GeoidPar m_GeoidPar;
  CIconButton m_btnHeightFitting;
  CIconButton m_btnVertical;
  BOOL m_bReadOnly = FALSE;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CIconButton m_btnGeoid;

  // The icons the three buttons show now: 1000, 1001, 1013.
  UINT m_nIcon[3] = {169, 169, 169};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void RefreshIcons();
  DECLARE_MESSAGE_MAP()
};
