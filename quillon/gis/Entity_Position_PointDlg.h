// Positions a point feature (30294): averages receiver fixes under the GIS
// store condition with the quality readout, lets the surveyor set the
// antenna height, and hands back one point: the average with its receiver
// record, or the point of an offset construction.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/EditInput_Number.h"
#include "gis/Entity_PositionReadout.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "record/PositionSmooth.h"
#include "satwire/GPSConfig.h"

class CEntity_Position_PointDlg : public CDialog {
 public:
  explicit CEntity_Position_PointDlg(CWnd* parent = nullptr);
  ~CEntity_Position_PointDlg() override;

  // Not confirmed: the points made here are freed and the list is the
  // caller's again.
  INT_PTR DoModal() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  void ProcessPosition(CGPSPositionData fix);
  void OnStop();
  void OnRestart();
  void OnAntennaChange();
  void OnOffset(UINT id);
  void OnCondition();

  entitypos::CEntity_PositionReadout m_Readout;
  CColorListCtrl m_listState;
  CListCtrl m_listPosition;
  Config_Antenna m_AntennaPar;
  // Lent by the caller; never owned here.
  CPositionSmooth* m_pSmooth = nullptr;
  // In: the feature's vertices; out: the point to keep.
  CArray<PointGPSData*, PointGPSData*> m_arrPoint;
  CButton m_btnStop;
  CComboBox m_cbMeasureMode;
  int m_nMeasureMode = 0;
  CString m_strMeasureHeight;
  CEditInput_Number m_editMeasureHeight;
  CButton m_btnRestart;
  HWND m_hWndMenuBar = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The one point of the list replaced by a new one.
  void ReplacePoint(PointGPSData* point);
  void EnableAntenna(BOOL enable);
  void WriteAntennaControls();

  entitypos::CEntity_PositionVertices m_Vertices;
  BOOL m_bInitialised = FALSE;
  // The window given to the frame for fixes, taken back on closing.
  HWND m_hRegistered = nullptr;
  DECLARE_MESSAGE_MAP()
};
