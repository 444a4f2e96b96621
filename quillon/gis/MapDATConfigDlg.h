// Display settings of a point layer (236): a point list file or a project's
// point data file: name, label and point colours, point size, label field
// and the visible and selectable switches.
#pragma once

#include "cartwell/MapConfigItem.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CMapDATConfigDlg : public CDialog {
  DECLARE_DYNAMIC(CMapDATConfigDlg)
 public:
  explicit CMapDATConfigDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnTextColour();
  void OnPointColour();
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

  int m_nSize = 0;
  CString m_strName;
  CString m_strPath;
  BOOL m_bVisible = TRUE;
  BOOL m_bSelect = TRUE;
  BOOL m_bSearch = TRUE;
  // In before DoModal, out after IDOK.
  MapConfigItem m_MapItem;
  int m_nLabel = 0;  // DisplayField + 1: 无, 点名, 编码
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Char m_editName;

 protected:
  DECLARE_MESSAGE_MAP()
};
