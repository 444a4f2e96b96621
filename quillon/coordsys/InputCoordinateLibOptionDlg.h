// The library's point-type filter: seven check boxes, one per point type.
#pragma once

#include "common/IconButton.h"
#include "coordsys/CoordinateLibrary.h"
#include "platform/ui.h"

class CInputCoordinateLibOptionDlg : public CDialog {
 public:
  explicit CInputCoordinateLibOptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The boxes in point-type order 0-6.
  static constexpr int kBoxIds[7] = {1025, 1214, 1215, 1222, 1224, 1219, 1042};

  CoordinateLibrary_TypeFilter m_Filter;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  // The same boxes on another template.
  CInputCoordinateLibOptionDlg(UINT templateId, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
};
