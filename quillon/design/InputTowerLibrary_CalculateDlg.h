// The footing of one tower: length and width, the four corners (dialog
// 30327).
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/TowerLibrary.h"
#include "platform/ui.h"

// The caller fills m_Tower before DoModal; after IDOK it reads m_Tower, and m_dLength and m_dWidth
// serve as the new default size.
class CInputTowerLibrary_CalculateDlg : public CDialog {
 public:
  explicit CInputTowerLibrary_CalculateDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCalculate();
  void OnHelp();

  TowerLibraryItem m_Tower;
  // Edited values; they go into m_Tower only through a successful OnCalculate.
  double m_dLength = 0.0;
  double m_dWidth = 0.0;
  CListCtrl m_List;
  CEditInput_Number m_editLength, m_editWidth;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
