// The vertical-adjustment page: the inclined plane's constant, slopes (parts
// per million, as stored) and origin.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemVerticalDlg : public CDialog {
 public:
  explicit CCoordinateSystemVerticalDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The edits: DH, NorthSlope, EastSlope, Orgx, Orgy.
  static constexpr int kEditIds[5] = {1153, 1154, 1155, 1128, 1129};

  BOOL m_bReadOnly = FALSE;
  CoordinateSystem_VerticalBalancingParameter m_Parameter;

  CEditInput_Number m_edit[5];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
