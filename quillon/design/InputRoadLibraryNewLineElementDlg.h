// A road entered by line elements (dialog 30376): the start point and the
// elements in a list, filed as ".LE" and computed through its ".RE".
#pragma once

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_Element.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/LineElementFile.h"
#include "design/RoadLibrary.h"
#include "platform/ui.h"

class CInputRoadLibraryNewLineElementDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewLineElementDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder) { m_strDataPath = folder; }
  void SetConfigPath(CString folder);
  int SetRoadItem(RoadLibraryItem item);
  RoadLibraryItem GetRoadItem() { return m_RoadItem; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnListElements();
  void OnListKeyPoints();
  void OnListComputedPoints();
  void OnExport();
  void OnExportRoadFile();
  void OnExportCoordinates();
  void OnMap();
  void OnAddStake();
  // Files and computes the road; FALSE after telling the user why.
  BOOL SaveAndCompute();

  CListCtrl m_List;
  CString m_strName;
  double m_dStartMileage = 0.0;
  CIconButton m_btnAdd;
  CString m_strDataPath;
  CString m_strConfigPath;
  RoadLibraryItem m_RoadItem;
  CImageList m_ImageList;
  CRoadDesign_Element m_Design;
  CRoadDesign m_Road;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CIconButton m_btnExport;
  CEditInput_Char m_editName;
  CEditInput_Number m_editStartMileage;
  CLineElementFile m_LineElements;
  int m_nListMode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void ShowRow(int row, const Road_LineElement& e, bool insert);
  int SelectedRow() const;
  void ShowPoints(BOOL computed);
};
