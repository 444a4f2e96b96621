// The point entry dialog: a point's name and plane (x, y, h) or geodetic
// (B, L, H) coordinates, typed or preset by the caller.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

struct InputCoordinate {
  int CoordinateType = 0;  // 0 plane, 1 geodetic
  CString Name;
  double x = 0.0;  // or B
  double y = 0.0;  // or L
  double h = 0.0;  // or H
};

class CInputCoordinateDlg : public CDialog {
 public:
  explicit CInputCoordinateDlg(CWnd* parent = nullptr);

  void SetCoordinateType(int type) { m_Coordinate.CoordinateType = type; }
  // Presets the point shown.
  void SetCoordinate(CString name, double x, double y, double h);
  InputCoordinate GetCoordinate() const { return m_Coordinate; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  InputCoordinate m_Coordinate;
  BOOL m_bPreset = FALSE;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
