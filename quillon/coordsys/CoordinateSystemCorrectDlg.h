// The shift page: north, east and height shifts added to every converted
// point, in metres.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemCorrectDlg : public CDialog {
 public:
  explicit CCoordinateSystemCorrectDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The edits: Dx, Dy, Dh.
  static constexpr int kEditIds[3] = {1121, 1122, 1123};

  BOOL m_bReadOnly = FALSE;
  CoordinateSystem_CorrectParameter m_Parameter;

  CEditInput_Number m_edit[3];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
