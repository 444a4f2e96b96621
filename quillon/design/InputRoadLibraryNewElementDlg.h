// A road entered by elements (dialog 30198): the start point, straight lines,
// circular curves and spirals in a list, filed as ".RE" and computed into
// its ".TDFE".
#pragma once

#include "cartwell/RoadDesign_Element.h"
#include "common/EditInput_Number.h"
#include "design/RoadEntryDlg.h"

class CInputRoadLibraryNewElementDlg : public CRoadEntryDlg {
 public:
  explicit CInputRoadLibraryNewElementDlg(CWnd* parent = nullptr);

  int SetRoadItem(RoadLibraryItem item);

  BOOL OnInitDialog() override;
  void OnAdd();
  void OnAddLine();
  void OnAddCurve();
  void OnAddSpiral();
  void OnEdit();
  void OnDelete();
  void OnExport();
  void OnHelp();
  void OnListElements();
  // Files, checks and computes the road; FALSE after telling the user why.
  BOOL SaveAndCompute() override;

  double m_dStartMileage = 0.0;
  CButton m_btnAdd;
  CRoadDesign_Element m_Design;
  CButton m_btnExport;
  CEditInput_Number m_editStartMileage;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CRoadDesignFile& DesignFile() override { return m_Design; }
  int SaveDesign(CString path) override { return m_Design.LibraryFile_Save(path); }
  const char16_t* DesignExtension() const override { return u".RE"; }
  DECLARE_MESSAGE_MAP()

 private:
  void InsertColumns();
  void FillInputRows();
  void FillComputedRows();
  void ShowInputRow(int row, const Road_Element& e, bool insert);
  void AddElement(int type);
};
