// A road entered by elements (dialog 30198): the start point, straight lines,
// circular curves and spirals in a list, filed as ".RE" and computed into
// its ".TDFE".
#pragma once

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_Element.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/RoadLibrary.h"
#include "platform/ui.h"

class CInputRoadLibraryNewElementDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewElementDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder) { m_strDataPath = folder; }
  void SetConfigPath(CString folder);
  int SetRoadItem(RoadLibraryItem item);
  RoadLibraryItem GetRoadItem() { return m_RoadItem; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnAddLine();
  void OnAddCurve();
  void OnAddSpiral();
  void OnEdit();
  void OnDelete();
  void OnMap();
  void OnExport();
  void OnExportRoadFile();
  void OnExportCoordinates();
  void OnAddStake();
  void OnHelp();
  void OnListElements();
  void OnListKeyPoints();
  void OnListComputedPoints();
  // Files, checks and computes the road; FALSE after telling the user why.
  BOOL SaveAndCompute();

  CListCtrl m_List;
  CString m_strName;
  double m_dStartMileage = 0.0;
  CButton m_btnAdd;
  CString m_strDataPath;
  CString m_strConfigPath;
  RoadLibraryItem m_RoadItem;
  CImageList m_ImageList;
  CRoadDesign_Element m_Design;
  CRoadDesign m_Road;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CButton m_btnExport;
  CEditInput_Char m_editName;
  CEditInput_Number m_editStartMileage;
  int m_nListMode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void InsertColumns();
  void FillInputRows();
  void FillComputedRows();
  void ShowInputRow(int row, const Road_Element& e, bool insert);
  int SelectedRow() const;
  BOOL RefuseInPointModes(const char16_t* text);
  void AddElement(int type);
  void ShowPoints(BOOL computed);
};
