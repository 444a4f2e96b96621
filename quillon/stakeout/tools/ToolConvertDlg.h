// One point converted between WGS84 geodetic and the project's plane
// coordinates (dialog 30144), either way, and offered to the point library.
#pragma once

#include "common/IconButton.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/ui.h"

class CToolConvertDlg : public CDialog {
 public:
  explicit CToolConvertDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDirection();
  void OnPoint();

  BOOL m_bPointSet = FALSE;
  int m_nDirection = 0;  // 0 WGS84 to local plane, 1 local plane to WGS84
  CIconButton m_btnPoint;
  InputCoordinate m_Point;
  CIconButton m_btnOK, m_btnCancel;
  CString m_strLabel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ClearPoint();
};
