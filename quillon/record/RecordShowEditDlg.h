// One stored point's name, code and antenna height (dialog 30182). The
// dialog changes nothing in the file: its opener writes the rows on IDOK.
#pragma once

#include "common/ComboBoxInput_Char.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CRecordShowEditDlg : public CDialog {
 public:
  explicit CRecordShowEditDlg(CWnd* parent = nullptr);

  // In before DoModal, out after IDOK.
  PointData m_Point;
  GPSCoordinateData m_GPS;
  AntennaData m_AntennaModel;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnAntenna();
  afx_msg void OnDetail();
  void ShowAntennaHeight();
  // The antenna record the antenna dialog answered with: heights follow the
  // new pole length (under tilt compensation, the tilt correction).
  void ApplyAntenna(const Config_Antenna& antenna);

  CString m_strName;
  CString m_strCode;
  CEditInput_Char m_editName;
  CComboBoxInput_Char m_comboCode;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

// The tilt correction of a stored fix recomputed for a new pole length:
// the fix's raw position less the row's stored geodetic differences, the
// frame's current plane shifts, the project converter for the grid. The
// point and the fix's tilt corrections receive the result; FALSE when the
// pole tip cannot be computed (nothing changed then).
BOOL RecomputeStoredTilt(GPSCoordinateData& row, double poleLength, PointData& point);
