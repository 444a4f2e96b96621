// Vertices from several shots (30301): distance, azimuth and height
// difference of each corner from one known base point, typed in or taken
// from the laser range finder; each shot's plane point is computed from the
// base point, and the list goes to the line and area screen on OK.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/ColorButton.h"
#include "gis/MultiZenithShot.h"
#include "platform/ui.h"

struct LaserRangerData;

class CEntity_Position_MultiZenithDlg : public CDialog {
 public:
  explicit CEntity_Position_MultiZenithDlg(CWnd* parent = nullptr);
  ~CEntity_Position_MultiZenithDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  LRESULT OnLaserData(WPARAM wParam, LPARAM lParam);
  void OnLaserSetting();
  void OnBase();
  void OnAdd();
  void OnDelete();
  void OnUp();
  void OnDown();
  void OnEdit(NMHDR* hdr, LRESULT* result);
  void OnMap();
  void OnFinish();

  // The plane point of a shot from the base point.
  static void ComputeShot(MultiZenithShot& shot, const SurveyCoord& base);
  // A shot from a horizontal-vector reading: the height difference from the
  // slope and horizontal distances, below the station for a downward sight.
  static MultiZenithShot ShotFromReading(const LaserRangerData& reading);

  CStatic m_picLaser;
  CColorButton m_btnBase;
  CListCtrl m_listShot;
  int m_bBaseSet = 0;
  SurveyCoord m_BasePoint;
  CArray<MultiZenithShot, const MultiZenithShot&> m_arrShot;
  CString m_strLaserState;
  HWND m_hWndMenuBar = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void SetLaserState();
  void AppendShot(MultiZenithShot shot);
  // Cells of a row from its shot; coordinates only when computed.
  void WriteRow(int row, BOOL coordinates);
  void SelectRow(int row);
  void Move(int step);

  CBitmap m_Bitmap;
  DECLARE_MESSAGE_MAP()
};
