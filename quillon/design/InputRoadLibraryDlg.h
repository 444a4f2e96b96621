// The project's road list (dialog 30196, "\RoadLibrary.SR"): new roads by
// any method, import of design files and point lists, edit, delete, and the
// choice of a road and stake kind for road stakeout.
#pragma once

#include "common/IconButton.h"
#include "design/RoadLibrary.h"
#include "platform/ui.h"

class CInputRoadLibraryDlg : public CDialog {
 public:
  explicit CInputRoadLibraryDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder);
  void SetConfigPath(CString folder) { m_strConfigPath = folder; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnNew();
  void OnNewElement();
  void OnNewCrossPoint();
  void OnNewLineElement();
  void OnImport();
  void OnEdit();
  void OnDelete();
  void OnStake();
  void OnStakeCommand(UINT id);
  void OnDblClkList(NMHDR* hdr, LRESULT* result);

  CString m_strDataPath;
  CString m_strConfigPath;
  CRoadLibrary m_RoadLibrary;
  BOOL m_bModified = FALSE;
  BOOL ForStakeout = FALSE;
  RoadLibraryItem SelectedRoad;
  int StakeKind = 0;
  CListCtrl m_List;
  CImageList m_ImageList;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Runs the design dialog the file's extension (".RE", ".RP", ".LE")
  // names, or the one of a new road; TRUE and the saved road after OK.
  BOOL RunDesignDialog(const CString& kind, RoadLibraryItem& item);
  void Append(const RoadLibraryItem& item);
  void ShowRow(int row, const RoadLibraryItem& item);
  void Renumber();
  int FirstSelectedRow() const;
  void PopupAtNewButton(int submenu);
  void Save();
};
