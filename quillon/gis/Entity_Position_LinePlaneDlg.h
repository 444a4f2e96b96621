// Takes the vertices of a line or area feature (30304): each receiver
// vertex is the average of SmoothNumber fixes under the GIS condition, and
// after the first one the next begins by time, by distance or by hand;
// vertices also come from offset constructions and several-shot lists, and
// are reviewed in the vertex list while collection is stopped.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/EditInput_Number.h"
#include "gis/Entity.h"
#include "gis/Entity_PositionReadout.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "record/PositionSmooth.h"
#include "satwire/GPSConfig.h"

class CEntity_Position_LinePlaneDlg : public CDialog {
 public:
  explicit CEntity_Position_LinePlaneDlg(CWnd* parent = nullptr);
  ~CEntity_Position_LinePlaneDlg() override;

  // Not confirmed: the vertices made here are freed and the list is the
  // caller's again.
  INT_PTR DoModal() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  void ProcessPosition(CGPSPositionData fix);
  // TRUE when the step rule of the collection mode lets the fix through.
  BOOL PassesStep(const CGPSPositionData& fix) const;
  void OnStartStop();
  void OnPointList();
  void OnMeasureHeightChange();
  void OnMeasureModeChange();
  void OnNewVertex();
  void OnOffset(UINT id);
  void OnMultiVertex();
  void OnCondition();
  void OnMode();

  entitypos::CEntity_PositionReadout m_Readout;
  CColorListCtrl m_listState;
  CListCtrl m_listPosition;
  Config_Antenna m_AntennaPar;
  // Lent by the caller; never owned here.
  CPositionSmooth* m_pSmooth = nullptr;
  // The feature's vertices in order: in from the caller, out to it.
  CArray<PointGPSData*, PointGPSData*> m_arrPoint;
  EntityIndexData m_IndexData;
  CButton m_btnStartStop;
  CComboBox m_cbMeasureMode;
  int m_nMeasureMode = 0;
  CString m_strMeasureHeight;
  CEditInput_Number m_editMeasureHeight;
  CButton m_btnPointList;
  int m_bNewVertex = 0;
  HWND m_hWndMenuBar = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The antenna record from the controls; stored as the rover's when save.
  void ReadAntenna(BOOL save);
  void ShowCount();
  // Buttons and captions of collecting or stopped.
  void ShowCollecting();
  void Append(PointGPSData* vertex);
  // Finishes the averager while another dialog adds vertices; TRUE when it
  // was collecting and must start again.
  BOOL Pause();
  void Resume(BOOL wasCollecting);

  entitypos::CEntity_PositionVertices m_Vertices;
  BOOL m_bInitialised = FALSE;
  // The window given to the frame for fixes, taken back on closing.
  HWND m_hRegistered = nullptr;
  DECLARE_MESSAGE_MAP()
};
