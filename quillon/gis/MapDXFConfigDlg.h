// Name and visibility of a layer with no further settings here (569): an
// image pyramid, a DXF drawing or a tile database.
#pragma once

#include "cartwell/MapConfigItem.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CMapDXFConfigDlg : public CDialog {
  DECLARE_DYNAMIC(CMapDXFConfigDlg)
 public:
  explicit CMapDXFConfigDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CString m_strName;
  CString m_strPath;
  BOOL m_bVisible = TRUE;
  // In before DoModal, out after IDOK.
  MapConfigItem m_MapItem;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Char m_editName;
};
