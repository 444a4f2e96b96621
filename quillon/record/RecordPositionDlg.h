// The point recording dialog (30187): follows the frame's fixes, averages
// them with the opener's averager until the store condition has its epochs,
// lets the surveyor correct name, code and antenna height, and on OK hands
// the average back. A control point (kind 1) is measured instead in timed
// rounds with receiver resets between them, and gets an HTML report.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/ComboBoxInput_Char.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "record/PositionSmooth.h"
#include "satwire/GPSConfig.h"

// Timer of the control-point rounds, 1000 ms.
constexpr UINT_PTR kControlTimer = 7738;

class CRecordPositionDlg : public CDialog {
 public:
  explicit CRecordPositionDlg(CWnd* parent = nullptr);
  ~CRecordPositionDlg() override;

  // Set by the opener before DoModal; after IDOK the result.
  CString m_strName;
  CString m_strCode;
  Config_Antenna m_Antenna;
  CPositionSmooth m_Smooth;
  CGPSPositionData m_LastFix;
  int m_bAutoName = 0;
  int m_bHideNameCode = 0;

  BOOL OnInitDialog() override;

  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void ShowPosition(CGPSPositionData fix);
  BOOL AddEpoch(CGPSPositionData fix, BOOL check);
  void EndRound();
  void EndControlMeasurement();
  void WriteControlReport();
  void AddRoundSample(const CGPSPositionData& sample);

  // Read by the tests and the report: the control-point bookkeeping.
  int m_nTickCount = 0;
  CArray<CGPSPositionData, const CGPSPositionData&> m_arrAllSamples;
  CStringArray m_arrSampleLabels;
  // The report written last (device path), empty when none was.
  CString m_strReportPath;

  // The quality and position lists.
  CColorListCtrl m_ListQuality;
  CColorListCtrl m_ListPosition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDestroy();
  afx_msg void OnStop();
  afx_msg void OnAntennaHeightChange();
  afx_msg void OnMeasureModeChange();
  afx_msg void OnRemarkPresets();
  afx_msg void OnNameChange();
  afx_msg void OnCodeEditChange();
  afx_msg void OnCodeSelChange();

  // The antenna record from the controls, with its phase-centre height.
  void RefreshAntenna();
  // The new phase-centre height applied to a valid average.
  void ApplyAntennaToAverage();
  // Under compensation type 2: the pole-tip correction made again for the
  // new pole length. FALSE (and the message) when it cannot be computed.
  BOOL RecomputeTilt();
  void ShowButtons(BOOL collecting);
  void SetRow(CColorListCtrl& list, int row, const CString& text);
  void SetRow(CColorListCtrl& list, int row, const CString& text, COLORREF colour);
  void FillCodeList();
  // Position-list row of "坐标x" (the rows before it depend on the work type).
  int FirstCoordinateRow() const;
  // One control-point tick, after the valid-fix test.
  void ControlTick();
  void StartWait(int kind, int length);
  // A box of OK (caption "Warning") during which the recording keys are
  // its Enter.
  int Prompt(const char16_t* text, UINT type = MB_OK | MB_ICONEXCLAMATION);

  CEditInput_Char m_editName;
  CComboBoxInput_Char m_comboCode;
  CEditInput_Number m_editHeight;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CImageList m_ImageList;
  int m_nMeasureMode = 0;
  CString m_strMeasureHeight;
  int m_bNameEdited = 0;
  int m_bCodeEdited = 0;
  int m_bPrompting = 0;
  int m_nWorkType = 0;
  int m_nCompensationType = 0;
  BOOL m_bInitialised = FALSE;

  // Control-point mode.
  StoreCondition m_ControlCondition;
  int m_nPrevQuality = -1;
  int m_bRegain = 0;
  int m_bWaiting = 0;
  int m_nWaitKind = -1;
  int m_nWaitLength = 0;
  int m_nWaitCounter = 0;
  int m_nRoundIndex = 0;
  int m_nRoundSamples = 0;
  CArray<CGPSPositionData, const CGPSPositionData&> m_arrRoundSamples;
  double m_dRoundSumX = 0.0;
  double m_dRoundSumY = 0.0;
  double m_dRoundSumH = 0.0;

  DECLARE_MESSAGE_MAP()
};
