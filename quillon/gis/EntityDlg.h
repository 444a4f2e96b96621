// The feature type choice (30295): the open data file's feature types as a
// grid of icons; a tap chooses one for a new feature.
#pragma once

#include "gis/Entity.h"
#include "platform/ui.h"

class CEntityDlg : public CDialog {
 public:
  explicit CEntityDlg(CWnd* parent = nullptr);
  ~CEntityDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnSelect() { OnOK(); }
  void OnClose() { OnCancel(); }
  void OnClickType(NMHDR* hdr, LRESULT* result);

  CListCtrl m_listType;
  CImageList m_imageList;
  // The dictionary's own type object chosen; null until then.
  CEntity* m_pEntity = nullptr;
  HWND m_hWndMenuBar = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The type an item shows, or null without a dictionary.
  CEntity* TypeOf(int item) const;
  void Choose(CEntity* type);
  DECLARE_MESSAGE_MAP()
};
