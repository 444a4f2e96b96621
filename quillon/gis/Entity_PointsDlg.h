// The vertex list of one feature (30300): plane and geodetic coordinates of
// every vertex; in edit mode also the antenna height of a receiver vertex,
// deleting and moving. Every change is made in the feature's array at once.
#pragma once

#include "gis/Entity.h"
#include "platform/ui.h"

class CEntity_PointsDlg : public CDialog {
 public:
  explicit CEntity_PointsDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  void OnAntenna();
  void OnDelete();
  void OnUp();
  void OnDown();
  void OnDetail();
  void OnDoubleClick(NMHDR* hdr, LRESULT* result);
  void OnContinue();
  void OnClose();

  CListCtrl m_listPoints;
  // The feature shown and edited; the caller's.
  CEntity* m_pEntity = nullptr;
  CImageList m_imageList;
  int m_nMode = 0;  // 0 view, 1 edit
  CButton m_btnAntenna, m_btnDelete, m_btnUp, m_btnDown;
  HWND m_hWndMenuBar = nullptr;
  // Vertices taken out of the feature here. They are never freed here:
  // the caller may still hold them, and frees those it does not.
  CArray<PointGPSData*, PointGPSData*> m_arrRemoved;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Image and coordinate cells of a row from its vertex; "#" stays.
  void WriteRow(int row);
  void SelectRow(int row);
  int FirstSelected() const;
  DECLARE_MESSAGE_MAP()
};
