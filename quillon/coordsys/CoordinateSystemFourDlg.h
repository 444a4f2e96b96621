// The four-parameter page: the plane adjustment's shifts, rotation (shown as
// packed degrees d.mmss, held in radians), scale and origin.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemFourDlg : public CDialog {
 public:
  explicit CCoordinateSystemFourDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The edits: Cx, Cy, Ca, Ck, Orgx, Orgy.
  static constexpr int kEditIds[6] = {1124, 1125, 1126, 1127, 1128, 1129};

  BOOL m_bReadOnly = FALSE;
  CoordinateSystem_FourParameter m_Parameter;

  CEditInput_Number m_edit[6];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
