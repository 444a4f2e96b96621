// The stored features of the open data file (30297), one row per feature
// index row: detail, update through attribute entry, delete.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CEntity;
class CPointManage;
struct EntityIndexData;

class CEntity_ShowDlg : public CDialog {
 public:
  explicit CEntity_ShowDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  CImageList m_imageList;
  CListCtrl m_listEntity;
  CIconButton m_btnClose;
  BOOL m_bChanged = FALSE;  // read by the opener after the dialog ends
  // The data file listed; the frame's when null (tests give their own).
  CPointManage* m_pPointManage = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CPointManage* Manage() const;
  // The label, perimeter, area and mu cells of a row.
  void WriteMeasures(int row, const EntityIndexData& head);
  int FirstSelected() const;
  // The selected row's feature, loaded by name and ID (the caller deletes it).
  CEntity* LoadSelected(int& row);
  void OnDetail();
  void OnDoubleClick(NMHDR* hdr, LRESULT* result);
  void OnUpdate();
  void OnDelete();
  DECLARE_MESSAGE_MAP()
};

// The attributes of one feature with their values (30299); "位置" shows its
// vertices.
class CEntity_Show_DetailDlg : public CDialog {
 public:
  explicit CEntity_Show_DetailDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  CImageList m_imageList;
  CEntity* m_pEntity = nullptr;  // set by the opener; not owned
  CListCtrl m_listAttribute;
  HWND m_hWndMenuBar = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPosition();
  void OnClose();
  DECLARE_MESSAGE_MAP()
};
