// The point entry dialog: a point's name and plane (x, y, h) or geodetic
// (B, L, H) coordinates, typed, picked from the coordinate point library,
// measured now with the receiver (plain or averaged) or taken from the base
// station that sends the corrections.
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CGPSPositionData;

struct InputCoordinate {
  int CoordinateType = 0;  // 0 plane, 1 geodetic
  CString Name;
  double x = 0.0;  // or B, decimal degrees
  double y = 0.0;  // or L, decimal degrees
  double h = 0.0;  // or H
};

class CInputCoordinateDlg : public CDialog {
 public:
  explicit CInputCoordinateDlg(CWnd* parent = nullptr);

  void SetCoordinateType(int type) { m_Coordinate.CoordinateType = type; }
  // Presets the point shown; x and y in decimal degrees for geodetic points.
  void SetCoordinate(CString name, double x, double y, double h);
  InputCoordinate GetCoordinate() const { return m_Coordinate; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAngleX();
  void OnAngleY();
  void OnLibrary();
  void OnMeasure();
  void OnBase();

  // Set by the caller before showing.
  int ShowBaseButton = 1;
  int ShowGPSButton = 1;
  // Measuring now averages epochs in the point recording dialog.
  int MeasureBySmoothing = 0;
  // Geodetic results from the receiver's own position less the antenna
  // height, not from the corrected position.
  int UseReceiverPosition = 0;
  // The library's base filter: 0 all, 1 from the current base, 2 the others.
  int LibraryBaseFilter = 0;
  // 0 refuses measuring now (a correction while tilt surveying is on).
  int AllowMeasure = 1;

  InputCoordinate m_Coordinate;
  BOOL m_bPreset = FALSE;
  CString m_strName, m_strX, m_strY, m_strH;
  CString m_strLabelX, m_strLabelY, m_strLabelH;

  CEditInput_Char m_editName;
  CEditInput_Number m_editX, m_editY, m_editH;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL IsGeodetic() const { return m_Coordinate.CoordinateType == 1; }
  // The y label has no id of its own: it is the control before the y edit.
  CWnd* LabelY() const;
  // The texts of a geodetic position (angle text with `decimals` decimals
  // of seconds) or of its plane conversion by the frame's converter.
  void ShowPosition(double B, double L, double H, int decimals);
  // "<prefix>yymmdd_hhmmss" of a fix's local time, the seconds rounded.
  static CString FixName(const char16_t* prefix, const CGPSPositionData& fix);
  DECLARE_MESSAGE_MAP()
};
