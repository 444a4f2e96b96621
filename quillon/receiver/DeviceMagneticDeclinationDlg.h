// The magnetic declination dialog: records a centre (the pole upright on a
// mark) and tilted fixes leaning east, south, west and north with the tip
// on the mark, and measures from them the two heading bias angles.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/afx.h"
#include "satwire/GPSPositionData.h"
#include "tiltwise/InclineSensor_Position.h"

class CDeviceMagneticDeclinationDlg : public CDialog {
 public:
  // Centre fixes lean less than this (degrees); tilted ones lie strictly
  // between the two limits.
  static constexpr double kCenterTilt = 0.5;
  static constexpr double kMinTilt = 25.0;
  static constexpr double kMaxTilt = 35.0;

  explicit CDeviceMagneticDeclinationDlg(CWnd* parent = nullptr);
  ~CDeviceMagneticDeclinationDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnRecordCenter();
  void OnRecordIncline();
  void OnCalibrate();
  void OnSetDeclination();
  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  void ShowCurrentStatus();
  void SetPromptText(const CString& text);

  // Measures the biases from the recorded fixes and, when the user takes
  // them, applies and uploads them. TRUE when it reached that question.
  BOOL CalculateDeclination();

  int m_bRecording = 0;
  int m_nRecordMode = 0;  // 1 centre, 2 tilted
  int m_nCenterCount = 10;
  int m_nInclineCount = 40;
  CArray<CGPSPositionData, const CGPSPositionData&> m_arrCenter;
  CArray<CGPSPositionData, const CGPSPositionData&> m_arrIncline;
  double m_dAntennaHeight = 0.0;
  // The dialog's own positioning object: the frame's correction sets and
  // translation, the biases under test.
  CInclineSensor_Position m_InclineSensor;
  // The biases of the last calculation that reached its question.
  double m_dBiasA = 0.0;
  double m_dBiasB = 0.0;
  CIconButton m_btnClose;

 protected:
  void Log(const CString& line);
  int Warn(const CString& text);
  void SetText(int id, const CString& text);
  void Enable(int id, BOOL enable);
  void ShowIdle();
  void SampleCenter(const CGPSPositionData& fix, double tilt);
  void SampleIncline(const CGPSPositionData& fix, double tilt);
  // The frame's biases are zeroed while tilted fixes are recorded; they
  // come back on closing unless a new pair was applied meanwhile.
  void ApplyBiases(double a, double b);
  void RestoreBiases();
  void OnDestroy();
  BOOL m_bBiasesSaved = FALSE;
  double m_dSavedBiasA = 0.0;
  double m_dSavedBiasB = 0.0;
  DECLARE_MESSAGE_MAP()
};

// The manual entry: one number for both bias angles, or two separated by a
// comma.
class CDeviceMagneticDeclination_SettingDlg : public CDialog {
 public:
  explicit CDeviceMagneticDeclination_SettingDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  CString m_strDeclination;
  CEditInput_Number m_editDeclination;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

// Bias A and B from the entry's text: "a" sets both, "a,b" each.
void ParseDeclinationText(const CString& text, double& a, double& b);
