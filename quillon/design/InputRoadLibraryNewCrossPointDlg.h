// A road entered by intersection points (dialog 30199): the points with
// their curves in a list, filed as ".RP" and computed into its ".TDFE".
#pragma once

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_CrossPoint.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "design/RoadLibrary.h"
#include "platform/ui.h"

class CInputRoadLibraryNewCrossPointDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewCrossPointDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder) { m_strDataPath = folder; }
  void SetConfigPath(CString folder);
  int SetRoadItem(RoadLibraryItem item);
  RoadLibraryItem GetRoadItem() { return m_RoadItem; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnMap();
  void OnExport();
  void OnExportRoadFile();
  void OnExportCoordinates();
  void OnAddStake();
  void OnHelp();
  void OnListPoints();
  void OnListKeyPoints();
  void OnListComputedPoints();
  // Files and computes the road; FALSE after telling the user why.
  BOOL SaveAndCompute();

  CString m_strName;
  CListCtrl m_List;
  CString m_strDataPath;
  CString m_strConfigPath;
  RoadLibraryItem m_RoadItem;
  CImageList m_ImageList;
  CRoadDesign_CrossPoint m_Design;
  CRoadDesign m_Road;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CButton m_btnExport;
  CEditInput_Char m_editName;
  int m_nListMode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillPointRows();
  void ShowRow(int row, const Road_CrossPoint& p);
  int SelectedRow() const;
  BOOL RefuseInPointModes(const char16_t* text);
  // Saves, computes and loads the computed road; FALSE after telling why.
  BOOL LoadComputed(const char16_t* loadFailure);
  void ShowPoints(BOOL computed);
};
