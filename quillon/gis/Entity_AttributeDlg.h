// Attribute entry (30296): the rows of one feature's attributes in a
// scrolling host, its vertices averaged from the receiver's fixes while the
// dialog is open, the positioning dialogs, the hand-over to the map, and
// storing the feature in the open data file.
#pragma once

#include "gis/Entity.h"
#include "gis/Entity_Attribute_PartDlg.h"
#include "platform/ui.h"
#include "record/PositionSmooth.h"
#include "satwire/GPSConfig.h"

class CEntity_AttributeDlg : public CDialog {
 public:
  explicit CEntity_AttributeDlg(CWnd* parent = nullptr);
  ~CEntity_AttributeDlg() override;

  BOOL OnInitDialog() override;

  // Rows built and the scroll range set from the rows' heights.
  void InitRows();
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  void ProcessPosition(const CGPSPositionData& fix);
  void OnState();
  void OnPosition();
  void OnMap();
  void OnSave();
  void OnCancelCollect();
  void OnReposition();

  // The feature collected or changed; the caller's.
  CEntity* m_pEntity = nullptr;
  // Made when the dialog opens unless given; destroyed with the dialog.
  CEntity_Attribute_PartDlg* m_pPartDlg = nullptr;
  // 0 a new feature, 1 a stored one changed in place.
  BOOL m_nMode = 0;
  Config_Antenna m_AntennaPar;
  // Owned until the map takes it over; whatever the caller put here is
  // replaced by a fresh one when the dialog opens.
  CPositionSmooth* m_pSmooth = nullptr;
  CScrollBar m_scrollBar;
  HWND m_hWndMenuBar = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The attributes' values from their rows, the missing-value texts added
  // to the feature's prompt texts. FALSE when a row's value was refused:
  // the rows are then shown from that one.
  BOOL TakeValues();
  // Sends the data line of the feature's newest vertex when asked for.
  void SendDataCallback();
  void ScrollTo(int position);
  // The frame holds the averager after the hand-over.
  BOOL m_bHandedOver = FALSE;
  DECLARE_MESSAGE_MAP()
};
