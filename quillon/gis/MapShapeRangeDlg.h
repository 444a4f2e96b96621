// A shapefile's extent (583): in its own coordinates (group "Shape") and in
// survey coordinates (group "Local"); display only.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CMapShapeRangeDlg : public CDialog {
 public:
  explicit CMapShapeRangeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // Edits 1049 to 1056: Shape min x, max x, min y, max y, then Local.
  CString m_strRange[8];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
