// A road entered by intersection points (dialog 30199): the points with
// their curves in a list, filed as ".RP" and computed into its ".TDFE".
#pragma once

#include "cartwell/RoadDesign_CrossPoint.h"
#include "design/RoadEntryDlg.h"

class CInputRoadLibraryNewCrossPointDlg : public CRoadEntryDlg {
 public:
  explicit CInputRoadLibraryNewCrossPointDlg(CWnd* parent = nullptr);

  int SetRoadItem(RoadLibraryItem item);

  BOOL OnInitDialog() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnExport();
  void OnExportCoordinates() override;
  void OnAddStake() override;
  void OnHelp();
  void OnListPoints();
  BOOL SaveAndCompute() override;

  CRoadDesign_CrossPoint m_Design;
  CButton m_btnExport;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CRoadDesignFile& DesignFile() override { return m_Design; }
  int SaveDesign(CString path) override { return m_Design.LibraryFile_Save(path); }
  const char16_t* DesignExtension() const override { return u".RP"; }
  DECLARE_MESSAGE_MAP()

 private:
  void FillPointRows();
  void ShowRow(int row, const Road_CrossPoint& p);
  // Saves, computes and loads the computed road; FALSE after telling why.
  BOOL LoadComputed(const char16_t* loadFailure);
};
