// Magnetometer calibration: two recorded turns of the pole, level and on
// its side, read from the receiver's "$SENSOR" sentences, fitted by the
// tilt library; the new correction goes to the frame, "Incline.cfg" and the
// receiver.
#pragma once

#include <vector>

#include "common/IconButton.h"
#include "platform/afx.h"
#include "receiver/SensorSentenceReader.h"
#include "tiltwise/GraphMagnetic.h"
#include "tiltwise/InclineSensor_Filter.h"
#include "tiltwise/InclineSensor_MagneticAdjust.h"

#define WM_SENSOR_SAMPLE (WM_USER + 4004)

class CDeviceCalibrateDlg : public CDialog {
 public:
  // A sample counts while its attitude angle stays below this (degrees).
  static constexpr double kAttitudeLimit = 3.0;
  // Each magnetometer axis must sweep at least this much over a turn.
  static constexpr double kMinSpread = 100.0;
  static constexpr int kSelectCount = 60;

  explicit CDeviceCalibrateDlg(CWnd* parent = nullptr);
  ~CDeviceCalibrateDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnRecordHorizontal();
  void OnRecordVertical();
  void OnCalibrate();
  LRESULT OnReceiverData(WPARAM wParam, LPARAM lParam);
  LRESULT OnSensorSample(WPARAM wParam, LPARAM lParam);
  BOOL ProcessHorizontalData();
  BOOL ProcessVerticalData();
  BOOL CheckMagneticRange();
  void WriteCalibrationLog();

  // The calibration log's name for a receiver serial number; characters
  // that cannot stand in a file name become "_".
  static CString CalibrationLogName(const CString& serial);
  // The sample test's tilt value, with its roll term as the sensor's
  // firmware computes it (the vertical turn relies on it).
  static double TiltValue(double pitch, double roll);

  CSensorSentenceReader m_Reader;
  int m_bRecording = 0;
  int m_nRecordMode = 0;  // 1 horizontal, 2 vertical
  CGraphMagnetic_XY m_GraphXY;
  CGraphMagnetic_XZ m_GraphXZ;
  CInclineSensor_Filter_XY m_FilterXY;
  CInclineSensor_Filter_XZ m_FilterXZ;
  CInclineSensor_MagneticAdjust m_Adjust;
  CIconButton m_btnClose;

 protected:
  void Register(bool on);
  void SetText(int id, const CString& text);
  void Enable(int id, BOOL enable);
  void ShowIdle();
  void EndTurn();
  BOOL ProcessTurn(int mode);
  void OnDestroy();
  // The turn's track as plotted, so that the plot can be redrawn with only
  // the latest centre.
  std::vector<MagneticPoint> m_Track[2];
  DECLARE_MESSAGE_MAP()
};
